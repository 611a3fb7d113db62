// The edit dialogs of tempo marks, time signatures and key signatures, driven as a person
// would from their launchers on real objects in a song.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/undo.h"
#include "dlg/keysigdlg.h"
#include "dlg/notationeditor.h"
#include "dlg/tempodlg.h"
#include "dlg/timesigdlg.h"
#include "notation/keysig.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "song/globallist.h"
#include "support/dialog_person.h"
#include "support/list_objects.h"
#include "support/message_boxes.h"
#include "support/notation_world.h"
#include "support/note_world.h"
#include "support/song_state.h"
#include "support/written_notes.h"

namespace zt::test {
namespace {

using zt::dlg::KeySigDlg;
using zt::dlg::TempoDlg;
using zt::dlg::TimeSigDlg;

// Base for the dialog tests here. The constructor puts one 4/4 signature at tick 0, so a typed
// position such as 2:3:10 turns into ticks by fixed sums, and the helpers below create objects,
// list them and script the dialog.
class NotationDialogsTest : public ::testing::Test {
protected:
    NotationDialogsTest() {
        // The context gets the address of a member, so the editor has to live as long as the tests
        // use the context. Both members are already built when the constructor body runs.
        world.context.SetNotationEditor(&editor);
        // 4/4 at crotchet 240: bars of 960 ticks, beats of 240.
        auto fourFour = CreateTimeSig(world.Services(), 0, 4, 4, false);
        fourFour->AddToSongList(0);
        // Several tests expect an undo count of 0 or an exact list of page calls, so the setup
        // must not show up in either.
        world.Forget();
    }
    // Puts an object in the song as a starting state and hands back the same pointer, so a test
    // can write creation and listing in one expression and then count only what its own edit does.
    template <typename T>
    std::shared_ptr<T> Listed(std::shared_ptr<T> object) {
        object->AddToSongList(0);
        world.Forget();
        return object;
    }
    std::shared_ptr<Tempo> MakeTempo(int tick, int value) {
        // The cast narrows to 16 bits, so a value outside 0 to 65535 would wrap without a warning.
        // The tests pass 60 and 100.
        return CreateTempo(world.Services(), tick, static_cast<std::uint16_t>(value));
    }
    std::shared_ptr<TimeSig> MakeTimeSig(int tick, int numerator, int denominator) {
        return CreateTimeSig(world.Services(), tick, numerator, denominator, false);
    }
    // Only builds the driver. It acts once a TDialogDriverScope holds it, so the scope must be
    // created before the call that opens the dialog. Each dialog it handles is counted in the
    // fixture's counter.
    owl::TDialogDriver Person(int resourceId, std::function<void(owl::TDialogTester&)> actions) {
        return ActOnDialog(shown, resourceId, std::move(actions));
    }

