// The play window driven offscreen through its transport operations, with a stand-in main
// window that handles the player's messages as the frame does, devices that only count what
// is asked of them, and an event player that stamps every message: no sound device.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "core/resourceids.h"
#include "display/qrbbitbutton.h"
#include "notation/marker.h"
#include "platform/kit/application.h"
#include "platform/kit/edit.h"
#include "platform/kit/windowtester.h"
#include "platform/timer/timeperiod.h"
#include "play/play_world.h"
#include "play/playbar.h"
#include "play/playmessages.h"
#include "play/playwindow.h"
#include "play/readout.h"
#include "play/recordwindow.h"
#include "song/imarker.h"
#include "song/playrangemarkers.h"
#include "support/message_boxes.h"

namespace playwindow_test {

using namespace zt::test;
using namespace zt::play;

// Stand-in handles that no device knows: every call on them fails harmlessly.
HMIDIOUT Out(std::uintptr_t n) {
    return reinterpret_cast<HMIDIOUT>(n);
}

// A test sets the three flags before it plays and reads the counters afterwards. Every MIDI call
// here reports success, so the window's own decisions are what a test sees. OpenOutput doesn't
// look at outputs: a missing output shows through HasOutput alone, while a missing input also
// makes OpenInput return null.
struct CountingDevices : IPlayDevices {
    bool outputs = true;
    bool inputs = true;
    bool cacheCapable = true;
    int outputsOpened = 0;
    int inputStarts = 0;
    int inputStops = 0;
    int outputResets = 0;
    int inputResets = 0;
    // Copies of the last array handed over. Both stay empty until the matching cache call comes,
    // so a size of 128 proves that the call was made.
    std::vector<WORD> patches;
    std::vector<WORD> drumKeys;

    bool HasOutput() override { return outputs; }
    bool HasInput() override { return inputs; }
    OutHandle OpenOutput(unsigned device) override {
        ++outputsOpened;
        // The low byte of the device number goes into the handle: device 2 gives 0x1002, and a
        // device of -1 gives 0x10FF. The value is never zero, so it can't be taken for a null
        // handle.
        return std::make_shared<SharedMidiOutHandle>(Out(0x1000 + (device & 0xFF)));
    }
    InHandle OpenInput(unsigned) override {
        if (!inputs) return nullptr;
        return std::make_shared<SharedMidiInHandle>(reinterpret_cast<HMIDIIN>(0x2000));
    }
    // The comma operator counts the call first and then yields the success code; the three calls
    // below work the same way.
    MMRESULT StartInput(HMIDIIN) override { return ++inputStarts, MMSYSERR_NOERROR; }
    MMRESULT StopInput(HMIDIIN) override { return ++inputStops, MMSYSERR_NOERROR; }
    MMRESULT ResetInput(HMIDIIN) override { return ++inputResets, MMSYSERR_NOERROR; }
    MMRESULT ResetOutput(HMIDIOUT) override { return ++outputResets, MMSYSERR_NOERROR; }
    bool CanCachePatches(unsigned) override { return cacheCapable; }
    MMRESULT CachePatches(HMIDIOUT, unsigned, WORD* p) override {
        // Copies the values, because the array belongs to the caller and may be gone when the test
        // looks. The caller must supply 128 entries, the size the Windows patch cache call works
        // with.
        patches.assign(p, p + 128);
        return MMSYSERR_NOERROR;
    }
    MMRESULT CacheDrumPatches(HMIDIOUT, unsigned, WORD* keys) override {
        drumKeys.assign(keys, keys + 128);
        return MMSYSERR_NOERROR;
    }
};

// Microseconds on the steady clock, which doesn't jump when the system time is set, so the
// difference between two stamps is real elapsed time.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The song world with a main window that answers the player's messages as the frame does,
// and the play window on it. Ten times the normal speed unless told otherwise.
struct WindowWorld : PlayWorld {
    // The play text lands inside the Play block, behind the two timer settings, and the settings
    // text follows as blocks of its own. The 10 given as TimeResolution is the period that tests
    // expect from timeGetPeriodInForce while a play runs.
    explicit WindowWorld(const std::string& play = "", const std::string& settings = "")
        : PlayWorld("Play { TimeDelay 100 TimeResolution 10 " + play + " } " + settings) {
        main.Attr.Style = WS_OVERLAPPEDWINDOW;
        main.Attr.W = 820;
        main.Attr.H = 90;
        context.SetMainWindowHandle(&main);
        // Builds a handler that stores its message in posted. The inner lambda takes message by
        // value, since the loop variable is gone by the time the handler runs. All handlers here
        // hold this, so the world must stay where it was built.
        const auto count = [this](UINT message) {
            main.SetMessageHandler(message, [this, message](WPARAM wParam, LPARAM lParam) {
                posted.push_back({message, wParam, lParam});
                return LRESULT{0};
            });
        };
        for (UINT message : {WMShowPlayPosition, WMPlayerNotify}) count(message);
        // The handlers for ticks, MIDI input and finished runs use window, which is still null
        // here. They rely on no such message being dispatched before the play window is made
        // below.
        main.SetMessageHandler(WMPlayerTick, [this](WPARAM, LPARAM) {
            ++ticks;
            window->UpdatePlayPosition();
            return LRESULT{0};
        });
        main.SetMessageHandler(WMStartMidiIn, [this](WPARAM, LPARAM) {
            window->StartMidiIn();
            return LRESULT{0};
        });
        // The message carries the number of the run that ended. A late one from an earlier run is
        // counted in finished but doesn't stop the current play, which lets a test wait for its
        // arrival.
        main.SetMessageHandler(WMPlayerFinished, [this](WPARAM run, LPARAM) {
            ++finished;
            if (window->IsCurrentRun(static_cast<unsigned>(run))) window->Stop();
            return LRESULT{0};
        });
        window = std::make_unique<PlayWindow>(&main, &context, &notifier);
        window->SetDevices(devices);
        // A call of the factory replaces sink, so Sent() reads the messages of the latest event
        // player and no longer those of the one before.
        window->SetEventPlayerFactory([this] { return sink = std::make_shared<StampingPlayer>(Now); });
        main.Create();
        main.Show(SW_SHOW);
        // The toolkit's first messages set it up at length (fonts, its worker threads): handled
        // now, they cannot hold up the first play's messages past the end of its short song.
        owl::TApplication::Current()->PumpWaitingMessages();
    }
    ~WindowWorld() {
        // The play window holds pointers to main, context and notifier, so it goes first, while
        // the main window still exists.
        window.reset();
        main.Destroy();
    }

