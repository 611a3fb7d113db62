// MIDI events: their makers and identities, cloning and placing from the palette, the data
// bytes and their undo, the dump lines, and which markers "Display.MidiEvents" shows.
#include <gtest/gtest.h>

#include <sstream>

#include "core/displaysettings.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/inoteeditor.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "support/log_capture.h"
#include "support/note_world.h"
#include "support/page_view.h"

namespace zt::test {
namespace {

// Gives the event tests a world and a page with one long line, so that the ticks they use have a
// place. Events come from the helpers already listed in the song and with their records cleared.
class EventTest : public ::testing::Test {
protected:
    EventTest() {
        page.lineEnd = 100000;
        world.context.SetPageView(&page);
    }
    // The page is a later member than the world and is destroyed first, so the context has to let
    // go of it here.
    ~EventTest() override { world.context.SetPageView(nullptr); }

    // Clearing the records after the event is added lets a test read the undo store and the
    // notices as the result of its own steps.
    std::shared_ptr<EventImpl> Listed(std::shared_ptr<EventImpl> event) {
        event->AddToSongList(0);
        world.Forget();
        return event;
    }
    // The first data byte is the controller number and the second its value, here 100. The default
    // channel 255 leaves the choice of channel to the dump, which prints another number for it.
    std::shared_ptr<EventImpl> ControlChange(int controller, int tick = 480, int channel = 255) {
        return Listed(CreateEvent(world.Services(), world.track, world.stave, tick, channel, 0xB0,
                                  {static_cast<std::uint8_t>(controller), 100}));
    }
    std::shared_ptr<EventImpl> Pressure(int tick = 480) {
        return Listed(CreateChannelPressure(world.Services(), world.track, world.stave, tick, 2, 0xD2, {64}));
    }

