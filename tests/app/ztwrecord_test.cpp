// Recording into a real song through the main window's recording messages: notes, controllers,
// pitch wheel, pressure and system-exclusive data become objects of the current track and
// stave at the ticks the input's times give, the record filter drops what it should, speed
// and step recording, and the end of a recording. The record input is one attached to no port,
// fed as the sequencer's reader would feed it, so the messages also travel the real path.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/midifilter.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "notation/keysig.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/note.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "platform/kit/application.h"
#include "platform/kit/dialogtester.h"
#include "platform/midi/inputfeed.h"
#include "play/playwindow.h"
#include "play/recordingstate.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/playrangemarkers.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/main_frame.h"
#include "support/silent_devices.h"
#include "support/stamping_player.h"
#include "tools/toolproperties.h"

namespace {

using zt::midi::PackShortMessage;

// Devices whose record input is a real one of the platform, attached to no port.
struct DetachedInputDevices : zt::test::SilentDevices {
    InHandle OpenInput(unsigned) override {
        HMIDIIN in = nullptr;
        if (zt::midi::OpenDetachedInput(&in) != MMSYSERR_NOERROR) return nullptr;
        input = in;
        return std::make_shared<zt::play::SharedMidiInHandle>(in);
    }
    MMRESULT StartInput(HMIDIIN in) override { return ++inputStarts, midiInStart(in); }
    MMRESULT StopInput(HMIDIIN in) override { return midiInStop(in); }
    MMRESULT ResetInput(HMIDIIN in) override { return midiInReset(in); }
    HMIDIIN input = nullptr;
};

class Recording : public zt::test::MainFrameTest {
protected:
    Recording() : MainFrameTest(IDNO) {}

    // The little waltz: G major, 3/4, crotchet = 88, so 240 ticks last 681.8 ms. Recording
    // goes to its second stave and track, from tick 960.
    void Open() {
        OpenFrame();
        ASSERT_TRUE(frame->OpenSongFile(MusicPath("little-waltz.ztw"), MidiFilterKind::Default));
        Window().SetDevices(devices);
        auto song = Context().GetSong();
        ASSERT_TRUE(song->GetTrackList()->SetCurrentTrackByName("Piano Left"));
        stave = song->GetStaveList()->FindStaveByName("Left Hand");
        ASSERT_TRUE(stave);
        song->GetStaveList()->SetCurrentStave(stave);
        song->GetPlayRangeMarkers()->SetRecordFrom(960);
        track = song->GetTrackList()->GetCurrentTrack();
        before = Ids();
    }
    PlayWindow& Window() { return *frame->GetPlayWindow(); }
    const RecordingState& State() { return frame->GetRecordingState(); }
    MidiFilter& RecordFilter() { return Context().GetMidiFilters()[MidiFilterKind::Record]; }