    // Handles messages until the condition holds; false when it did not within the time.
    bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
        // The limit is checked between rounds of messages, so a handler that takes long can push
        // the wait past it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        // The condition is tested before any message is handled: if it holds already, nothing is
        // pumped. A condition that stays false turns the call into a plain timed wait, which the
        // picture test uses.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            owl::TApplication::Current()->PumpWaitingMessages();
            // The short sleep gives up the processor between rounds, so that waiting doesn't
            // starve the threads being waited for.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void Notes(int count, int length = 240) {
        // Notes lie end to end from tick 0: four of 240 start at 0, 240, 480 and 720 and end at
        // 960. A second call would start at 0 again, on top of the first.
        for (int i = 0; i < count; ++i) Listed({.tick = i * length, .duration = length});
    }
    PlayRangeMarkers& Range() { return *song->GetPlayRangeMarkers(); }
    std::vector<StampedMessage> Sent() {
        std::vector<StampedMessage> out;
        // Before the first event player is made there is no sink and the result is empty.
        // Otherwise the list is copied under the sink's lock, so the caller can walk it while
        // playing goes on.
        if (sink) sink->Locked([&] { out = sink->messages; });
        return out;
    }

    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Declared before window, so that even without the explicit reset it would be destroyed after
    // it.
    owl::TWindow main;
    std::shared_ptr<CountingDevices> devices = std::make_shared<CountingDevices>();
    std::shared_ptr<StampingPlayer> sink;
    std::unique_ptr<PlayWindow> window;
    std::vector<Posted> posted;
    int ticks = 0;
    int finished = 0;
};