    NoteWorld world;
    TestPageView page;
};

// Palette prototypes differ in class, status and marker, but they all start without place or
// content: tick -1, no track, no data and channel 255. The display object type is 70 for all four,
// even where the marker kind is another number.
TEST_F(EventTest, ClassesAndPrototypes) {
    struct Case {
        std::shared_ptr<EventImpl> prototype;
        int kind;
        const char* name;
        int objectType;
        int status;
        int marker;
        const char* glyph;
    } cases[] = {
        {CreatePaletteSysEx(world.Services()), 333, "SysEx", 21, 0xF0, 134, "="},
        {CreatePaletteEvent(world.Services()), 278, "Event", 6, 0xB0, 70, ":"},
        {CreatePaletteChannelPressure(world.Services()), 270, "ChannelPressure", 18, 0xD0, 132, "<"},
        {CreatePalettePitchWheel(world.Services()), 309, "PitchWheel", 19, 0xE0, 133, ";"},
    };
    for (const auto& c : cases) {
        const auto& p = *c.prototype;
        EXPECT_EQ(p.GetKind(), c.kind);
        EXPECT_EQ(p.GetClassName(), c.name);
        EXPECT_EQ(p.GetObjectType(), c.objectType);
        EXPECT_EQ(p.GetStatus(), c.status);
        EXPECT_EQ(p.GetMarkerKind(), c.marker);
        EXPECT_EQ(p.GetMarkerGlyph(), c.glyph);
        EXPECT_EQ(p.GetChannel(), 255);
        EXPECT_TRUE(p.GetData().empty());
        EXPECT_EQ(p.GetTick(), -1);
        EXPECT_EQ(p.GetTrack(), nullptr);
        EXPECT_EQ(p.GetDisplayObjectType(), 70);
        EXPECT_EQ(p.GetListType(), 1);
        EXPECT_TRUE(p.IsMidiNoteOrEvent());
    }
}

TEST_F(EventTest, PlacedEventsTakeTheCurrentLowestPitchAsTone) {
    EXPECT_EQ(ControlChange(7, 240)->GetTone(), 1) << "before any load";
    // The lowest pitch is read when the event is made. Setting it back to 1 before the check shows
    // that the event keeps the 10 and does not look it up again.
    world.context.SetCurrentLowestPitch(10);
    auto event = ControlChange(7);
    world.context.SetCurrentLowestPitch(1);
    EXPECT_EQ(event->GetTone(), 10);
    EXPECT_TRUE(world.song->GetNoteList()->Contains(event));
}

// The hexadecimal form has a prefix and two capital digits, so 10 becomes 0x0A. The decimal form
// is not padded.
TEST_F(EventTest, FormatMidiByte) {
    EXPECT_EQ(FormatMidiByte(true, 10), "0x0A");
    EXPECT_EQ(FormatMidiByte(false, 10), "10");
    EXPECT_EQ(FormatMidiByte(true, 255), "0xFF");
    EXPECT_EQ(FormatMidiByte(false, 0), "0");
}

TEST_F(EventTest, DumpLines) {
    auto controlChange = ControlChange(7, 480, 255);
    std::ostringstream cc;
    controlChange->Dump(cc);
    // The tick is padded to six places, and channel 255 comes out as 3. The data bytes follow the
    // channel number as raw characters with nothing between them, so the 3 is directly followed by
    // the characters 7 and 100.
    EXPECT_EQ(cc.str(), std::string("   480\tcontrolchg\tchan\t3") + char(7) + char(100) + "\n");

    // A system exclusive line has no channel. Its data is written as it is stored, including the
    // closing 0xF7, while the status byte 0xF0 is left out.
    auto sysex = Listed(CreateSysEx(world.Services(), world.track, world.stave, 12, 255, 0xF0, {'A', 'B', 0xF7}));
    std::ostringstream sx;
    sysex->Dump(sx);
    EXPECT_EQ(sx.str(), std::string("    12\tsysex\tAB") + char(0xF7) + "\n");

    std::ostringstream cp;
    Pressure(0)->Dump(cp);
    EXPECT_EQ(cp.str(), std::string("     0\tchanpress\tchan\t2") + char(64) + "\n");
}

TEST_F(EventTest, SetDataChangesOnlyDifferentBytesAndUndoRestoresDataAndChannel) {
    auto event = ControlChange(7);
    // Setting the same bytes again counts as no change, so no notice is sent.
    event->SetData({7, 100});
    EXPECT_TRUE(world.notifier.actions.empty());

    world.NextOperation();
    // The snapshot has to be taken before the changes, because undo restores what it holds. One
    // snapshot covers both the data and the channel.
    event->BuildUndoObject();
    event->SetData({7, 20});
    event->SetChannel(9);
    EXPECT_EQ(event->GetData(), (EventImpl::Data{7, 20}));
    world.song->Undo();
    EXPECT_EQ(event->GetData(), (EventImpl::Data{7, 100}));
    EXPECT_EQ(event->GetChannel(), 255);

    // On a track that cannot be edited SetData does nothing, so the data stays at the restored
    // values.
    world.track->SetEditable(false);
    event->SetData({1});
    EXPECT_EQ(event->GetData(), (EventImpl::Data{7, 100}));
}

TEST_F(EventTest, MarkersFollowTheDisplaySetting) {
    auto volume = ControlChange(7, 0);
    auto pan = ControlChange(10, 240);
    auto pressure = Pressure(480);
    // A setting that equals a controller number shows that controller's events only: 7 shows the
    // volume event and neither pan nor pressure. 128 shows all three, but not on target 2. With
    // -1, 0 and 127 none of these three events matches.
    struct Case {
        int setting;
        int target;
        bool volume, pan, pressure;
    } cases[] = {
        {7, 1, true, false, false},    {128, 1, true, true, true},  {-1, 1, false, false, false},
        {127, 1, false, false, false}, {0, 1, false, false, false}, {128, 2, false, false, false},
    };
    // Setting and target are both changed on the shared context, so the screen target is put back
    // after the loop.
    for (const auto& c : cases) {
        world.context.GetDisplaySettings()->MidiEvents = c.setting;
        world.context.SetDrawTarget(c.target);
        EXPECT_EQ(volume->CreateDisplayObjects().size(), c.volume ? 1u : 0u) << c.setting << " " << c.target;
        EXPECT_EQ(pan->CreateDisplayObjects().size(), c.pan ? 1u : 0u) << c.setting << " " << c.target;
        EXPECT_EQ(pressure->CreateDisplayObjects().size(), c.pressure ? 1u : 0u) << c.setting << " " << c.target;
    }
    world.context.SetDrawTarget(zt::kScreenTarget);
}

TEST_F(EventTest, AMarkerIsItsBoxAtTheLinesTop) {
    world.context.GetDisplaySettings()->MidiEvents = 128;
    page.lineTop = 500;
    // The marker stands at the event's tick, 480, and one context width below the line's top at
    // 500. The bounding rectangle is given around the marker's own point and not in page
    // coordinates, as its range of -10 to 10 shows next to an x of 480.
    auto pressure = Pressure(480);
    const auto objects = pressure->CreateDisplayObjects();
    ASSERT_EQ(objects.size(), 1u);
    const int x = pressure->GetX();
    const int y = pressure->GetY();
    EXPECT_EQ(x, 480);
    EXPECT_EQ(y, 500 + world.context.GetWidth());
    EXPECT_EQ(pressure->GetBoundingRect(), owl::TRect(-10, -20, 10, 10));

    // The line now ends before tick 480, so the event has no place on the page and gives no
    // marker.
    page.lineEnd = 100;
    EXPECT_TRUE(pressure->CreateDisplayObjects().empty()) << "no line holds the tick";
}

TEST_F(EventTest, APrototypeDroppedOnThePageAddsACopy) {
    auto prototype = CreatePalettePitchWheel(world.Services());
    // The prototype itself stays out of the song; a copy of its class is added at the tick of the
    // drop. The copy takes the track but no stave, although one is passed.
    prototype->Incorporate(0, world.stave, world.track, 960, 40);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add MIDI EventImpl");
    ASSERT_EQ(world.song->GetNoteList()->size(), 1);
    // The list was just found to hold one object, so a condition that accepts anything returns the
    // placed copy.
    auto placed =
        std::dynamic_pointer_cast<PitchWheel>(world.song->GetNoteList()->FindIf([](const auto&) { return true; }));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetTick(), 960);
    EXPECT_EQ(placed->GetTrack(), world.track);
    EXPECT_EQ(placed->GetStave(), nullptr);
    EXPECT_EQ(placed->GetStatus(), 0xE0);

