// The pending-link table of the song-file reader: found by file id in read order, also after
// entries are taken out.

#include <gtest/gtest.h>

#include "io/connectobject.h"

namespace {

using zt::io::MakeConnectObject;
using zt::io::PendingLinks;

TEST(PendingLinks, FindsTheFirstEntryOfAnIdAlsoAfterEntriesAreTakenOut) {
    PendingLinks table;
    std::vector<std::shared_ptr<zt::io::CConnectObject>> entries;
    for (std::uint16_t id : {1, 2, 1, 3}) {
        entries.push_back(MakeConnectObject(id, nullptr));
        table.push_back(entries.back());
    }
    EXPECT_EQ(*table.Find(1), entries[0]);
    EXPECT_EQ(table.Find(4), table.end());

    table.erase(table.Find(1));
    EXPECT_EQ(*table.Find(1), entries[2]) << "the second entry of the id moves up";
    EXPECT_EQ(*table.Find(3), entries[3]);

    table.erase(table.Find(2));
    EXPECT_EQ(table.Find(2), table.end());
    EXPECT_EQ(*table.Find(1), entries[2]);
    EXPECT_EQ(*table.Find(3), entries[3]);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(*table.begin(), entries[2]) << "read order is kept";

    // The highest id a file can hold, far past the others.
    entries.push_back(MakeConnectObject(0xFFFF, nullptr));
    table.push_back(entries.back());
    EXPECT_EQ(*table.Find(0xFFFF), entries.back());
    EXPECT_EQ(table.Find(0xFFFE), table.end());
    EXPECT_EQ(*table.Find(3), entries[3]);

    table.clear();
    EXPECT_EQ(table.Find(1), table.end());
    EXPECT_EQ(table.Find(0xFFFF), table.end());
}

}  // namespace
