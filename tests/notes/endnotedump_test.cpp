/*
 * Checks the text that WriteEndNoteDump writes from an EndNoteDumpFields record. Each test fills
 * the record and often changes one field between calls, so no song or page is needed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "notes/endnotedump.h"

namespace {

std::string Dump(const EndNoteDumpFields& fields) {
    std::ostringstream out;
    // Leaves the stream in hexadecimal on purpose: a writer that did not set decimal itself would
    // print tick 480 as 1e0.
    out << std::hex;
    WriteEndNoteDump(out, fields);
    return out.str();
}

TEST(EndNoteDump, WritesOneDecimalLineWithThePitchInTheKey) {
    EndNoteDumpFields fields;
    fields.tick = 480;
    fields.channel = 10;
    fields.tone = 38;        // F
    fields.sharpOrFlat = 1;  // as the key signature gives it
    fields.keyInForce = KeyRecord{1, 0, 0};
    fields.velocity = 64;
    EXPECT_EQ(Dump(fields), "   480\tnoteoff\t\tchan\t10\tpitch\t66\tvel\t64\n");

    // Without the key's sharp the pitch falls from 66 to 65, although sharpOrFlat is still 1.
    fields.keyInForce = KeyRecord{};
    EXPECT_EQ(Dump(fields), "   480\tnoteoff\t\tchan\t10\tpitch\t65\tvel\t64\n");
}

TEST(EndNoteDump, ChannelTwoFiftyFiveShowsTheTracksChannel) {
    EndNoteDumpFields fields;
    fields.tick = 0;
    fields.channel = 255;
    fields.trackChannel = 3;
    fields.tone = 35;
    EXPECT_EQ(Dump(fields), "     0\tnoteoff\t\tchan\t3\tpitch\t60\tvel\t0\n");

    fields.trackChannel.reset();
    EXPECT_EQ(Dump(fields), "     0\tnoteoff\t\tchan\t255\tpitch\t60\tvel\t0\n");
}

TEST(EndNoteDump, WithoutContextOnlyTheTick) {
    EndNoteDumpFields fields;
    fields.hasContext = false;
    fields.tick = 1920;
    EXPECT_EQ(Dump(fields), "  1920");
}

}  // namespace