TEST(PlayWindow, ASongPlaysThroughTheEventPlayerAndStopsAtItsEnd) {
    WindowWorld world;
    world.Notes(4);
    // Passing -1 for both ends names no range of its own; the play then follows the song's marked
    // range, as the test of the user's range shows.
    ASSERT_TRUE(world.window->PlaySong(-1, -1));
    EXPECT_TRUE(world.window->IsPlaying());
    EXPECT_TRUE(world.context.IsPlayBusy()) << "edit commands refuse while it plays";
    EXPECT_EQ(world.window->GetButton(PlayWindow::kPlayButtonId)->state, zt::QRBBitButton::kPressed);
    EXPECT_EQ(timeGetPeriodInForce(), 10u);

    ASSERT_TRUE(world.PumpUntil([&] { return !world.window->IsPlaying(); }));
    EXPECT_FALSE(world.window->HasPlayer());
    EXPECT_FALSE(world.context.IsPlayBusy());
    EXPECT_EQ(world.window->GetButton(PlayWindow::kPlayButtonId)->state, zt::QRBBitButton::kUp);
    EXPECT_EQ(timeGetPeriodInForce(), 0u) << "the raised timer resolution is lowered again";

    // Four notes on the track's channel 3, in order, each off before the next on.
    std::vector<int> notes;
    // The mask drops the lowest status bit of the message kind, so note on and note off both pass:
    // 0x93 and 0x83 give 0x80. A controller message such as 0xB3 gives 0xA0 and is left out.
    for (const auto& message : world.Sent())
        if ((message.Status() & 0xE0) == 0x80) notes.push_back(message.Status());
    EXPECT_EQ(notes, (std::vector<int>{0x93, 0x83, 0x93, 0x83, 0x93, 0x83, 0x93, 0x83}));
    ASSERT_FALSE(world.posted.empty());
    EXPECT_GT(world.ticks, 0);
    // The end is told once, as the end of the data.
    int notices = 0;
    for (const auto& post : world.posted) {
        if (post.message != WMPlayerNotify) continue;
        ++notices;
        EXPECT_EQ(post.wParam, 22u);
    }
    EXPECT_EQ(notices, 1);
    // Positions are reported in song ticks, moving forward only.
    LPARAM last = 0;
    for (const auto& post : world.posted) {
        if (post.message != WMShowPlayPosition) continue;
        // Equal positions are allowed, since two reports may fall on the same tick. The check on
        // last after the loop makes sure that the list held a position beyond 0.
        EXPECT_GE(post.lParam, last);
        last = post.lParam;
    }
    EXPECT_GT(last, 0);
}

TEST(PlayWindow, PlayWhilePlayingIsRefusedAndThePlayCommandStops) {
    WindowWorld world;
    world.Notes(40);
    ASSERT_TRUE(world.window->PlaySong(-1, -1));
    const auto player = world.window->GetPlayer();
    // With a current track and notes on it, PlayTrack has something to play, so its refusal comes
    // from the running play.
    world.song->GetTrackList()->SetCurrentTrackByName("Piano");
    EXPECT_FALSE(world.window->PlayTrack(-1, -1));
    EXPECT_FALSE(world.window->PlaySelectedObjects(-1));
    EXPECT_EQ(world.window->GetPlayer(), player) << "the running player is kept";
    // The same command that starts a play ends one that is running, and the player is released
    // with it.
    world.window->CmPlay();
    EXPECT_FALSE(world.window->IsPlaying());
    EXPECT_FALSE(world.window->HasPlayer());
}

TEST(PlayWindow, ALateEndOfAnEarlierPassDoesNotStopANewOne) {
    WindowWorld world;
    world.Notes(40);
    ASSERT_TRUE(world.window->PlaySong(-1, -1));
    // Read before Stop, which releases the player and with it the way to ask for its number.
    const unsigned first = world.window->GetPlayer()->GetRunNumber();
    world.window->Stop();
    ASSERT_TRUE(world.window->PlaySong(-1, -1));
    // Posted rather than sent, so it waits in the queue and reaches the handler during the pump,
    // when the second play is already current.
    world.main.PostMessage(WMPlayerFinished, first, 0);
    world.PumpUntil([&] { return world.finished > 0; });
    EXPECT_TRUE(world.window->IsPlaying());
    world.window->Stop();
}

