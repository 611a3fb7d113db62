// The player log: the exact lines written for short and system-exclusive messages.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play/filemidieventplayer.h"
#include "support/temp_dir.h"

namespace {

// A file that is missing or can't be opened reads as an empty string, the same as an empty file.
// Text mode turns the platform's line ends into "\n", so the expected texts need no "\r".
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FileMidiEventPlayerTest : public ::testing::Test {
protected:
    // Has to stay above the log path, which is built from it. A new fixture is made for each test,
    // so none sees another's log.
    zt::test::TempDir dir;
    std::filesystem::path log = dir / "playerlog.txt";
};

TEST_F(FileMidiEventPlayerTest, ShortMessageLines) {
    struct Case {
        int time;
        std::uint32_t message;
        const char* comment;
        const char* line;
    };
    // The time is padded to eight places. A zero byte loses its 0x prefix but keeps the width,
    // giving 0000 or 000000. A note on with velocity 0 is still called "note on", a comment comes
    // before the "note off" words, and a status that is neither gets no words at all.
    const Case cases[] = {
        {1234, 0x00643C90, "", "time     1234 data 0x90  144 0x3c   60 0x0064    100 note on"},
        {0, 0x00003C91, "", "time        0 data 0x91  145 0x3c   60 000000      0 note on"},
        {0, 0x00003C80, "stopping buf 1",
         "time        0 data 0x80  128 0x3c   60 000000      0  stopping buf 1 note off"},
        {99999999, 0x007F07B5, "", "time 99999999 data 0xb5  181 0x07    7 0x007f    127"},
        {5, 0x000000C0, "patch", "time        5 data 0xc0  192 0000    0 000000      0  patch"},
        {-20, 0x00402010, "", "time      -20 data 0x10   16 0x20   32 0x0040     64"},
    };
    auto player = std::make_shared<zt::FileMidiEventPlayer>(log.string());
    std::string expected;
    for (const Case& c : cases) {
        player->SendShortMsg(c.time, nullptr, c.message, c.comment);
        // The expected text grows with each case, so every pass also checks that the earlier lines
        // are still there and unchanged.
        expected += std::string(c.line) + "\n";
        // Each line is flushed as it is written, so the log survives a crash mid-play.
        EXPECT_EQ(ReadAll(log), expected);
    }
}

TEST_F(FileMidiEventPlayerTest, SystemExclusiveBlock) {
    // The bytes are plain signed chars, so those with the top bit set are logged sign-extended:
    // 0xF0 is -16 and appears as 0xfffffff0, while 0x43 stays 67.
    char bytes[] = {static_cast<char>(0xF0), 0x43, 0x10, static_cast<char>(0xF7)};
    MIDIHDR header;
    header.lpData = bytes;
    header.dwBufferLength = sizeof bytes;
    auto player = std::make_shared<zt::FileMidiEventPlayer>(log.string());
    player->SendLongMsg(0, nullptr, &header);
    // A short message after the block shows that the block closes its own line and the next entry
    // starts on a fresh one.
    player->SendShortMsg(1234, nullptr, 0x00643C90, "");
    EXPECT_EQ(ReadAll(log),
              "time        0 data length4 sysex\n"
              "0xfffffff0    -16\n"
              "0x43    67 0x10    16 0xfffffff7    -9 \n"
              "time     1234 data 0x90  144 0x3c   60 0x0064    100 note on\n");
}

TEST_F(FileMidiEventPlayerTest, LongBlockBreaksAfterByteZeroThenEveryTenth) {
    // Twelve bytes are just enough for both breaks: index 0 stands alone, indexes 1 to 10 fill a
    // row, and index 11 is left for the last line. The 0x05 at index 5 is therefore fifth in its
    // row.
    std::vector<char> bytes(12, 0);
    bytes[0] = static_cast<char>(0xF0);
    bytes[5] = 0x05;
    bytes[11] = static_cast<char>(0xF7);
    MIDIHDR header;
    header.lpData = bytes.data();
    header.dwBufferLength = static_cast<DWORD>(bytes.size());
    auto player = std::make_shared<zt::FileMidiEventPlayer>(log.string());
    player->SendLongMsg(70, nullptr, &header);
    EXPECT_EQ(ReadAll(log),
              "time       70 data length12 sysex\n"
              "0xfffffff0    -16\n"
              "0000    0 0000    0 0000    0 0000    0 0x05    5 0000    0 0000    0 0000    0 0000    0 0000    0\n"
              "0xfffffff7    -9 \n");
}

TEST_F(FileMidiEventPlayerTest, EmptySystemExclusiveWritesOnlyItsHeading) {
    MIDIHDR header;
    auto player = std::make_shared<zt::FileMidiEventPlayer>(log.string());
    // The length is zero, so no bytes follow; the heading's line end and the block's closing one
    // leave a blank line.
    player->SendLongMsg(3, nullptr, &header);
    // A null header is accepted and writes nothing, not even a heading, so no entry for time 4 is
    // expected.
    player->SendLongMsg(4, nullptr, nullptr);
    EXPECT_EQ(ReadAll(log), "time        3 data length0 sysex\n\n");
}

TEST_F(FileMidiEventPlayerTest, ExistingLogIsReplaced) {
    // The stream is a temporary that closes at the end of this statement, so the old text is on
    // disk before the player opens the file.
    std::ofstream(log) << "an old log\n";
    auto player = std::make_shared<zt::FileMidiEventPlayer>(log.string());
    // The old text is gone once the player is constructed, before anything has been sent.
    EXPECT_EQ(ReadAll(log), "");
}

TEST_F(FileMidiEventPlayerTest, UnopenableLogIsSilentlyDisabled) {
    // Opening a file for writing doesn't create its folder, so this path can't be opened.
    const auto missing = dir / "no such folder" / "playerlog.txt";
    auto player = std::make_shared<zt::FileMidiEventPlayer>(missing.string());
    char bytes[] = {static_cast<char>(0xF0), static_cast<char>(0xF7)};
    MIDIHDR header;
    header.lpData = bytes;
    header.dwBufferLength = sizeof bytes;
    EXPECT_NO_THROW(player->SendShortMsg(0, nullptr, 0x00643C90, "x"));
    EXPECT_NO_THROW(player->SendLongMsg(0, nullptr, &header));
    // The sends don't create the file later either; the player stays disabled.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(FileMidiEventPlayerTest, SignalsReachConnectedCallbacksInOrder) {
    auto player = std::make_shared<zt::FileMidiEventPlayer>(log.string());
    std::vector<std::string> calls;
    player->ConnectPositionUpdate(
        [&](int a, int b) { calls.push_back("pos1 " + std::to_string(a) + " " + std::to_string(b)); });
    // A second connection adds to the first and doesn't replace it: both run for one signal, in
    // the order they were connected.
    player->ConnectPositionUpdate([&](int a, int) { calls.push_back("pos2 " + std::to_string(a)); });
    player->ConnectCountInEnd([&] { calls.push_back("countin"); });
    player->ConnectNotification(
        [&](int code, int value) { calls.push_back("notify " + std::to_string(code) + " " + std::to_string(value)); });
    player->SignalPositionUpdate(480, 7);
    player->SignalCountInEnd();
    player->Notify(13, 2);
    // No callback is connected for this one, so it must add nothing to the calls.
    player->SignalAuxiliary();
    EXPECT_EQ(calls, (std::vector<std::string>{"pos1 480 7", "pos2 480", "countin", "notify 13 2"}));
    // Only sent messages are logged; signals and notices leave the file empty.
    EXPECT_EQ(ReadAll(log), "");
}

}  // namespace