    // What the input's arrival would post: the time, then the message.
    void At(int milliseconds, BYTE status, BYTE data1, BYTE data2 = 0) {
        frame->SendMessage(zt::msg::kRecordPosition, 0, milliseconds);
        frame->SendMessage(zt::msg::kMidiInShortMsg, 0, static_cast<LPARAM>(PackShortMessage(status, data1, data2)));
    }
    void Pump() {
        for (int i = 0; i < 5; ++i) {
            owl::TApplication::Current()->PumpWaitingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The objects the recording added, in list order.
    template <typename Kind>
    std::vector<std::shared_ptr<Kind>> Recorded() {
        std::vector<std::shared_ptr<Kind>> found;
        for (const auto& [key, entry] : *Context().GetSong()->GetNoteList()) {
            if (before.count(entry->GetId())) continue;
            if (auto object = std::dynamic_pointer_cast<Kind>(entry)) found.push_back(object);
        }
        return found;
    }
    std::set<int> Ids() {
        std::set<int> ids;
        for (const auto& [key, entry] : *Context().GetSong()->GetNoteList()) ids.insert(entry->GetId());
        return ids;
    }

    std::shared_ptr<DetachedInputDevices> devices = std::make_shared<DetachedInputDevices>();
    std::shared_ptr<Stave> stave;
    std::shared_ptr<Track> track;
    std::set<int> before;
};

TEST_F(Recording, NotesArriveAtTheirTickOnTheCurrentStaveAndTrackSpelledInTheKeyInForce) {
    Open();
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    ASSERT_TRUE(State().active);
    At(0, 0x90, 66, 100);    // F sharp at Record From
    At(1364, 0x80, 66, 0);   // two crotchets later
    At(1364, 0x90, 65, 90);  // F natural, ended by a note-on of velocity 0
    At(2046, 0x90, 65, 0);
    At(2046, 0x90, 70, 80);  // still held when the recording ends: dropped
    Window().Stop();

    const auto notes = Recorded<Note>();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->GetTick(), 960);
    EXPECT_EQ(notes[0]->GetDuration(), 480);
    EXPECT_EQ(notes[1]->GetTick(), 1440);
    EXPECT_EQ(notes[1]->GetDuration(), 240);
    // G major gives F sharp no sign of its own; F natural needs one.
    EXPECT_EQ(notes[0]->GetTone(), 38);
    EXPECT_EQ(notes[0]->GetSharpOrFlat(), 1);
    EXPECT_EQ(notes[1]->GetTone(), 38);
    EXPECT_EQ(notes[1]->GetSharpOrFlat(), 4);
    for (const auto& note : notes) {
        EXPECT_EQ(note->GetStave(), stave);
        EXPECT_EQ(note->GetTrack(), track);
        EXPECT_EQ(note->GetPatch(), Note::kTrackPatch);
    }
    EXPECT_EQ(notes[0]->GetVelocity(), 100);
}

TEST_F(Recording, WithShowNotesEachNoteIsOnThePageAsSoonAsItEnds) {
    WriteSettings("Record { ShowNotes true }");
    Open();
    owl::TDialogTester::Pump();  // the page as the user sees it
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    At(0, 0x90, 67, 100);
    At(682, 0x80, 67, 0);
    const auto notes = Recorded<Note>();
    ASSERT_EQ(notes.size(), 1u);
    const auto& shown = frame->GetPageWindow()->GetDisplayList()->GetObjects();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [&](const auto& entry) { return entry->GetMusicObject() == notes[0]; }));
    Window().Stop();
}

TEST_F(Recording, ControllersWheelPressureProgramAndSystemExclusiveBecomeTheirObjects) {
    Open();
    // Program 5 maps through the record patch table to the patch of the notes that follow.
    const int mappedPatch = Context().GetRecordPatchTable()[5] & 0xFFFF;
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    At(0, 0xB1, 10, 64);
    At(0, 0xB2, 7, 90);
    At(682, 0xE1, 0x00, 0x40);
    At(682, 0xD1, 55);
    At(682, 0xC1, 5);
    At(682, 0x91, 60, 100);
    At(1364, 0xA1, 60, 70);
    At(1364, 0x81, 60, 0);
    // Through the input itself: a dump arrives as a returned buffer.
    ASSERT_EQ(zt::midi::FeedSystemExclusive(devices->input, {0xF0, 0x43, 0x10, 0x4C, 0xF7}), MMSYSERR_NOERROR);
    Pump();
    Window().Stop();

    const auto events = Recorded<Event>();
    ASSERT_EQ(events.size(), 1u) << "the volume controller is no event";
    EXPECT_EQ(events[0]->GetData(), (EventImpl::Data{10, 64}));
    EXPECT_EQ(events[0]->GetTick(), 960);
    EXPECT_EQ(events[0]->GetChannel(), 1);
    EXPECT_EQ(track->GetVolume(), 90);
    const auto wheels = Recorded<PitchWheel>();
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0]->GetData(), (EventImpl::Data{0x00, 0x40}));
    EXPECT_EQ(wheels[0]->GetTick(), 1200);
    const auto pressures = Recorded<ChannelPressure>();
    ASSERT_EQ(pressures.size(), 1u);
    EXPECT_EQ(pressures[0]->GetData(), (EventImpl::Data{55}));
    const auto dumps = Recorded<SysEx>();
    ASSERT_EQ(dumps.size(), 1u);
    // The status byte is the object's own, not part of its data.
    EXPECT_EQ(dumps[0]->GetData(), (EventImpl::Data{0x43, 0x10, 0x4C, 0xF7}));
    const auto notes = Recorded<Note>();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->GetPatch(), static_cast<std::uint16_t>(mappedPatch));
    ASSERT_EQ(notes[0]->GetAfterTouches().size(), 1u);
    EXPECT_EQ(notes[0]->GetAfterTouches()[0].GetValue(), 70);
    EXPECT_EQ(notes[0]->GetAfterTouches()[0].GetOffset(), 240);

    // The program is kept for the next recording.
    before = Ids();
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    At(0, 0x90, 62, 100);
    At(100, 0x80, 62, 0);
    Window().Stop();
    ASSERT_EQ(Recorded<Note>().size(), 1u);
    EXPECT_EQ(Recorded<Note>()[0]->GetPatch(), static_cast<std::uint16_t>(mappedPatch));
}