TEST(PlayWindow, NothingStartsWithoutAnOutputOrWithoutNotes) {
    struct Case {
        bool outputs;
        int notes;
        const char* message;
    };
    for (const Case& c :
         {Case{false, 2, "No valid MIDI output devices found"}, Case{true, 0, "There is no data to play"}}) {
        WindowWorld world;
        world.Notes(c.notes);
        world.devices->outputs = c.outputs;
        // Takes the message boxes in place of a user, so a refusal can be read as text and the
        // test doesn't wait for a click.
        MessageBoxRecorder boxes;
        EXPECT_FALSE(world.window->PlaySong(-1, -1));
        EXPECT_FALSE(world.window->IsPlaying());
        EXPECT_FALSE(world.window->IsTimerRunning());
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.message);
        EXPECT_EQ(boxes.Shown()[0].caption, "Zentavo");
    }
}

// The range set from the Play Marks palette lives in the range markers alone; the song range
// refreshed on the marker's change, and again by the Play command, keeps it.
TEST(PlayWindow, PlayPlaysTheRangeTheUserMarked) {
    WindowWorld world;
    world.Notes(8);
    // Notes start at 0, 240 and so on up to 1680. Those at 960 and 1200 lie inside the range and
    // the one at 1440 starts right on its end, hence the allowance of two to three note-ons below.
    world.Range().SetPlayFrom(960);
    world.Range().SetPlayTo(1440);
    world.window->UpdateSongRange();
    ASSERT_TRUE(world.window->PlaySong(-1, -1));
    EXPECT_EQ(world.window->GetStartTick(), 960);
    ASSERT_TRUE(world.PumpUntil([&] { return !world.window->IsPlaying(); }));
    int noteOns = 0;
    for (const auto& message : world.Sent())
        if ((message.Status() & 0xF0) == 0x90) ++noteOns;
    EXPECT_GE(noteOns, 2) << "the notes at 960 and 1200";
    EXPECT_LE(noteOns, 3) << "none of the five before Play From";
}

TEST(PlayWindow, RewindGoesToPlayFromThenToTheStart) {
    WindowWorld world;
    world.Notes(8);
    world.Range().SetPlayFrom(480);
    world.window->UpdateSongRange();
    world.Range().SetPlayFrom(480);
    // The position stands past Play From, so the first Rewind has somewhere to stop: 720 goes back
    // to 480. From 480 the second goes to 0 and takes Play From along, and the third finds nothing
    // left to move.
    world.Range().SetCurrentPosition(720);

    world.window->Rewind();
    EXPECT_EQ(world.Range().GetCurrentPosition(), 480);
    EXPECT_EQ(world.Range().GetPlayFrom(), 480);
    // A bar is 960 ticks and a beat 240, with bars and beats counted from 1: tick 480 is two beats
    // in, so bar 1, beat 3.
    EXPECT_EQ(world.window->GetReadout()->GetText(), "1:3:0");

    world.window->Rewind();
    EXPECT_EQ(world.Range().GetCurrentPosition(), 0);
    EXPECT_EQ(world.Range().GetPlayFrom(), 0);
    EXPECT_EQ(world.window->GetReadout()->GetText(), "1:1:0");

    world.window->Rewind();
    EXPECT_EQ(world.Range().GetCurrentPosition(), 0);
    EXPECT_EQ(world.Range().GetPlayFrom(), 0);
}

TEST(PlayWindow, PauseSilencesAndResumesButIsIgnoredWhileRecording) {
    WindowWorld world;
    world.Notes(40);
    ASSERT_TRUE(world.window->PlaySong(-1, -1));
    // Pause works as a toggle. The first call stops the timer and gives back the timer resolution
    // but keeps the play, and the second starts the timer again.
    world.window->Pause();
    EXPECT_TRUE(world.window->IsPaused());
    EXPECT_FALSE(world.window->IsTimerRunning());
    EXPECT_EQ(timeGetPeriodInForce(), 0u);
    EXPECT_EQ(world.window->GetButton(PlayWindow::kPauseButtonId)->state, zt::QRBBitButton::kPressed);
    const auto sent = world.Sent();
    // back() on an empty vector is undefined, so the test must end here if nothing was sent.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().comment, "stopping buf 1") << "every note of the buffer is silenced";
    world.window->Rewind();
    EXPECT_TRUE(world.window->IsPaused()) << "rewind waits for the pause to end";

    world.window->Pause();
    EXPECT_FALSE(world.window->IsPaused());
    EXPECT_TRUE(world.window->IsTimerRunning());
    EXPECT_EQ(world.window->GetButton(PlayWindow::kPauseButtonId)->state, zt::QRBBitButton::kUp);
    world.window->Stop();

    // Recording: the MIDI input runs, and Pause leaves everything as it is.
    WindowWorld recording;
    recording.Notes(40);
    ASSERT_TRUE(recording.window->Record());
    // Called by hand because this test handles no messages; in a pumped world the main window does
    // it on WMStartMidiIn. Recording counts as running once this has been done.
    recording.window->StartMidiIn();
    ASSERT_TRUE(recording.window->IsRecording());
    recording.window->Pause();
    EXPECT_FALSE(recording.window->IsPaused());
    EXPECT_TRUE(recording.window->IsTimerRunning());
    recording.window->Stop();
    EXPECT_EQ(recording.devices->inputStarts, 1);
    EXPECT_EQ(recording.devices->inputStops, 1);
    EXPECT_FALSE(recording.window->IsRecording());
}