    // Must stay declared before the editor, whose initializer reads the context inside it; members
    // are built in declaration order.
    NotationWorld world;
    zt::dlg::NotationEditor editor{world.context};
    // Dialogs opened so far in the test. Since the checks inside a driver run only if a dialog
    // appears, tests compare this with the expected number to prove that they ran, or that nothing
    // opened.
    int shown = 0;
};

TEST_F(NotationDialogsTest, EditTempoShowsTheBeatAndTempoAndMovesTheMark) {
    auto tempo = Listed(MakeTempo(480, 100));
    owl::TDialogDriverScope driver(Person(TempoDlg::kResourceId, [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Edit Tempo");
        // Tick 480 is two beats of 240 past the start of bar 1, which is beat 3 with no ticks left
        // over. Bars and beats count from 1, ticks from 0.
        EXPECT_EQ(t.Text(TempoDlg::kBeatId), "1:3:0");
        EXPECT_EQ(t.Text(TempoDlg::kTempoId), "100");
        EXPECT_EQ(t.Type(TempoDlg::kTempoId, "9x6"), "96") << "digits only";
        t.Type(TempoDlg::kBeatId, "2:3:10");
        EXPECT_TRUE(t.SaveImage("dialog_edit_tempo.png"));
        t.Press(IDOK);
    }));
    tempo->Activate(0, 0, 120);
    EXPECT_EQ(shown, 1);
    // Bar 2 starts at 960, beat 3 adds two beats of 240 and the last part adds 10, giving 1450.
    EXPECT_EQ(tempo->GetTick(), 960 + 2 * 240 + 10);
    EXPECT_EQ(tempo->GetTempo(), 96);
    EXPECT_TRUE(tempo->IsInSongList());
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Tempo");
    ASSERT_FALSE(world.model.notifier.actions.empty());
    // The notice must carry the very object that was edited, so the edit changes the mark in place
    // and does not swap in a new one.
    EXPECT_EQ(world.model.notifier.actions.back().object, tempo);
    // A single undo has to restore both tick and tempo, so the dialog must write the two fields
    // within one undo step.
    world.model.song->Undo();
    EXPECT_EQ(tempo->GetTick(), 480);
    EXPECT_EQ(tempo->GetTempo(), 100);
}

TEST_F(NotationDialogsTest, EditTempoGoesToTheStartOfTheBarTyped) {
    auto tempo = Listed(MakeTempo(480, 100));
    owl::TDialogDriverScope driver(Person(TempoDlg::kResourceId, [](owl::TDialogTester& t) {
        // A bar number alone means beat 1, tick 0 of that bar: bar 3 starts after two bars of 960,
        // at 1920.
        t.Type(TempoDlg::kBeatId, "3");
        t.Press(IDOK);
    }));
    EXPECT_TRUE(zt::dlg::EditTempo(world.context, tempo));
    EXPECT_EQ(tempo->GetTick(), 1920);
}

TEST_F(NotationDialogsTest, ABeatThatIsNotNumbersKeepsTheTempoDialogOpen) {
    auto tempo = Listed(MakeTempo(480, 100));
    MessageBoxRecorder boxes;
    owl::TDialogDriverScope driver(Person(TempoDlg::kResourceId, [&boxes](owl::TDialogTester& t) {
        t.Type(TempoDlg::kBeatId, "two:1");
        t.Press(IDOK);
        // These checks run while the dialog is still open. OK has been refused with one message
        // and the focus is back on the bad field, so the script must press Cancel itself or the
        // modal call would not return.
        EXPECT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(t.FocusedId(), TempoDlg::kBeatId);
        t.Press(IDCANCEL);
    }));
    EXPECT_FALSE(zt::dlg::EditTempo(world.context, tempo));
    // Counted again after the dialog has closed, to show that Cancel brought up no second message
    // about the unreadable beat.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Zentavo");
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
}

TEST_F(NotationDialogsTest, CancelOrPlayingLeavesTheObjectsAndTheHistoryAlone) {
    auto tempo = Listed(MakeTempo(480, 100));
    auto timeSig = Listed(MakeTimeSig(1920, 3, 4));
    owl::TDialogDriverScope driver([this](owl::TDialog& dialog) {
        ++shown;
        owl::TDialogTester t(dialog);
        // One driver serves both dialogs, so the template id decides which field exists to type
        // in. The 5 differs from the tempo of 100 and the numerator of 3, so a value that slipped
        // through Cancel would show in the checks below.
        t.Type(dialog.GetTemplateId() == TempoDlg::kResourceId ? TempoDlg::kTempoId : TimeSigDlg::kNumeratorId, "5");
        t.Press(IDCANCEL);
    });
    EXPECT_FALSE(zt::dlg::EditTempo(world.context, tempo));
    EXPECT_FALSE(zt::dlg::EditTimeSig(world.context, timeSig));
    EXPECT_EQ(shown, 2);
    // The same two calls are repeated with the driver still in place. The counter staying at 2
    // shows that the refusal comes before any dialog is built.
    world.context.SetPlayBusy(true);
    EXPECT_FALSE(zt::dlg::EditTempo(world.context, tempo));
    EXPECT_FALSE(zt::dlg::EditTimeSig(world.context, timeSig));
    EXPECT_EQ(shown, 2) << "no dialog while playing";
    EXPECT_EQ(tempo->GetTempo(), 100);
    EXPECT_EQ(timeSig->GetNumerator(), 3);
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
}

TEST_F(NotationDialogsTest, CancellingTheDialogWhileAddingStillAddsTheDefaultTempo) {
    owl::TDialogDriverScope driver(Person(TempoDlg::kResourceId, [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Text(TempoDlg::kTempoId), "120");
        t.Press(IDCANCEL);
    }));
    // The object is made with tempo 60 at tick 0, yet the dialog offers 120 and the mark lands on
    // 1200. Neither value of the passed object survives: the position comes from the call and the
    // tempo from the default.
    MakeTempo(0, 60)->Incorporate(0, nullptr, nullptr, 1200, 35);
    EXPECT_EQ(shown, 1);
    std::shared_ptr<Tempo> added;
    // The test looks in the song's global list for the mark, because what was added need not be
    // the object that Incorporate was called on.
    for (const auto& [key, object] : *world.model.song->GetGlobalList()) {
        if (auto tempo = std::dynamic_pointer_cast<Tempo>(object)) added = tempo;
    }
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetTick(), 1200);
    EXPECT_EQ(added->GetTempo(), 120);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Tempo");
}

