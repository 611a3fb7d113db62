// The Edit Accidental and Channel Pressure dialogs, opened from their launchers on a note and
// an event of a real song and worked as a person would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/appsettings.h"
#include "dlg/accidentdlg.h"
#include "dlg/channelpressuredlg.h"
#include "dlg/notationeditcommands.h"
#include "dlg/notationeditor.h"
#include "dlg/noteeditor.h"
#include "notes/channelpressure.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "support/dialog_person.h"
#include "support/message_boxes.h"
#include "support/note_world.h"

namespace accidentalpressure_test {

using namespace owl;
using zt::dlg::AccidentDlg;
using zt::dlg::ChannelPressureDlg;

// The part of a note that is its accidental sign.
constexpr int kAccidentalPart = 1100;

// Each test installs a scripted person for the dialog, calls a launcher that returns once the
// dialog has closed, then checks the stored object, the undo history and any message boxes. With
// the factor of 50 set here, a typed value times 50 is what the note stores, so its starting
// offset of 25 reads as 0.5 mm.
class AccidentalPressureTest : public ::testing::Test {
protected:
    AccidentalPressureTest() {
        world.context.SetUnitsFactor(50.0);
        world.context.SetUnitsName("mm");
        // The first test opens its dialog through the note itself, with EditPart, so the context
        // needs an editor before that call.
        world.context.SetNoteEditor(&editor);
        note = world.Listed();
        note->SetAccidentalOffset(25);
        // The offset set above must not remain as an undo step: the cancel test expects an undo
        // count of 0.
        world.Forget();
    }

    // Keep the returned scope in a local variable until the launcher has returned, since the
    // dialog is answered from inside that call. Each dialog answered adds to shown.
    TDialogDriverScope Person(int resourceId, zt::test::DialogStep act) {
        return zt::test::AnswerDialogs(shown, {std::move(act)}, resourceId);
    }

    // The event starts with a single data byte, unlike the two it holds after the dialog's OK, so
    // undo has to bring back the length as well as the value.
    std::shared_ptr<ChannelPressure> ListedPressure(int tick, std::uint8_t pressure) {
        auto event = CreateChannelPressure(world.Services(), world.track, world.stave, tick, 255, 0xD0, {pressure});
        world.song->GetNoteList()->Attach(event);
        world.Forget();
        return event;
    }