TEST(PlayWindow, ACountInWithoutPlaybackRunsOnTheOnePlayTimer) {
    WindowWorld world("", "Metronome { Mode 1 CountIn 2 }");
    // No notes: recording runs without playback, with the metronome's count-in of two bars.
    ASSERT_TRUE(world.window->Record());
    EXPECT_FALSE(world.window->IsPlaying());
    EXPECT_FALSE(world.window->IsRecording());
    // Two bars of 960 ticks make 1920.
    EXPECT_EQ(world.window->GetCountInTicks(), 2 * 960);
    EXPECT_EQ(timeGetPeriodInForce(), 10u);
    // While it counts in, nothing else starts over it.
    EXPECT_FALSE(world.window->Record());
    EXPECT_FALSE(world.window->StepRecord());
    // A current track and a note are supplied first, so that PlayTrack is refused because of the
    // count-in and not for want of data.
    world.song->GetTrackList()->SetCurrentTrackByName("Piano");
    world.Notes(1);
    EXPECT_FALSE(world.window->PlayTrack(-1, -1));

    // The wait has to handle messages, because it is the main window's answer to WMStartMidiIn
    // that calls StartMidiIn.
    ASSERT_TRUE(world.PumpUntil([&] { return world.window->IsRecording(); })) << "the count-in ends";
    EXPECT_EQ(world.devices->inputStarts, 1);
    // The clicks of the count-in went out, down first.
    const auto sent = world.Sent();
    ASSERT_FALSE(sent.empty());
    world.window->Stop();
    EXPECT_EQ(timeGetPeriodInForce(), 0u) << "no second timer keeps the resolution raised";
    const std::size_t after = world.Sent().size();
    // Sleeps without handling messages, so anything added to the list in this time would have come
    // from a timer or another thread still at work.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(world.Sent().size(), after) << "nothing ticks after the stop";
}

TEST(PlayWindow, PatchCachesHoldEveryTrackPatchOffTheDrumChannels) {
    // The first text extends the Play block and the second adds a Metronome block behind it.
    WindowWorld world("UsePatchCaches 7 DrumPatch 512", "Metronome { Mode 2 DownPatch 115 UpPatch 116 }");
    world.Notes(2);
    world.AddTrack("Drums", 9, 100);
    ASSERT_TRUE(world.window->PlaySong(-1, -1));
    world.window->Stop();
    // Checked before indexing: had no patches been cached, the vector would be empty.
    ASSERT_EQ(world.devices->patches.size(), 128u);
    // The index is the patch and the value a set of channel bits. Channel 3 alone gives 1 << 3,
    // which is 8; a drum track let in on channel 9 would add 512 to its own patch's entry.
    EXPECT_EQ(world.devices->patches[0], 1u << 3) << "the piano's patch 0 on channel 3, not the drums on 9";
    // The metronome's two patches are cached too, with bit 0 set for channel 0.
    EXPECT_EQ(world.devices->patches[115], 1u);
    EXPECT_EQ(world.devices->patches[116], 1u);
    ASSERT_EQ(world.devices->drumKeys.size(), 128u);
    // The entry for a drum key holds the DrumPatch value from the settings.
    EXPECT_EQ(world.devices->drumKeys[60], 512u);
}

