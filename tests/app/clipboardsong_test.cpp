// A paste of any file the clipboard names (fuzz/clipboard_check.h): the files that once broke
// the song-file reader, pasted into a song, leave one that saves, reads back and undoes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/clipboard_check.h"
#include "support/message_boxes.h"
#include "support/source_tree.h"
#include "support/temp_dir.h"

namespace zt::test {
namespace {

TEST(ClipboardSongCheck, TheReadersHardCasesPasteAndUndo) {
    MessageBoxRecorder boxes;
    TempDir folder;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourceTree() / "tests/io/data/songfile-cases")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(fuzz::CheckClipboardSong(bytes, folder.Path()), "") << entry.path().filename();
        ++files;
    }
    EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace zt::test