// One row of the table below: the two texts typed, then the numbers the signature must hold after
// OK.
struct TimeSigCase {
    const char* numerator;
    const char* denominator;
    int storedNumerator;
    int storedDenominator;
};

class TimeSigDialogTest : public NotationDialogsTest, public ::testing::WithParamInterface<TimeSigCase> {};

TEST_P(TimeSigDialogTest, ValuesAreKeptWithinOneToThirtyTwo) {
    const auto& c = GetParam();
    auto timeSig = Listed(MakeTimeSig(960, 3, 4));
    owl::TDialogDriverScope driver(Person(TimeSigDlg::kResourceId, [&c](owl::TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Time Signature");
        EXPECT_EQ(t.Text(TimeSigDlg::kNumeratorId), "3");
        EXPECT_EQ(t.Text(TimeSigDlg::kDenominatorId), "4");
        t.Type(TimeSigDlg::kNumeratorId, c.numerator);
        t.Type(TimeSigDlg::kDenominatorId, c.denominator);
        t.Press(IDOK);
    }));
    timeSig->Activate(0, 0, 60);
    EXPECT_EQ(timeSig->GetNumerator(), c.storedNumerator);
    EXPECT_EQ(timeSig->GetDenominator(), c.storedDenominator);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Time Signature") << "also with the values unchanged";
    EXPECT_EQ(world.context.GetEditMode(), 0);
    // ElementsAre demands exactly one rebuild, so the edit may not redraw twice, and the row with
    // unchanged values must still redraw once.
    EXPECT_THAT(world.page.calls, ::testing::ElementsAre("RebuildPage"));
}

// The rows cover a plain change, a numerator below the range (0 becomes 1), both values above it
// (33 and 99 become 32), and a retyped 3/4 that changes nothing.
INSTANTIATE_TEST_SUITE_P(Values, TimeSigDialogTest,
                         ::testing::Values(TimeSigCase{"6", "8", 6, 8}, TimeSigCase{"0", "4", 1, 4},
                                           TimeSigCase{"33", "99", 32, 32}, TimeSigCase{"3", "4", 3, 4}));