TEST(PlayWindow, StepRecordingStartsInputAndCanStartAgainAfterStop) {
    WindowWorld world;
    // The second pass shows that Stop leaves nothing behind that would make StepRecord refuse.
    // Each pass starts the input once, hence the total of 2.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(world.window->StepRecord()) << pass;
        EXPECT_TRUE(world.window->IsRecording());
        // Step recording runs the input without the play timer.
        EXPECT_FALSE(world.window->IsTimerRunning());
        EXPECT_EQ(world.window->GetButton(PlayWindow::kRecordButtonId)->state, zt::QRBBitButton::kPressed);
        world.window->Stop();
        EXPECT_FALSE(world.window->IsRecording());
        EXPECT_EQ(world.window->GetButton(PlayWindow::kRecordButtonId)->state, zt::QRBBitButton::kUp);
    }
    EXPECT_EQ(world.devices->inputStarts, 2);
}

// Without an input device neither recording starts: each says why, and nothing is left
// running that only Stop would end.
TEST(PlayWindow, WithoutAnInputRecordAndStepRecordSayWhyAndStayIdle) {
    WindowWorld world;
    // Turns off both ways of getting an input: HasInput answers false and OpenInput returns null.
    world.devices->inputs = false;
    MessageBoxRecorder boxes;
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FALSE(world.window->Record()) << pass;
        EXPECT_FALSE(world.window->StepRecord()) << pass;
        EXPECT_FALSE(world.window->IsRecording()) << pass;
        EXPECT_FALSE(world.window->HasPlayer()) << pass;
        EXPECT_EQ(world.window->GetButton(PlayWindow::kRecordButtonId)->state, zt::QRBBitButton::kUp);
    }
    // Two passes with two refused calls each make four boxes.
    ASSERT_EQ(boxes.Count(), 4u);
    for (const auto& box : boxes.Shown()) EXPECT_EQ(box.text, "No valid midi input devices found");
    world.window->Stop();
    EXPECT_EQ(boxes.Count(), 4u) << "Stop has no input to complain about";
    EXPECT_EQ(world.devices->inputStarts, 0);
}

TEST(PlayWindow, ResetDevicesResetsAndReleasesWhatIsOpen) {
    WindowWorld world;
    world.Notes(40);
    ASSERT_TRUE(world.window->PlaySong(-1, -1));
    // The window resets the open output once and lets go of its own reference. The handle is
    // shared, so it stays alive as long as the player holds it.
    world.window->ResetDevices();
    EXPECT_EQ(world.devices->outputResets, 1);
    EXPECT_TRUE(world.window->IsPlaying()) << "the player keeps its own references";
    world.window->Stop();
}

TEST(PlayWindow, SeekRestartsARunningPlayAtTheTick) {
    WindowWorld world;
    world.Notes(40);
    world.window->Seek(960);
    EXPECT_FALSE(world.window->IsPlaying()) << "an idle window does not start";
    ASSERT_TRUE(world.window->PlaySong(-1, -1));
    // The same call that did nothing while idle now restarts the play, so both the start tick and
    // the current position become 960.
    world.window->Seek(960);
    EXPECT_TRUE(world.window->IsPlaying());
    EXPECT_EQ(world.window->GetStartTick(), 960);
    EXPECT_EQ(world.Range().GetCurrentPosition(), 960);
    world.window->Stop();
}

// The bar's units: never more than 32000, so long songs take several ticks per unit.
TEST(PlayBar, RangeFollowsTheSongsLastTime) {
    struct Case {
        int lastTime;
        int ticksPerUnit;
        int units;
    };
    // The expected values follow lastTime / 32000 + 1 in whole numbers: 31999 gives 1, 32000 gives
    // 2, and 100000 gives 3 + 1 = 4 and so 25000 units.
    for (const Case& c : {Case{0, 1, 0}, Case{31999, 1, 31999}, Case{32000, 2, 16000}, Case{100000, 4, 25000}}) {
        WindowWorld world;
        // The world has no notes, so the end of the range alone sets the last time. A new world
        // for each case keeps one end from affecting the next.
        world.Range().SetPlayTo(c.lastTime);
        world.window->GetPlayBar()->UpdateRange();
        // Both values start at -1, which no expected range contains, so a GetRange that wrote
        // nothing would fail the checks.
        int low = -1;
        int high = -1;
        world.window->GetPlayBar()->GetRange(low, high);
        EXPECT_EQ(world.window->GetPlayBar()->GetTicksPerUnit(), c.ticksPerUnit) << c.lastTime;
        EXPECT_EQ(high, c.units) << c.lastTime;
        EXPECT_EQ(low, 0);
    }
}