TEST_F(Recording, TheRecordFilterDropsShortMessagesButNoSystemExclusive) {
    struct Case {
        const char* what;
        void (*narrow)(MidiFilter&);
        std::vector<DWORD> messages;
    };
    const Case cases[] = {
        {"notes",
         [](MidiFilter& f) { f.SetNoteOnOff(false); },
         {PackShortMessage(0x90, 60, 100), PackShortMessage(0x80, 60, 0)}},
        {"pitch wheel", [](MidiFilter& f) { f.SetPitchBend(false); }, {PackShortMessage(0xE0, 0, 0x40)}},
        {"channel pressure", [](MidiFilter& f) { f.SetChannelPressure(false); }, {PackShortMessage(0xD0, 30)}},
        {"controllers",
         [](MidiFilter& f) { f.OverrideControlChange = false; },
         {PackShortMessage(0xB0, 10, 1), PackShortMessage(0xB0, 7, 5)}},
        {"the one controller",
         [](MidiFilter& f) {
             f.OverrideControlChange = boost::logic::indeterminate;
             f.ControlChanges.reset(10);
         },
         {PackShortMessage(0xB0, 10, 1)}},
        {"system messages", [](MidiFilter&) {}, {PackShortMessage(0xF8, 0), PackShortMessage(0xFE, 0)}},
    };
    Open();
    const int volume = track->GetVolume();
    for (const Case& c : cases) {
        RecordFilter() = MidiFilter();
        c.narrow(RecordFilter());
        ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
        for (DWORD message : c.messages) frame->SendMessage(zt::msg::kMidiInShortMsg, 0, static_cast<LPARAM>(message));
        Window().Stop();
        EXPECT_EQ(Ids(), before) << c.what;
        EXPECT_EQ(track->GetVolume(), volume) << c.what;
    }
    // A system-exclusive dump is recorded whatever the filter says.
    RecordFilter() = MidiFilter();
    RecordFilter().SetSystemExclusive(false);
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    ASSERT_EQ(zt::midi::FeedSystemExclusive(devices->input, {0xF0, 0x01, 0xF7}), MMSYSERR_NOERROR);
    Pump();
    Window().Stop();
    const auto dumps = Recorded<SysEx>();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]->GetData(), (EventImpl::Data{0x01, 0xF7}));
}

TEST_F(Recording, SpeedRecordingBuildsEveryNoteAtTheEndInArrivalOrder) {
    Open();
    Context().GetAppSettings()->speedRecord = true;
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    EXPECT_TRUE(frame->GetSpeedRecord());
    At(0, 0x90, 60, 100);
    At(0, 0x90, 67, 100);
    At(682, 0xA0, 67, 33);
    At(682, 0x80, 60, 0);
    At(1364, 0x80, 67, 0);
    EXPECT_TRUE(Recorded<Note>().empty());
    Window().Stop();
    const auto notes = Recorded<Note>();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->GetDuration(), 240);
    EXPECT_EQ(notes[1]->GetDuration(), 480);
    ASSERT_EQ(notes[1]->GetAfterTouches().size(), 1u);
    EXPECT_EQ(notes[1]->GetAfterTouches()[0].GetValue(), 33);
}

TEST_F(Recording, TheEndClosesEverythingOnceAndTheSongIsChangedButTheRecordingNotUndoable) {
    Open();
    auto* undo = Context().GetUndoManager();
    ASSERT_FALSE(undo->IsInGroup());
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    EXPECT_FALSE(undo->IsEnabled()) << "nothing of the recording goes into the undo list";
    EXPECT_EQ(State().buffers.GetQueuedCount(), 2u);
    At(0, 0x90, 60, 100);
    At(682, 0x80, 60, 0);
    // The player's end, as its notice arrives: the recording ends and the input closes.
    frame->SendMessage(zt::msg::kPlayerNotify, 13, 0);
    EXPECT_FALSE(State().active);
    EXPECT_EQ(State().buffers.GetCount(), 0u);
    EXPECT_FALSE(Window().IsRecording());
    EXPECT_FALSE(Window().GetRecordInput());
    EXPECT_TRUE(undo->IsEnabled());
    // A second end changes nothing.
    frame->SendMessage(zt::msg::kPlayerNotify, 11, 0);
    Window().Stop();
    EXPECT_TRUE(undo->IsEnabled());
    undo->Enable(false);
    EXPECT_FALSE(undo->IsEnabled()) << "the recording left undo switched on once, not twice";
    undo->Enable(true);

    ASSERT_EQ(Recorded<Note>().size(), 1u);
    // Closing now asks about the recorded notes; undoing cannot take them away.
    EXPECT_TRUE(undo->IsInGroup());
    Context().GetSong()->Undo();
    EXPECT_EQ(Recorded<Note>().size(), 1u);
}