    // A drop is ignored while the undo manager is busy, and below while playback is. The count
    // stays at 1 both times.
    world.Manager().SetBusy(true);
    prototype->Incorporate(0, world.stave, world.track, 1200, 40);
    world.Manager().SetBusy(false);
    EXPECT_EQ(world.song->GetNoteList()->size(), 1) << "not while an undo runs";

    world.context.SetPlayBusy(true);
    prototype->Incorporate(0, world.stave, world.track, 1200, 40);
    EXPECT_EQ(world.song->GetNoteList()->size(), 1);
}

TEST_F(EventTest, DraggingMovesTheEventInOneOperation) {
    auto event = ControlChange(7, 480);
    // MoveTo opens the operation and names it, and DropAt finishes the move within it, so a single
    // undo brings back tick 480. The new tick is the 720 handed to DropAt, not the x of 700.
    event->MoveTo({0, 0}, 70);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Move MIDI EventImpl");
    event->DropAt({0, 0}, {700, 0}, world.stave, 720, 0, 70);
    EXPECT_EQ(event->GetTick(), 720);
    world.song->Undo();
    EXPECT_EQ(event->GetTick(), 480);
    EXPECT_TRUE(world.song->GetNoteList()->Contains(event));
}

TEST_F(EventTest, ADoubleClickOrEditOpensTheEventsDialog) {
    // Records the events it is asked to edit in place of opening a dialog. The two note methods
    // only fill out the interface and report that nothing was edited.
    struct Editor : INoteEditor {
        bool EditNote(const std::shared_ptr<Note>&) override { return false; }
        bool EditAccidental(const std::shared_ptr<Note>&) override { return false; }
        bool EditEvent(const std::shared_ptr<EventImpl>& event) override {
            opened.push_back(event);
            return true;
        }
        std::vector<std::shared_ptr<EventImpl>> opened;
    } editor;
    world.context.SetNoteEditor(&editor);
    auto event = Pressure();
    // Activate and EditPart must each reach the editor once, which makes two entries. 132 is the
    // marker kind of a channel pressure event.
    event->Activate(0, 0, 132);
    event->EditPart(0, 0, 132);
    ASSERT_EQ(editor.opened.size(), 2u);
    EXPECT_EQ(editor.opened[0], event);
    // The editor is a local variable, so the context must drop its pointer before the test
    // returns.
    world.context.SetNoteEditor(nullptr);
}

// One event of each class at tick 240, with a channel, status and data of its own, and the
// record its clone writes when the song is gone.
struct EventClassCase {
    // A function and not a finished event, because an event needs the services, track and stave of
    // a living world, and each test brings its own.
    std::shared_ptr<EventImpl> (*make)(NoteWorld&);
    const char* lockRecord;
};

const EventClassCase kEventClasses[] = {
    {[](NoteWorld& w) -> std::shared_ptr<EventImpl> {
         return CreateSysEx(w.Services(), w.track, w.stave, 240, 255, 0xF0, {1, 2, 0xF7});
     },
     "sysex 113 attempting to lock song"},
    {[](NoteWorld& w) -> std::shared_ptr<EventImpl> {
         return CreateEvent(w.Services(), w.track, w.stave, 240, 4, 0xB4, {7, 90});
     },
     "event 116 attempting to lock song"},
    {[](NoteWorld& w) -> std::shared_ptr<EventImpl> {
         return CreateChannelPressure(w.Services(), w.track, w.stave, 240, 5, 0xD5, {33});
     },
     "channelpressure 97 attempting to lock song"},
    {[](NoteWorld& w) -> std::shared_ptr<EventImpl> {
         return CreatePitchWheel(w.Services(), w.track, w.stave, 240, 6, 0xE6, {0, 64});
     },
     "pitchwheel 107 attempting to lock song"},
};

TEST_F(EventTest, ClonesAndUndoCopiesKeepTheirClassAndMessage) {
    for (const auto& c : kEventClasses) {
        const auto original = c.make(world);
        SCOPED_TRACE(original->GetClassName());
        // The clone is placed at a new tick, 960, while the undo copy keeps the original's 240. In
        // class, channel, status and data both must equal the original, so a class that inherited
        // another's copying would fail here.
        const auto clone = original->CloneEvent(world.track, world.stave, 960);
        ASSERT_TRUE(clone);
        EXPECT_NE(clone, original);
        const auto copy = std::dynamic_pointer_cast<EventImpl>(original->CreateUndoCopy());
        ASSERT_TRUE(copy);
        for (const auto& made : {clone, copy}) {
            EXPECT_EQ(made->GetClassName(), original->GetClassName());
            EXPECT_EQ(made->GetKind(), original->GetKind());
            EXPECT_EQ(made->GetObjectType(), original->GetObjectType());
            EXPECT_EQ(made->GetChannel(), original->GetChannel());
            EXPECT_EQ(made->GetStatus(), original->GetStatus());
            EXPECT_EQ(made->GetData(), original->GetData());
        }
        EXPECT_EQ(clone->GetTick(), 960);
        EXPECT_EQ(copy->GetTick(), 240);
    }
}

TEST(EventWithoutSong, CloneIsEmptyAndLogsItsClassesRecord) {
    for (const auto& c : kEventClasses) {
        SCOPED_TRACE(c.lockRecord);
        // Each case gets its own world, since the song is destroyed along the way and could not
        // serve the next class. That is also why this test does without the fixture.
        auto world = std::make_unique<NoteWorld>();
        const auto event = c.make(*world);
        // Both the context's reference and the world's own are released, so that the event finds
        // no song when it tries to lock it. The clone is then null, and the log names the class
        // that failed.
        world->context.SetSong(nullptr);
        world->song.reset();
        // Capture starts after the event is made and the song released, so the log text belongs to
        // the cloning.
        LogCapture log;
        EXPECT_EQ(event->CloneEvent(nullptr, nullptr, 10), nullptr);
        EXPECT_NE(log.Text().find(c.lockRecord), std::string::npos) << log.Text();
    }
}

}  // namespace
}  // namespace zt::test