TEST(PlayBar, LineScrollingMovesTheReadoutButStartsNothing) {
    WindowWorld world;
    world.Notes(8);
    world.window->UpdateSongRange();
    auto* bar = world.window->GetPlayBar();
    // Eight notes end at 1920, which is 1 tick a unit, so position 960 on the bar is tick 960, the
    // start of bar 2.
    bar->UserScroll(SB_PAGEDOWN, 960);
    EXPECT_EQ(world.window->GetReadout()->GetText(), "2:1:0");
    EXPECT_FALSE(world.window->IsPlaying());
    // Ending the scroll while idle seeks nothing either.
    bar->UserScroll(SB_ENDSCROLL, 960);
    EXPECT_FALSE(world.window->IsPlaying());
}

// A person's click lasts longer than the play's position reports come apart: while the button
// is down on the bar they leave the thumb where the click put it, and the release moves the
// play there.
TEST(PlayBar, APlayPositionReportWhileTheButtonIsDownDoesNotUndoTheClick) {
    WindowWorld world;
    world.Notes(200);  // last time 48000: 2 ticks a unit, a page of 1200 units
    world.window->UpdateSongRange();
    auto* bar = world.window->GetPlayBar();
    ASSERT_TRUE(world.window->PlaySong(-1, -1));
    owl::TWindowTester tester(*bar);
    const owl::TRect client = bar->GetClientRect();
    // Three quarters along the bar is well to the right of a thumb that stands near the start, so
    // the press lands in the trough and pages forward.
    const owl::TPoint trough(client.Width() * 3 / 4, client.Height() / 2);
    tester.ButtonDown(MK_LBUTTON, trough);
    ASSERT_EQ(bar->GetPosition(), 1200) << "the click pages the thumb on";
    EXPECT_TRUE(bar->IsDragging());
    // Without the hold this report would pull the thumb back to 480 / 2 = 240.
    world.window->ShowPlayPosition(480);
    EXPECT_EQ(bar->GetPosition(), 1200);
    tester.ButtonUp(MK_LBUTTON, trough);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_TRUE(world.window->IsPlaying());
    // The release seeks to the thumb's place in ticks: 1200 units of 2 ticks are 2400.
    EXPECT_EQ(world.window->GetStartTick(), 2400);
    // With the button up again the reports move the thumb.
    world.window->ShowPlayPosition(4800);
    EXPECT_EQ(bar->GetPosition(), 2400);
    // The second press of a double click holds the bar as well.
    bar->EvLButtonDblClk(0, trough);
    EXPECT_TRUE(bar->IsDragging());
    world.window->ShowPlayPosition(9600);
    // The report of 9600 would have meant unit 4800; the thumb stays at 2400, where the last
    // report before the press put it.
    EXPECT_EQ(bar->GetPosition(), 2400);
    bar->EvLButtonUp(0, trough);
    EXPECT_FALSE(bar->IsDragging());
    world.window->Stop();
}

TEST(RecordWindow, TicksAndXMapBothWaysAndANarrowStripDividesByNothing) {
    struct Case {
        int width;
        int tick;
        int x;
        int back;
    };
    // Margin 10, song end 1000.
    for (const Case& c : {Case{220, 500, 110, 500}, Case{220, 0, 10, 0}, Case{220, 1000, 210, 1000},
                          Case{20, 500, 10, 0}, Case{5, 500, 10, 0}}) {
        // The usable width is the strip less both margins: 220 leaves 200, so tick 500 of 1000
        // lies at 10 + 100 = 110. Width 20 leaves nothing and width 5 less than nothing; both put
        // every tick at the margin and read back as 0.
        EXPECT_EQ(RecordWindow::TickToX(c.tick, 1000, c.width, 10), c.x) << c.width << " " << c.tick;
        EXPECT_EQ(RecordWindow::XToTick(c.x, 1000, c.width, 10), c.back) << c.width << " " << c.tick;
    }
    EXPECT_EQ(RecordWindow::TickToX(500, 0, 220, 10), 10) << "an empty song puts both at the margin";
}