TEST_F(Recording, ChangesMadeBeforeARecordingThatRecordsNothingStillAskToBeSaved) {
    Open();
    Context().GetSong()->StartNewOperation("Edit");
    ASSERT_TRUE(Context().GetUndoManager()->IsInGroup());
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    Window().Stop();
    EXPECT_TRUE(Context().GetUndoManager()->IsInGroup());
}

TEST_F(Recording, ClosingTheWindowWhileRecordingTakesTheBuffersBackFromTheInput) {
    Open();
    // The recording would go on past the stop.
    Context().GetAppSettings()->playerControl = 0;
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    ASSERT_EQ(zt::midi::FeedSystemExclusive(devices->input, {0xF0, 0x01}), MMSYSERR_NOERROR);
    Window().Stop();
    ASSERT_TRUE(State().active);
    frame.reset();
    // The input could close: nothing of it was still lent out.
    EXPECT_EQ(midiInClose(devices->input), MMSYSERR_INVALHANDLE);
    Pump();
}

TEST_F(Recording, StaleRepeatedAndReentrantMessagesAreHarmless) {
    Open();
    // Before any recording: nothing is read, not even the address.
    At(0, 0x90, 60, 100);
    frame->SendMessage(zt::msg::kMidiInLongData, 1, 0x10);
    frame->SendMessage(zt::msg::kPlayerNotify, 11, 0);
    EXPECT_EQ(Ids(), before);

    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    ASSERT_EQ(zt::midi::FeedSystemExclusive(devices->input, {0xF0, 0x7E, 0xF7}), MMSYSERR_NOERROR);
    // The buffer's return is handled; the same notice again finds the buffer lent once more.
    ASSERT_EQ(zt::midi::FeedSystemExclusive(devices->input, {0xF0, 0x7D, 0xF7}), MMSYSERR_NOERROR);
    Pump();
    ASSERT_EQ(Recorded<SysEx>().size(), 2u);
    const RecordingState& state = State();
    EXPECT_EQ(state.buffers.GetQueuedCount(), 2u);
    Window().Stop();

    // Stopping hands back a part-filled buffer as a message that arrives only after the
    // recording has ended and its buffers are gone, and a new one may have begun: not read.
    const auto oldTag = state.bufferTag;
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    ASSERT_EQ(zt::midi::FeedSystemExclusive(devices->input, {0xF0, 0x11}), MMSYSERR_NOERROR);
    Window().Stop();
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    EXPECT_NE(state.bufferTag, oldTag);
    Pump();
    EXPECT_EQ(Recorded<SysEx>().size(), 2u);
    EXPECT_EQ(state.buffers.GetQueuedCount(), 2u);
    Window().Stop();
    EXPECT_EQ(Recorded<SysEx>().size(), 2u);
}

TEST_F(Recording, ABufferFilledToTheLastByteIsRecordedAndLentAgain) {
    Open();
    Context().SetRecordBufferSettings({1, 8});
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    ASSERT_EQ(State().buffers.GetQueuedCount(), 1u);
    const std::vector<BYTE> dump = {0xF0, 1, 2, 3, 4, 5, 6, 0xF7};
    ASSERT_EQ(zt::midi::FeedSystemExclusive(devices->input, dump), MMSYSERR_NOERROR);
    Pump();
    ASSERT_EQ(zt::midi::FeedSystemExclusive(devices->input, dump), MMSYSERR_NOERROR);
    Pump();
    Window().Stop();
    const auto dumps = Recorded<SysEx>();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[1]->GetData(), (EventImpl::Data{1, 2, 3, 4, 5, 6, 0xF7}));
}

TEST_F(Recording, ADumpLongerThanABufferStaysOneDump) {
    Open();
    Context().SetRecordBufferSettings({3, 4});
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    ASSERT_EQ(zt::midi::FeedSystemExclusive(devices->input, {0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7}), MMSYSERR_NOERROR);
    Pump();
    // The middle of a dump whose start was lost is no message: dropped.
    ASSERT_EQ(zt::midi::FeedSystemExclusive(devices->input, {9, 9, 0xF7}), MMSYSERR_NOERROR);
    Pump();
    Window().Stop();
    const auto dumps = Recorded<SysEx>();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]->GetData(), (EventImpl::Data{1, 2, 3, 4, 5, 6, 7, 8, 0xF7}));
}

