// Single notes: the fixed sequence of channel messages, the low bits of out-of-range values,
// and nothing that touches the device volume.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "play/metronometestplayer.h"
#include "play/noteplayer.h"

namespace noteplayer_test {

std::vector<DWORD> Sent(int channel, int patch, int pitch, int velocity, int duration = 0) {
    std::vector<DWORD> sent;
    zt::play::PlaySingleNote(
        [&](DWORD message) {
            sent.push_back(message);
            return MMSYSERR_NOERROR;
        },
        channel, patch, pitch, velocity, duration);
    return sent;
}

TEST(NotePlayer, EveryNoteSendsProgramVolumesNoteOnAndNoteOff) {
    using zt::midi::PackShortMessage;
    struct Case {
        int channel, patch, pitch, velocity;
        std::vector<DWORD> expected;
    };
    const Case cases[] = {
        {2,
         40,
         60,
         100,
         {PackShortMessage(0xC2, 40), PackShortMessage(0xB2, 7, 127), PackShortMessage(0xB2, 27, 127),
          PackShortMessage(0x92, 60, 100), PackShortMessage(0x82, 60, 0)}},
        // Only the low bits count: channel 16 is channel 0, patch 256 is program 0; data
        // bytes never carry bit 7.
        {16,
         256,
         200,
         255,
         {PackShortMessage(0xC0, 0), PackShortMessage(0xB0, 7, 127), PackShortMessage(0xB0, 27, 127),
          PackShortMessage(0x90, 0x48, 0x7F), PackShortMessage(0x80, 0x48, 0)}},
    };
    for (const Case& c : cases) EXPECT_EQ(Sent(c.channel, c.patch, c.pitch, c.velocity), c.expected) << c.channel;
    // Unchanged values are sent again with every note.
    EXPECT_EQ(Sent(2, 40, 60, 100, 5), cases[0].expected);
}

// A device that cannot be opened takes the messages harmlessly, and the caller hears the end.
TEST(NotePlayer, ANoteOnADeviceThatIsNotThereStillCompletes) {
    bool done = false;
    zt::play::PlayNoteOnDevice(4000, 0, 0, 60, 100, 0, [&] { done = true; });
    EXPECT_TRUE(done);
}

// The test clicks at once and then every 500 ms: down, up, up, up, down, ...
TEST(MetronomeTestPlayer, ClicksDownThenUpAndStopsClean) {
    std::mutex lock;
    std::vector<DWORD> notesOn;
    zt::play::MetronomeTestPlayer test([&](DWORD message) {
        if ((message & 0xF0) == 0x90) {
            const std::lock_guard guard(lock);
            notesOn.push_back(message);
        }
        return MMSYSERR_NOERROR;
    });
    EXPECT_EQ(test.Stop(), 0) << "a test that never started stops at once";
    ASSERT_EQ(test.Start(0, {9, 0, 76, 120, 1}, {9, 0, 77, 100, 1}), 0);
    EXPECT_EQ(test.Start(0, {}, {}), 0) << "a second start changes nothing";
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(test.Stop(), 0);
    const int clicks = test.GetClickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(test.GetClickCount(), clicks) << "no click after the stop";
    const std::lock_guard guard(lock);
    ASSERT_GE(notesOn.size(), 2u);
    EXPECT_EQ(zt::midi::DataByte1(notesOn[0]), 76);
    EXPECT_EQ(zt::midi::DataByte1(notesOn[1]), 77);
    EXPECT_EQ(zt::midi::StatusByte(notesOn[0]), 0x99);
}

}  // namespace noteplayer_test