TEST(RecordWindow, DraggingOneTrianglePastTheOtherSwapsTheRange) {
    WindowWorld world;
    world.Notes(8);  // last time 1920
    world.Range().SetRecordFrom(480);
    world.Range().SetRecordTo(960);
    auto* strip = world.window->GetRecordStrip();
    strip->UpdateMarkers();
    const int width = strip->GetClientRect().Width();
    // A strip no wider than its margins would put both triangles on the same pixel, and the drag
    // below would mean nothing.
    ASSERT_GT(width, 2 * strip->GetMargin());
    const int margin = strip->GetMargin();
    const int toX = strip->GetToMarker().x;
    EXPECT_EQ(toX, RecordWindow::TickToX(960, 1920, width, margin));

    // A click away from both triangles does nothing.
    strip->EvLButtonDown(0, owl::TPoint(toX + 20, 2));
    EXPECT_FALSE(strip->GetToMarker().picked);

    strip->EvLButtonDown(0, owl::TPoint(toX + 2, 2));
    ASSERT_TRUE(strip->GetToMarker().picked);
    // Tick 240 lies to the left of Record From at 480, so dragging the To triangle there makes the
    // two cross.
    const int leftX = RecordWindow::TickToX(240, 1920, width, margin);
    strip->EvMouseMove(MK_LBUTTON, owl::TPoint(leftX, 2));
    EXPECT_EQ(world.window->markerEditTarget, strip);
    strip->EvLButtonUp(0, owl::TPoint(leftX, 2));
    // The expected ticks go through pixels and back, as the drag does. A pixel can cover several
    // ticks, so comparing with 240 or 480 directly could fail by rounding.
    const int expected = RecordWindow::XToTick(leftX, 1920, width, margin);
    EXPECT_EQ(world.Range().GetRecordFrom(), expected);
    // After the swap the old From at 480 has become the end of the range, and it too is read back
    // from its pixel.
    EXPECT_EQ(world.Range().GetRecordTo(),
              RecordWindow::XToTick(RecordWindow::TickToX(480, 1920, width, margin), 1920, width, margin));
}

// The window as a person sees it: buttons, bar, record strip and readout side by side.
TEST(PlayWindow, Picture) {
    WindowWorld world;
    world.Notes(8);
    for (auto [tick, code] : {std::pair{480, zt::kRecordFromMarker}, std::pair{1440, zt::kRecordToMarker}})
        world.song->AddToList(CreateMarker(world.Services(), tick, code));
    world.window->UpdateSongRange();
    // The condition is never true, so this handles messages for a fixed 100 milliseconds and its
    // false result is of no interest. Messages left over from the range refresh are dealt with
    // before the position is shown.
    world.PumpUntil([] { return false; }, 100);
    world.window->ShowPlayPosition(720);
    world.window->GetButton(PlayWindow::kPlayButtonId)->SetPressed();
    owl::TWindowTester tester(world.main);
    // A second short wait lets the button and readout repaint before the picture is taken. Tick
    // 720 is three beats into the first bar, hence 1:4:0.
    world.PumpUntil([] { return false; }, 50);
    EXPECT_EQ(world.window->GetReadout()->GetText(), "1:4:0") << "the range refresh has settled";
    // Relative to the working directory; a folder that is there already is no error.
    std::filesystem::create_directories("pictures");
    EXPECT_TRUE(tester.SaveShownImage("pictures/playwindow.png"));
    // Nothing overlaps: buttons end where the bar starts, the bar where the readout starts.
    const owl::TRect bar = world.window->GetPlayBar()->GetWindowRect();
    const owl::TRect readout = world.window->GetReadout()->GetWindowRect();
    const owl::TRect record = world.window->GetButton(PlayWindow::kRecordButtonId)->GetWindowRect();
    // One pixel of overlap is allowed here, so the button and the bar may share a border.
    EXPECT_LE(record.right, bar.left + 1);
    EXPECT_LE(bar.right, readout.left);
    EXPECT_LE(world.window->GetRecordStrip()->GetWindowRect().top, bar.bottom);
}

}  // namespace playwindow_test
