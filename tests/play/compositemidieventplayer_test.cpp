// The composite player: forwarding order, results, connections to the first player only,
// and the play window's debug pair (device player first, log second) end to end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play/compositemidieventplayer.h"
#include "play/filemidieventplayer.h"
#include "play/windowsmidieventplayer.h"
#include "support/temp_dir.h"

namespace {

using Journal = std::vector<std::string>;

// Records every call with its name, and its own destruction.
class RecordingPlayer : public zt::IMidiEventPlayer {
public:
    // The two players in a test get different results (10 and 20), so a returned value shows whose
    // answer it is. The journal is held by reference and has to outlive the player.
    RecordingPlayer(std::string name, Journal& journal, int result)
        : m_name(std::move(name)), m_journal(journal), m_result(result) {}
    // Writes to the journal even while dying, so a test must declare the journal before whatever
    // owns the player.
    ~RecordingPlayer() override { Note("destroyed"); }

    void ConnectPositionUpdate(PositionCallback) override { Note("ConnectPositionUpdate"); }
    void ConnectCountInEnd(CountInEndCallback) override { Note("ConnectCountInEnd"); }
    void ConnectNotification(NotificationCallback) override { Note("ConnectNotification"); }
    void SignalCountInEnd() override { Note("SignalCountInEnd"); }
    void Notify(int code, int value) override { Note("Notify " + std::to_string(code) + " " + std::to_string(value)); }
    // The message is written in decimal, so 0x90 shows up as 144. The device handle is left out of
    // the entry.
    int SendShortMsg(int time, HMIDIOUT, std::uint32_t message, const std::string& comment) override {
        Note("SendShortMsg " + std::to_string(time) + " " + std::to_string(message) + " " + comment);
        return m_result;
    }
    // Answers one more than the short-message result, so the two kinds of send can't be confused:
    // a player made with 20 gives 20 here for short and 21 for long. The header is read without a
    // null check, so tests pass a real one.
    int SendLongMsg(int time, HMIDIOUT, MIDIHDR* header) override {
        Note("SendLongMsg " + std::to_string(time) + " " + std::to_string(header->dwBufferLength));
        return m_result + 1;
    }
    void SignalPositionUpdate(int a, int b) override {
        Note("SignalPositionUpdate " + std::to_string(a) + " " + std::to_string(b));
    }
    void SignalAuxiliary() override { Note("SignalAuxiliary"); }

private:
    // Both players append to the same journal, which is what makes the order between them visible
    // and not just the order within each.
    void Note(const std::string& call) { m_journal.push_back(m_name + ": " + call); }
    std::string m_name;
    Journal& m_journal;
    int m_result;
};

TEST(CompositeMidiEventPlayer, ForwardsFirstThenSecondAndAnswersTheSecondsResult) {
    Journal journal;
    auto composite = std::make_shared<zt::CompositeMidiEventPlayer>(
        std::make_shared<RecordingPlayer>("a", journal, 10), std::make_shared<RecordingPlayer>("b", journal, 20));
    char data[3] = {};
    MIDIHDR header;
    header.lpData = data;
    header.dwBufferLength = 3;
    // Player "a" answers 10 and that value is dropped; the 20 comes from "b".
    EXPECT_EQ(composite->SendShortMsg(5, nullptr, 0x90, "c"), 20);
    // 21 is the second player's 20 plus the one that its long send adds.
    EXPECT_EQ(composite->SendLongMsg(6, nullptr, &header), 21);
    composite->SignalCountInEnd();
    composite->Notify(11, 4);
    composite->SignalPositionUpdate(1, 2);
    composite->SignalAuxiliary();
    // The connections come last so their entries stand apart from the forwarded calls. They are
    // expected from "a" alone: a callback held by both players would run twice for each forwarded
    // signal.
    composite->ConnectPositionUpdate([](int, int) {});
    composite->ConnectCountInEnd([] {});
    composite->ConnectNotification([](int, int) {});
    // The players were handed over as temporaries, so the composite holds their last references
    // and this destroys them. It has to happen before the comparison for the two "destroyed"
    // entries to be in the journal.
    composite.reset();
    // Comparing the whole journal also catches extra calls, such as a connection reaching "b". The
    // second player goes first on destruction, the reverse of the forwarding order.
    EXPECT_EQ(journal, (Journal{
                           "a: SendShortMsg 5 144 c",
                           "b: SendShortMsg 5 144 c",
                           "a: SendLongMsg 6 3",
                           "b: SendLongMsg 6 3",
                           "a: SignalCountInEnd",
                           "b: SignalCountInEnd",
                           "a: Notify 11 4",
                           "b: Notify 11 4",
                           "a: SignalPositionUpdate 1 2",
                           "b: SignalPositionUpdate 1 2",
                           "a: SignalAuxiliary",
                           "b: SignalAuxiliary",
                           "a: ConnectPositionUpdate",
                           "a: ConnectCountInEnd",
                           "a: ConnectNotification",
                           "b: destroyed",
                           "a: destroyed",
                       }));
}

TEST(CompositeMidiEventPlayer, RefusesAMissingPlayer) {
    Journal journal;
    auto one = std::make_shared<RecordingPlayer>("a", journal, 0);
    // Each position is tried with a valid player in the other, so a single null is enough to be
    // refused.
    EXPECT_THROW(zt::CompositeMidiEventPlayer(one, nullptr), std::invalid_argument);
    EXPECT_THROW(zt::CompositeMidiEventPlayer(nullptr, one), std::invalid_argument);
}

// The debug pair the play window builds: each signal reaches a callback once, and the log
// holds what was sent even though no device is open.
TEST(CompositeMidiEventPlayer, DebugPairSignalsOnceAndLogsWhatWasSent) {
    // Declared before the composite and the input stream, so it is destroyed after both have let
    // go of the log.
    zt::test::TempDir dir;
    const auto log = dir / "playerlog.txt";
    // The order matters twice: the first player is the one that receives the callbacks, and the
    // second is the one whose result the caller gets.
    auto composite = std::make_shared<zt::CompositeMidiEventPlayer>(
        std::make_shared<zt::WindowsMidiEventPlayer>(), std::make_shared<zt::FileMidiEventPlayer>(log.string()));
    int positions = 0, countIns = 0, notifications = 0;
    composite->ConnectPositionUpdate([&](int, int) { ++positions; });
    composite->ConnectCountInEnd([&] { ++countIns; });
    composite->ConnectNotification([&](int, int) { ++notifications; });
    // The signal is forwarded to both players, but only the first has the callback, hence a count
    // of one and not two.
    composite->SignalPositionUpdate(10, 20);
    composite->SignalCountInEnd();
    composite->Notify(22, 0);
    composite->SignalAuxiliary();
    EXPECT_EQ(positions, 1);
    EXPECT_EQ(countIns, 1);
    EXPECT_EQ(notifications, 1);

    // The zero is the log player's answer. The device player refuses a null handle, as the next
    // test shows, yet the message is still passed on to the log.
    EXPECT_EQ(composite->SendShortMsg(1234, nullptr, 0x00643C90, ""), 0);
    // The log is read while the player still holds it open, which works only because a line is
    // flushed as soon as it is written.
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // The packed message is read from its low byte up: 0x90 is the status, 0x3C is 60 and 0x64 is
    // 100.
    EXPECT_EQ(text.str(), "time     1234 data 0x90  144 0x3c   60 0x0064    100 note on\n");
}

TEST(WindowsMidiEventPlayer, SendsThroughTheDeviceAndReturnsItsResult) {
    auto player = std::make_shared<zt::WindowsMidiEventPlayer>();
    char data[] = {static_cast<char>(0xF0), static_cast<char>(0xF7)};
    MIDIHDR header;
    header.lpData = data;
    header.dwBufferLength = sizeof data;
    // With the header marked as prepared, the null handle is what remains for the device to
    // refuse.
    header.dwFlags = MHDR_PREPARED;
    // The device's error code has to come back unchanged, not folded into a plain success or
    // failure.
    EXPECT_EQ(player->SendShortMsg(0, nullptr, 0x00643C90, "ignored"), static_cast<int>(MMSYSERR_INVALHANDLE));
    EXPECT_EQ(player->SendLongMsg(0, nullptr, &header), static_cast<int>(MMSYSERR_INVALHANDLE));
}

}  // namespace