TEST_F(Recording, ShortMessagesThroughTheInputBecomeNotesWhileItRuns) {
    Open();
    ASSERT_EQ(Window().StartMidiIn(), MMSYSERR_NOERROR);
    // From another thread, as the sequencer's reader delivers.
    std::thread reader([in = devices->input] {
        zt::midi::FeedShortMessage(in, PackShortMessage(0x90, 64, 100));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        zt::midi::FeedShortMessage(in, PackShortMessage(0x80, 64, 0));
    });
    reader.join();
    Pump();
    Window().Stop();
    // Input after the stop reaches nobody.
    zt::midi::FeedShortMessage(devices->input, PackShortMessage(0x90, 64, 100));
    Pump();
    const auto notes = Recorded<Note>();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_GE(notes[0]->GetTick(), 960);
    EXPECT_GT(notes[0]->GetDuration(), 0);
    EXPECT_EQ(notes[0]->GetTone(), 37);
}

TEST_F(Recording, RecordWithPlaybackStartsAtTheCountInEndAndEndsWithThePlayer) {
    Open();
    Window().SetEventPlayerFactory([] {
        return std::make_shared<zt::test::StampingPlayer>([] {
            return std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        });
    });
    Context().GetConfig()->SetInt("Play.TimeDelay", 50);
    auto* range = Context().GetSong()->GetPlayRangeMarkers();
    range->SetPlayFrom(720);
    range->SetRecordFrom(960);
    // Long enough that a busy machine still feeds the input before the record end.
    range->SetRecordTo(3000);
    range->SetPlayTo(3000);
    // Straight to the play window: the menu command would take the range from the song's
    // range markers, which this song has none of.
    ASSERT_TRUE(Window().Record());
    const auto until = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) Pump();
        return done();
    };
    ASSERT_TRUE(until([&] { return State().active; })) << "input starts at the count-in end";
    EXPECT_TRUE(Window().IsRecording());
    zt::midi::FeedShortMessage(devices->input, PackShortMessage(0x90, 62, 100));
    zt::midi::FeedShortMessage(devices->input, PackShortMessage(0x80, 62, 0));
    ASSERT_TRUE(until([&] { return !State().active && !Window().IsPlaying() && !Window().IsRecording(); }))
        << "the player's notice of the record end ends the recording, then the play window stops";
    const auto notes = Recorded<Note>();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_GE(notes[0]->GetTick(), 960);
    EXPECT_LE(notes[0]->GetTick(), 3000);
    EXPECT_FALSE(Window().GetRecordInput());
}

TEST_F(Recording, StepRecordingEntersEachNoteAtTheMarkerWithTheToolsNoteAsItsOwnUndoStep) {
    Open();
    ToolProperties* tool = Context().GetToolProperties();
    ASSERT_TRUE(tool);
    tool->SetNoteType(5);  // a minim
    tool->SetOrientation(0);
    // F major from the marker on; the input's clock stands in G major.
    auto song = Context().GetSong();
    song->GetKeySigList()->Add(
        CreateKeySig(zt::ModelServices{&Context(), song, Context().GetNotifier(), Context().GetUndoManager()}, stave,
                     2880, KeyRecord{-1, 0, 0}),
        2);
    before = Ids();
    Context().SetMarkerTick(2880);
    frame->CmStepRecord();
    ASSERT_TRUE(State().active);
    ASSERT_TRUE(State().stepRecording);
    EXPECT_TRUE(Context().GetUndoManager()->IsEnabled());
    At(0, 0x90, 70, 100);  // B flat
    At(100, 0x80, 70, 0);
    const auto notes = Recorded<Note>();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->GetTick(), 2880);
    EXPECT_EQ(notes[0]->GetDuration(), 480);
    EXPECT_FALSE(notes[0]->IsStemUp());
    EXPECT_EQ(notes[0]->GetSharpOrFlat(), 1) << "the key at the marker gives the flat";
    // A play command ends the step recording; undo stays on just once.
    frame->CmPlay();
    EXPECT_FALSE(State().active);
    auto* undo = Context().GetUndoManager();
    undo->Enable(false);
    EXPECT_FALSE(undo->IsEnabled());
    undo->Enable(true);
    Context().GetSong()->Undo();
    EXPECT_TRUE(Recorded<Note>().empty());
}

}  // namespace