TEST_F(NotationDialogsTest, AZeroTimeSignatureIsAddedWithTheValuesTyped) {
    owl::TDialogDriverScope driver(Person(TimeSigDlg::kResourceId, [](owl::TDialogTester& t) {
        t.Type(TimeSigDlg::kNumeratorId, "5");
        t.Type(TimeSigDlg::kDenominatorId, "4");
        EXPECT_TRUE(t.SaveImage("dialog_time_signature.png"));
        t.Press(IDOK);
    }));
    // A signature of 0/0 stands for one whose values are still to be asked for, so adding it opens
    // the dialog. It lands on the 1920 given here, not on its own tick 0.
    MakeTimeSig(0, 0, 0)->Incorporate(0, nullptr, nullptr, 1920, -1);
    std::shared_ptr<TimeSig> added;
    for (const auto& [key, object] : *world.model.song->GetGlobalList()) {
        // The tick has to be part of the condition, since the fixture's 4/4 at tick 0 is a time
        // signature in the same list.
        if (auto timeSig = std::dynamic_pointer_cast<TimeSig>(object); timeSig && timeSig->GetTick() == 1920) {
            added = timeSig;
        }
    }
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetNumerator(), 5);
    EXPECT_EQ(added->GetDenominator(), 4);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Time Signature");
}

class KeySigDialogTest : public NotationDialogsTest {
protected:
    std::shared_ptr<KeySig> MakeKeySig(const std::shared_ptr<Stave>& stave, int key, int minor) {
        // The minor flag is the second field of the record, read back later as companion. The
        // final 15 is the play start offset, which the dialog shows and edits.
        return CreateKeySig(world.Services(), stave, 0, KeyRecord{key, minor, 0}, 15);
    }

    // Base members are built first, so the world is ready for these initializers. The order
    // matters: the dialog lists Treble as item 0 and Bass as item 1.
    std::shared_ptr<Stave> treble = world.ListedStave("Treble", {}, 0);
    std::shared_ptr<Stave> bass = world.ListedStave("Bass", {.staveType = 1}, 1);
};

TEST_F(KeySigDialogTest, ShowsTheKeysCMajorFirstWithTheKeySelected) {
    auto keySig = Listed(MakeKeySig(bass, -3, 1));
    owl::TDialogDriverScope driver(Person(KeySigDlg::kResourceId, [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Edit Key Signature");
        const auto keys = t.Items(KeySigDlg::kKeyId);
        ASSERT_EQ(keys.size(), 15u);
        EXPECT_EQ(keys[0], "C Major/A Minor");
        EXPECT_EQ(keys[7], "C# Major/A# Minor");
        EXPECT_EQ(keys[8], "F Major/D Minor");
        EXPECT_EQ(keys[14], "C flat Major/A flat Minor");
        // Items 0 to 7 hold no sharps up to seven, and items 8 to 14 hold one flat up to seven.
        // Key -3 is therefore item 7 + 3 = 10, E flat major.
        EXPECT_EQ(t.Text(KeySigDlg::kKeyId), "E flat Major/C Minor");
        EXPECT_THAT(t.Items(KeySigDlg::kStaveId), ::testing::ElementsAre("Treble", "Bass"));
        EXPECT_EQ(t.Text(KeySigDlg::kStaveId), "Bass");
        EXPECT_EQ(t.Text(KeySigDlg::kPlayStartOffsetId), "15");
        EXPECT_TRUE(t.SaveImage("dialog_edit_key_signature.png"));
        t.Press(IDCANCEL);
    }));
    EXPECT_FALSE(zt::dlg::EditKeySig(world.context, keySig));
    EXPECT_EQ(shown, 1);
}

TEST_F(KeySigDialogTest, OkSetsKeyStaveAndOffsetAndKeepsTheMode) {
    auto keySig = Listed(MakeKeySig(bass, 0, 1));
    owl::TDialogDriverScope driver(Person(KeySigDlg::kResourceId, [](owl::TDialogTester& t) {
        EXPECT_EQ(t.SelIndex(KeySigDlg::kKeyId), 0);
        t.Select(KeySigDlg::kKeyId, 2);  // D major
        t.Select(KeySigDlg::kStaveId, 0);
        t.Type(KeySigDlg::kPlayStartOffsetId, "-30");
        t.Press(IDOK);
    }));
    EXPECT_TRUE(zt::dlg::EditKeySig(world.context, keySig));
    EXPECT_EQ(keySig->GetKeyNumber(), 2);
    // Each item names a major key and its relative minor together, so the choice cannot tell the
    // mode. The dialog must carry over the 1 the signature already had.
    EXPECT_EQ(keySig->GetKeyRecord().companion, 1);
    EXPECT_EQ(keySig->GetStave(), treble);
    EXPECT_EQ(keySig->GetPlayStartOffset(), -30);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Key Signature");
    EXPECT_THAT(world.page.calls, ::testing::ElementsAre("RebuildPage"));
    world.model.song->Undo();
    EXPECT_EQ(keySig->GetKeyNumber(), 0);
    EXPECT_EQ(keySig->GetStave(), bass);
    EXPECT_EQ(keySig->GetPlayStartOffset(), 15) << "undo takes back every field the dialog edits";
}