    zt::test::NoteWorld world;
    // Must stay declared after world, because members are built in declaration order and this one
    // takes world.context.
    zt::dlg::NoteEditor editor{world.context};
    std::shared_ptr<Note> note;
    int shown = 0;
};

// 1.27 mm times 50 is 63.5, which is stored as 63; rounding to nearest would give 64.
TEST_F(AccidentalPressureTest, AccidentalOffsetShowsInTheUsersUnitAndIsStoredCutTowardZero) {
    auto person = Person(AccidentDlg::kResourceId, [](TDialog& d, TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Edit Accidental");
        EXPECT_EQ(t.Text(AccidentDlg::kOffsetId), "0.5");
        EXPECT_EQ(t.Text(AccidentDlg::kUnitsId), "mm");
        EXPECT_EQ(t.Check(AccidentDlg::kShowId), BF_CHECKED);
        t.Type(AccidentDlg::kOffsetId, "1.27");
        t.Click(AccidentDlg::kShowId);
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    note->EditPart(0, 0, kAccidentalPart);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(note->GetAccidentalOffset(), 63) << "63.5 page units cut toward zero";
    EXPECT_FALSE(note->GetShowAccidental());
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Accidental");
    ASSERT_FALSE(world.notifier.actions.empty());
    EXPECT_EQ(world.notifier.actions.back().object, note);
    // A single undo brings back both the offset and the visible sign, so the dialog's OK has to
    // record them as one step.
    world.song->Undo();
    EXPECT_EQ(note->GetAccidentalOffset(), 25);
    EXPECT_TRUE(note->GetShowAccidental());
}

// A refused value shows one message and leaves the dialog open, so the same dialog can then take
// -100. That is the limit itself, which is accepted and stored as -100 * 50 = -5000.
TEST_F(AccidentalPressureTest, AccidentalOffsetBeyondAHundredUnitsIsRefused) {
    zt::test::MessageBoxRecorder boxes;
    auto person = Person(AccidentDlg::kResourceId, [&](TDialog& d, TDialogTester& t) {
        t.Type(AccidentDlg::kOffsetId, "150");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        // Type returns what the field holds afterwards; the x is dropped and the other characters
        // stay.
        EXPECT_EQ(t.Type(AccidentDlg::kOffsetId, "-1x00"), "-100") << "only a signed number can be typed";
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_TRUE(zt::dlg::EditAccidental(world.context, note));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "value must be in range -100.000000 to 100.000000");
    EXPECT_EQ(note->GetAccidentalOffset(), -5000);
}

// The song file keeps the offset in 16 bits: in a large unit the range ends where the page
// units would no longer fit, so a saved song reads back what was typed.
TEST_F(AccidentalPressureTest, AccidentalOffsetInALargeUnitIsRefusedBeyondWhatTheSongFileKeeps) {
    // At 500 page units to the cm, 100 would need 50000, more than a signed 16-bit number holds.
    // The limit is 32767 / 500 = 65.534, used on both sides, and -65 fits as -32500.
    world.context.SetUnitsFactor(500.0);
    world.context.SetUnitsName("cm");
    zt::test::MessageBoxRecorder boxes;
    auto person = Person(AccidentDlg::kResourceId, [&](TDialog& d, TDialogTester& t) {
        t.Type(AccidentDlg::kOffsetId, "100");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        t.Type(AccidentDlg::kOffsetId, "-65");
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_TRUE(zt::dlg::EditAccidental(world.context, note));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "value must be in range -65.534000 to 65.534000");
    EXPECT_EQ(note->GetAccidentalOffset(), -32500);
}

TEST_F(AccidentalPressureTest, CancelOrPlayingLeavesNoteEventAndHistoryAlone) {
    auto event = ListedPressure(480, 0x40);
    // Two kinds of dialog come up in this test, so one driver tells them apart by template id and
    // counts them itself. It types a new value before cancelling, so that there is a change to
    // discard.
    TDialogDriverScope driver([this](TDialog& d) {
        ++shown;
        TDialogTester t(d);
        if (d.GetTemplateId() == AccidentDlg::kResourceId) {
            t.Type(AccidentDlg::kOffsetId, "3");
        } else {
            t.Type(ChannelPressureDlg::kPressureId, "0x10");
        }
        t.Press(IDCANCEL);
    });
    EXPECT_FALSE(zt::dlg::EditAccidental(world.context, note));
    EXPECT_FALSE(zt::dlg::EditChannelPressure(world.context, event));
    // From here both launchers must return false without opening a dialog, so shown stays at the 2
    // from the cancelled ones.
    world.context.SetPlayBusy(true);
    EXPECT_FALSE(zt::dlg::EditAccidental(world.context, note));
    EXPECT_FALSE(zt::dlg::EditChannelPressure(world.context, event));
    EXPECT_EQ(shown, 2) << "no dialog while playing";
    EXPECT_EQ(note->GetAccidentalOffset(), 25);
    EXPECT_EQ(event->GetData(), EventImpl::Data{0x40});
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
}

TEST_F(AccidentalPressureTest, ChannelPressureMovesRetracksAndSetsThePressureInOneOperation) {
    auto bass = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Bass", 4, 0,
                          "Bass", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    // Added after the world's own track, so Bass is index 1 in the dialog's list.
    world.song->GetTrackList()->AddTrack(bass);
    auto event = ListedPressure(480, 0x40);
    zt::test::MessageBoxRecorder boxes;
    const std::string beat = zt::dlg::BeatText(*world.song, 480);
    auto person = Person(ChannelPressureDlg::kResourceId, [&](TDialog& d, TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Channel Pressure");
        EXPECT_EQ(t.Text(ChannelPressureDlg::kBeatId), beat);
        EXPECT_EQ(t.Text(ChannelPressureDlg::kPressureId), "0x40") << "hexadecimal by default";
        EXPECT_EQ(t.Items(ChannelPressureDlg::kTrackId), (std::vector<std::string>{"Piano", "Bass"}));
        EXPECT_EQ(t.SelIndex(ChannelPressureDlg::kTrackId), 0);
        t.Type(ChannelPressureDlg::kPressureId, "0x80");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded()) << "0x80 is a status byte";
        // The pressure is now valid without its 0x prefix, so the second refusal comes from the
        // beat text alone.
        t.Type(ChannelPressureDlg::kPressureId, "7f");
        t.Type(ChannelPressureDlg::kBeatId, "two");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        t.Type(ChannelPressureDlg::kBeatId, "2:1:0");
        t.Select(ChannelPressureDlg::kTrackId, 1);
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    event->Activate(0, 0, 0);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "Pressure must be between values 0x00 and 0x7F.");
    EXPECT_EQ(event->GetData(), (EventImpl::Data{0x7F, 0x00})) << "two data bytes, as every channel event";
    EXPECT_EQ(event->GetTick(), *zt::dlg::TickOfBeatText(*world.song, "2:1:0"));
    EXPECT_EQ(event->GetTrack(), bass);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Channel Pressure");
    // One undo must restore the data, tick and track together.
    world.song->Undo();
    EXPECT_EQ(event->GetData(), EventImpl::Data{0x40});
    EXPECT_EQ(event->GetTick(), 480);
    EXPECT_EQ(event->GetTrack(), world.track);

    // This driver cancels where the earlier one pressed OK, which gives the result below: handled
    // is true because the kind has a dialog, accepted is false because it was cancelled.
    TDialogDriverScope cancel([](TDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), ChannelPressureDlg::kResourceId);
        TDialogTester(d).Press(IDCANCEL);
    });
    const auto byType = zt::dlg::EditObjectByType(world.context, event);
    EXPECT_TRUE(byType.handled) << "the kind has this dialog";
    EXPECT_FALSE(byType.accepted);
}

TEST(ParseMidiByte, ReadsTheBaseShownAndRefusesWhatIsNoDataByte) {
    struct Case {
        const char* text;
        bool hex;
        // Empty means the text is refused.
        std::optional<int> value;
    };
    // The flag sets the base only for digits without a prefix: "40" is 64 in hex, while "0x40" is
    // 64 even without the flag. Without it a leading zero means octal, so "010" is 8. Spaces
    // around the number are allowed, but other trailing text is not, and 127 is the highest value
    // taken.
    const Case cases[] = {
        {"64", false, 64},   {"0x40", false, 64}, {"010", false, 8},      {"40", true, 64},
        {"0x7F", true, 127}, {"127", false, 127}, {"128", false, {}},     {"0x80", true, {}},
        {"-1", false, {}},   {"", false, {}},     {"12 bars", false, {}}, {" 5 ", false, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zt::dlg::ParseMidiByte(c.text, c.hex), c.value) << c.text << (c.hex ? " hex" : "");
    }
}

}  // namespace accidentalpressure_test