TEST_F(KeySigDialogTest, ATypedKeyThatIsNoKeyNameGivesCMajor) {
    auto keySig = Listed(MakeKeySig(bass, 4, 0));
    owl::TDialogDriverScope driver(Person(KeySigDlg::kResourceId, [](owl::TDialogTester& t) {
        t.Type(KeySigDlg::kKeyId, "H Major");
        t.Press(IDOK);
    }));
    EXPECT_TRUE(zt::dlg::EditKeySig(world.context, keySig));
    // The key was 4 before, so 0 shows that an unknown name falls back to the first item and does
    // not keep the old key.
    EXPECT_EQ(keySig->GetKeyNumber(), 0);
    EXPECT_EQ(shown, 1);
}

// The command itself opens while the song plays; only a double click on the page waits.
TEST_F(KeySigDialogTest, TheCommandOpensWhileTheSongPlaysButADoubleClickDoesNot) {
    auto keySig = Listed(MakeKeySig(bass, 4, 0));
    owl::TDialogDriverScope driver(Person(KeySigDlg::kResourceId, [](owl::TDialogTester& t) {
        t.Select(KeySigDlg::kKeyId, 2);  // D major
        t.Press(IDOK);
    }));
    world.context.SetPlayBusy(true);
    // The driver is already in place here, so a dialog opened by the double click would have been
    // counted and would have changed the key to 2.
    keySig->Activate(0, 0, 60);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(keySig->GetKeyNumber(), 4);
    EXPECT_TRUE(zt::dlg::EditKeySig(world.context, keySig));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(keySig->GetKeyNumber(), 2);
}

// A time signature added, changed or moved under notes written within their 4/4 bars writes
// those that now cross a new bar line tied over it, in the change's one undo step; a note
// written across a bar line before stays as it was.
TEST(TimeSigBarLines, NotesCarriedOverANewBarLineAreTiedOverIt) {
    struct Case {
        const char* name;
        std::function<void(NoteWorld&, const std::shared_ptr<TimeSig>& threeFour, int& shown)> change;
        std::vector<Written> after;
    };
    const Case cases[] = {
        {"3/4 added at the start from the palette",
         [](NoteWorld& w, const auto&, int&) {
             // With 3/4 from tick 0 the bar lines fall at 720 and 1440. The note from 480 to 960
             // splits at 720 into 240 and 240, while the one from 1440 to 1920 now just fills a
             // bar.
             CreateTimeSig(w.Services(), 0, 3, 4, false)->Incorporate(0, nullptr, nullptr, 0, -1);
         },
         {{0, 240, false}, {480, 240, true}, {720, 240, false}, {1440, 480, false}, {1800, 480, false}}},
        {"4/4 made 6/8 in Edit Time Signature",
         [](NoteWorld& w, const auto&, int& shown) {
             const auto fourFour = ObjectsOf<TimeSig>(*w.song->GetGlobalList()).front();
             owl::TDialogDriverScope driver(ActOnDialog(shown, TimeSigDlg::kResourceId, [](owl::TDialogTester& t) {
                 // 6/8 gives six quavers of 120, so bars are 720 ticks as in 3/4, and the expected
                 // notes are the same as in the case above.
                 t.Type(TimeSigDlg::kNumeratorId, "6");
                 t.Type(TimeSigDlg::kDenominatorId, "8");
                 t.Press(IDOK);
             }));
             EXPECT_TRUE(zt::dlg::EditTimeSig(w.context, fourFour));
         },
         {{0, 240, false}, {480, 240, true}, {720, 240, false}, {1440, 480, false}, {1800, 480, false}}},
        {"3/4 dragged from bar 3 to bar 2",
         [](NoteWorld&, const auto& threeFour, int&) {
             threeFour->MoveTo({}, threeFour->GetDisplayObjectType());
             // From 960 the 3/4 bar lines come at 1680 and 2400. The note at 1440 is split at
             // 1680. The note at 480 ends exactly on 960 and so crosses nothing.
             threeFour->DropAt({}, {}, nullptr, 960, -1, threeFour->GetDisplayObjectType());
         },
         {{0, 240, false}, {480, 480, false}, {1440, 240, true}, {1680, 240, false}, {1800, 480, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoteWorld world;
        CreateTimeSig(world.Services(), 0, 4, 4, false)->AddToSongList(0);
        const auto threeFour = CreateTimeSig(world.Services(), 1920, 3, 4, false);
        threeFour->AddToSongList(0);
        // Within bars 1 and 2, and one across the bar line of bars 2 and 3.
        for (const auto& [tick, duration] : {std::pair{0, 240}, {480, 480}, {1440, 480}, {1800, 480}}) {
            world.Listed({.tick = tick, .duration = duration});
        }
        // Closes off the setup. If its edits shared an undo step with the change, the single Undo
        // below would remove more than the change and the dumps would differ.
        world.song->StartNewOperation("Before");
        const std::string before = DumpSongState(*world.song);
        int shown = 0;

        c.change(world, threeFour, shown);
        EXPECT_EQ(WrittenNotes(*world.song), c.after);
        world.song->Undo();
        EXPECT_EQ(DumpSongState(*world.song), before) << "one undo takes the change and the ties away";
    }
}

// Clear of a 3/4 signature from bar 3 of a 4/4 song makes its bars 4/4 again: a note written
// within bar 4 that now crosses the bar line of bars 3 and 4 is tied over it, a note cleared
// along with the signature stays gone, and one undo brings back the song as it was.
TEST(TimeSigBarLines, NotesLeftOverABarLineWhenASignatureIsClearedAreTiedOverIt) {
    NoteWorld world;
    CreateTimeSig(world.Services(), 0, 4, 4, false)->AddToSongList(0);
    const auto threeFour = CreateTimeSig(world.Services(), 1920, 3, 4, false);
    threeFour->AddToSongList(0);
    world.Listed({.tick = 0, .duration = 240});
    // Bar 4 of 3/4 runs from 2640 to 3360, bar 5 from 3360 to 4080.
    world.Listed({.tick = 2640, .duration = 480});
    // Under 4/4 this note, 3600 to 4080, would cross the bar line at 3840. As it is selected and
    // cleared with the signature, the tying step must not write it back.
    world.Selected({.tick = 3600, .duration = 480});
    world.song->GetSelectList()->Add(threeFour, true);
    world.song->StartNewOperation("Before");
    const std::string before = DumpSongState(*world.song);

    world.song->StartNewOperation("Clear");
    DeleteSelectedObjects(*world.song, *world.song->GetSelectList());
    EXPECT_EQ(ObjectsOf<TimeSig>(*world.song->GetGlobalList()).size(), 1U);
    // Without the 3/4, bars of 960 run on from 1920, so the next bar line is 2880. The note from
    // 2640 to 3120 crosses it and becomes 240 tied to 240.
    EXPECT_EQ(WrittenNotes(*world.song), (std::vector<Written>{{0, 240, false}, {2640, 240, true}, {2880, 240, false}}));
    world.song->Undo();
    EXPECT_EQ(DumpSongState(*world.song), before) << "one undo takes the clear and the ties away";
}

}  // namespace
}  // namespace zt::test
