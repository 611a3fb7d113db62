// The dialogs of multi-bar rests, repeat brackets, guitar chords and tuplets, driven as a
// person would from the objects' own adding and editing on real objects in a song.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/undo.h"
#include "dlg/multibarrestdlg.h"
#include "dlg/notationeditor.h"
#include "dlg/regiondlg.h"
#include "dlg/tabdlg.h"
#include "dlg/tupletdlg.h"
#include "dlg/warningdlg.h"
#include "notation/guitartab.h"
#include "notation/guitartabdefinition.h"
#include "notation/multibarrestregion.h"
#include "notation/repeatcontinue.h"
#include "notation/repeatregion.h"
#include "notation/timesig.h"
#include "notes/triplet.h"
#include "platform/dialogs/choosefontdialog.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "song/notelist.h"
#include "support/list_objects.h"
#include "support/message_boxes.h"
#include "support/notation_world.h"
#include "support/note_world.h"

namespace zt::test {
namespace {

using zt::dlg::MultiBarRestDlg;
using zt::dlg::RegionDlg;
using zt::dlg::TabDlg;
using zt::dlg::TupletDlg;

using Person = std::function<void(owl::TDialogTester&)>;

// Answers each dialog by its template with the person's actions, counting what was shown.
struct People {
    // Keyed by template id and looked up afresh for each dialog, so a test can replace an entry
    // between two edits without installing a new driver.
    std::map<int, Person> byTemplate;
    // Template ids in the order the dialogs opened. An id goes in before the lookup, so an
    // unexpected dialog is recorded here too.
    std::vector<int> shown;

    // The returned function holds a pointer to this object rather than a copy of the map. That is
    // why later changes to byTemplate take effect, and why the People must outlive the driver
    // scope that uses it.
    owl::TDialogDriver Driver() {
        return [this](owl::TDialog& dialog) {
            shown.push_back(dialog.GetTemplateId());
            owl::TDialogTester t(dialog);
            const auto person = byTemplate.find(dialog.GetTemplateId());
            // A failed ASSERT returns from the lambda, so the end iterator is not dereferenced,
            // and the dialog then gets no key or click from here.
            ASSERT_NE(person, byTemplate.end()) << "unexpected dialog " << dialog.GetTemplateId();
            person->second(t);
        };
    }
};

// Sets up a song in four-four with two tracks and a stave, plus an editor registered with the
// context, so that calls on the notation objects themselves bring up the dialogs. A test installs
// its driver before such a call.
class RegionDialogsTest : public ::testing::Test {
protected:
    RegionDialogsTest() {
        // The editor's address can be handed over here because members are initialised before the
        // constructor body runs.
        world.context.SetWidth(100);
        world.context.SetNotationEditor(&editor);
        // Four-four fixes the beat texts used below: a beat is 240 ticks and a bar 960, so tick
        // 480 reads as 1:3:0.
        auto fourFour = CreateTimeSig(world.Services(), 0, 4, 4, false);
        fourFour->AddToSongList(0);
        track = world.Listed("Guitar");
        world.Listed("Bass");
        stave = world.ListedStave("Treble");
    }
    // The editor is declared after the world and is therefore destroyed before it. Clearing the
    // pointer here keeps the context from holding the address of an editor that is gone.
    ~RegionDialogsTest() override { world.context.SetNotationEditor(nullptr); }

    // Builds an object that is not yet in the song. Incorporate is what asks the dialog and, if it
    // is accepted, brings an object into the list at the given tick.
    template <typename T>
    std::shared_ptr<T> Prototype(int number) {
        return std::make_shared<T>(world.Services(), track, stave, 0, 0, 0, T::ObjectType, number);
    }
    // Picks objects by type, so asking for the base class RegionImpl counts repeat brackets of
    // either kind together.
    template <typename T>
    std::vector<std::shared_ptr<T>> InList() const {
        return ObjectsOf<T>(*world.model.song->GetNoteList());
    }

    NotationWorld world;
    zt::dlg::NotationEditor editor{world.context};
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
    People people;
};

// The first Incorporate opens the number dialog (4070) and then the warning (4071). The warning's
// box is ticked there, so the second Incorporate opens 4070 alone, which gives the sequence 4070,
// 4071, 4070.
TEST_F(RegionDialogsTest, AMultiBarRestAsksItsNumberThenWarnsOnceTicked) {
    people.byTemplate[MultiBarRestDlg::kResourceId] = [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Multi-bar Rest");
        EXPECT_EQ(t.Text(MultiBarRestDlg::kCountId), "0");
        // Type returns what the edit holds afterwards, not what was typed: the x is dropped and 12
        // remains.
        EXPECT_EQ(t.Type(MultiBarRestDlg::kCountId, "1x2"), "12") << "digits only";
        EXPECT_TRUE(t.SaveImage("dialog_multibar_rest.png"));
        t.Press(IDOK);
    };
    people.byTemplate[ids::kWarningDialog] = [](owl::TDialogTester& t) {
        EXPECT_THAT(t.Text(ids::kWarningText), ::testing::StartsWith("This object will only print"));
        EXPECT_TRUE(t.SaveImage("dialog_multibar_rest_warning.png"));
        t.Click(ids::kWarningDontShowAgain);
        t.Press(IDOK);
    };
    owl::TDialogDriverScope driver(people.Driver());
    auto prototype = Prototype<MultiBarRestRegion>(0);
    prototype->Incorporate(0, stave, track, 960, 20);
    prototype->Incorporate(0, stave, track, 1920, 20);
    EXPECT_THAT(people.shown, ::testing::ElementsAre(4070, 4071, 4070));
    ASSERT_EQ(InList<MultiBarRestRegion>().size(), 2u);
    const auto rest = InList<MultiBarRestRegion>()[0];
    EXPECT_EQ(rest->GetCount(), 12);

    // The driver already installed finds this new entry at the next edit. The dialog must now open
    // with the stored 12 instead of the 0 of a fresh prototype.
    people.byTemplate[MultiBarRestDlg::kResourceId] = [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Text(MultiBarRestDlg::kCountId), "12");
        t.Type(MultiBarRestDlg::kCountId, "7");
        t.Press(IDOK);
    };
    rest->EditPart(0, 0, RegionImpl::kWholeKind);
    EXPECT_EQ(rest->GetCount(), 7);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Multibar rest");
    // A number is typed before Cancel so that a dialog writing its value back regardless would
    // show up as 3 instead of 7.
    people.byTemplate[MultiBarRestDlg::kResourceId] = [](owl::TDialogTester& t) {
        t.Type(MultiBarRestDlg::kCountId, "3");
        t.Press(IDCANCEL);
    };
    rest->EditPart(0, 0, RegionImpl::kWholeKind);
    EXPECT_EQ(rest->GetCount(), 7);
}

// The song file keeps the number in sixteen bits: a larger one came back negative after saving.
TEST_F(RegionDialogsTest, AMultiBarRestsNumberStaysWithinWhatTheSongFileKeeps) {
    // Records the message boxes, so the refusal can be counted and its text compared after the
    // dialog has closed.
    MessageBoxRecorder boxes;
    // Both attempts happen in one dialog. In a signed sixteen-bit field 40000 would read back as
    // 40000 - 65536 = -25536, so the first OK must leave the dialog open; 32767, the largest value
    // that fits, then closes it.
    people.byTemplate[MultiBarRestDlg::kResourceId] = [](owl::TDialogTester& t) {
        t.Type(MultiBarRestDlg::kCountId, "40000");
        t.Press(IDOK);
        EXPECT_FALSE(t.Dialog().IsEnded());
        t.Type(MultiBarRestDlg::kCountId, "32767");
        t.Press(IDOK);
    };
    // The warning can follow an accepted number, and without an entry here the driver's lookup
    // would fail the test.
    people.byTemplate[ids::kWarningDialog] = [](owl::TDialogTester& t) { t.Press(IDOK); };
    owl::TDialogDriverScope driver(people.Driver());
    Prototype<MultiBarRestRegion>(0)->Incorporate(0, stave, track, 960, 20);
    ASSERT_EQ(InList<MultiBarRestRegion>().size(), 1u);
    EXPECT_EQ(InList<MultiBarRestRegion>()[0]->GetCount(), 32767);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Number to show must be between values 0 and 32767.");
}

// The radio button ids run on from kNoneId, so the id minus kNoneId is the bracket's number:
// kNoneId itself stands for 0 and kNoneId + 2 for a second ending.
TEST_F(RegionDialogsTest, ARepeatBracketsDialogChoosesItsEndingByRadioButton) {
    people.byTemplate[RegionDlg::kResourceId] = [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Repeat Region");
        // The open bracket is a later ending's: it offers 2.
        EXPECT_EQ(t.Check(RegionDlg::kNoneId + 2), BF_CHECKED) << "2 to begin with";
        EXPECT_EQ(t.Check(RegionDlg::kNoneId + 1), BF_UNCHECKED);
        t.Click(RegionDlg::kNoneId + 2);
        EXPECT_TRUE(t.SaveImage("dialog_repeat_region.png"));
        t.Press(IDOK);
    };
    owl::TDialogDriverScope driver(people.Driver());
    // The prototype carries number 0, yet the dialog opens at 2. The offer therefore comes from
    // the kind of bracket and not from the number passed in.
    Prototype<RepeatContinue>(0)->Incorporate(0, stave, track, 960, 20);
    ASSERT_EQ(InList<RepeatContinue>().size(), 1u);
    const auto bracket = InList<RepeatContinue>()[0];
    EXPECT_EQ(bracket->GetNumber(), 2);

    people.byTemplate[RegionDlg::kResourceId] = [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Check(RegionDlg::kNoneId + 2), BF_CHECKED);
        t.Click(RegionDlg::kNoneId);
        t.Press(IDOK);
    };
    bracket->EditPart(0, 0, RegionImpl::kStartKind);
    EXPECT_EQ(bracket->GetNumber(), 0);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Repeat Region");

    // Cancel while adding must leave the list as it was. The one region still counted is the
    // RepeatContinue added earlier in this test.
    people.byTemplate[RegionDlg::kResourceId] = [](owl::TDialogTester& t) { t.Press(IDCANCEL); };
    Prototype<RepeatRegion>(0)->Incorporate(0, stave, track, 0, 20);
    EXPECT_EQ(InList<RegionImpl>().size(), 1u) << "cancel adds nothing";
}

// One edit changes the chord, track, beat, position and title together, while the font belongs to
// the context and is shared by the chords. Undo therefore has to restore the first group and leave
// the font alone.
TEST_F(RegionDialogsTest, EditGuitarTabAppliesItsValuesAndTheFontForEveryChord) {
    // Given out of alphabetical order on purpose: the dialog lists Am, C, G, which puts the tab's
    // own chord C at index 1.
    world.context.GetSupportLists().guitarTabDefinitions = {std::make_shared<GuitarTabDefinition>("G", "G", "", ""),
                                                            std::make_shared<GuitarTabDefinition>("Am", "Am", "", ""),
                                                            std::make_shared<GuitarTabDefinition>("C", "C", "", "")};
    LOGFONTA font{};
    font.lfHeight = -8;
    // The structure was zeroed above and the copy stops one character short of the array, so the
    // face name stays terminated whatever its length.
    std::strncpy(font.lfFaceName, GuitarTab::kFontFace, LF_FACESIZE - 1);
    world.context.SetGuitarTabFont(font);
    auto tab = CreateGuitarTab(world.Services(), track, stave, 480, 40, "C", true, true);
    tab->AddToSongList(0);
    world.Forget();

    // Answers the font chooser that the click on kFontId opens inside the tab dialog. It needs a
    // driver scope of its own, and the new height must be written into data before IDOK is
    // returned.
    owl::TChooseFontDriverScope fonts([](owl::TChooseFontData& data) {
        EXPECT_EQ(data.logFont.lfHeight, -8) << "starts from the guitar tab font";
        EXPECT_TRUE(data.heightInPoints);
        data.logFont.lfHeight = -12;
        return IDOK;
    });
    people.byTemplate[TabDlg::kResourceId] = [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Edit Guitar Tab");
        EXPECT_THAT(t.Items(TabDlg::kChordId), ::testing::ElementsAre("Am", "C", "G"));
        EXPECT_EQ(t.SelIndex(TabDlg::kChordId), 1);
        // Compares the selected entry by its text, because the track list is sorted and its
        // indices do not follow the order in which the tracks were added.
        EXPECT_EQ(t.Items(TabDlg::kTrackId)[static_cast<std::size_t>(t.SelIndex(TabDlg::kTrackId))], "Guitar");
        EXPECT_EQ(t.Text(TabDlg::kBeatId), "1:3:0");
        // The shown position is the step minus 35: 40 gives 5. The -2 typed below goes back the
        // same way to 33, the tone checked after the edit.
        EXPECT_EQ(t.Text(TabDlg::kPositionId), "5") << "step 40 is five above the reference line";
        EXPECT_EQ(t.Check(TabDlg::kShowNameId), BF_CHECKED);
        EXPECT_TRUE(t.SaveImage("dialog_guitar_tab.png"));
        t.Select(TabDlg::kChordId, 0);
        t.Select(TabDlg::kTrackId, 0);  // "Bass", sorted first
        // The second bar starts one four-four bar in, so this text must come back as tick 960.
        t.Type(TabDlg::kBeatId, "2:1:0");
        t.Type(TabDlg::kPositionId, "-2");
        t.Click(TabDlg::kShowNameId);
        t.Click(TabDlg::kFontId);
        t.Press(IDOK);
    };
    owl::TDialogDriverScope driver(people.Driver());
    tab->EditPart(0, 0, GuitarTab::kDiagramKind);
    EXPECT_EQ(tab->GetName(), "Am");
    EXPECT_EQ(tab->GetTick(), 960);
    EXPECT_EQ(tab->GetTone(), 33);
    EXPECT_EQ(tab->GetTrack()->GetName(), "Bass");
    EXPECT_FALSE(tab->IsShowName());
    EXPECT_TRUE(tab->IsShowMatrix());
    EXPECT_EQ(world.context.GetGuitarTabFont().lfHeight, -12);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Tab");
    EXPECT_THAT(world.page.calls, ::testing::Contains("RebuildPage"));

    // A single Undo takes back the whole edit, including the move to the other track.
    world.model.song->Undo();
    EXPECT_TRUE(tab->IsShowName()) << "undo brings the title back";
    EXPECT_EQ(tab->GetName(), "C");
    EXPECT_EQ(tab->GetTrack(), track);
    EXPECT_EQ(world.context.GetGuitarTabFont().lfHeight, -12) << "the font change is not undone";

    // With playback busy the same call must return without opening the dialog, so the count stays
    // at the one dialog from the edit above.
    world.context.SetPlayBusy(true);
    tab->EditPart(0, 0, GuitarTab::kDiagramKind);
    EXPECT_EQ(people.shown.size(), 1u) << "no dialog while playing";
}

// A position far off the stave would put the chord off the page, where it cannot be clicked.
TEST_F(RegionDialogsTest, AnUnreadableBeatOrAFarPositionKeepsTheGuitarTabDialogOpen) {
    world.context.GetSupportLists().guitarTabDefinitions = {std::make_shared<GuitarTabDefinition>("C", "C", "", "")};
    auto tab = CreateGuitarTab(world.Services(), track, stave, 480, 40, "C", true, true);
    tab->AddToSongList(0);
    world.Forget();
    MessageBoxRecorder boxes;
    int focused = 0;
    // The first OK fails on the beat although the position is valid, the second on the position
    // once the beat is mended. Focus is read between the two, before further typing can move it,
    // and Cancel is needed because neither OK closed the dialog.
    people.byTemplate[TabDlg::kResourceId] = [&](owl::TDialogTester& t) {
        t.Type(TabDlg::kBeatId, "two:1");
        t.Type(TabDlg::kPositionId, "3");
        t.Press(IDOK);
        focused = t.FocusedId();
        t.Type(TabDlg::kBeatId, "1:3:0");
        t.Type(TabDlg::kPositionId, "1000");
        t.Press(IDOK);
        t.Press(IDCANCEL);
    };
    owl::TDialogDriverScope driver(people.Driver());
    tab->EditPart(0, 0, GuitarTab::kDiagramKind);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Shown()[1].text, "Position must be between values -100 and 100.");
    EXPECT_EQ(focused, TabDlg::kBeatId);
    // The valid values typed along the way, such as position 3, must not have reached the tab, and
    // the refusals must leave no undo step.
    EXPECT_EQ(tab->GetTick(), 480);
    EXPECT_EQ(tab->GetTone(), 40);
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
}

// The tuplet starts without a span of its own, and the dialog shows 2 as derived for three notes.
// Pressing OK stores the typed span as an explicit value, which a later opening shows again and
// Undo removes.
TEST(TupletDialog, OpensWithTheDerivedSpanAndMakesItExplicit) {
    NoteWorld world;
    auto first = world.Listed({.tick = 0, .duration = 160});
    auto last = world.Listed({.tick = 320, .duration = 160});
    auto tuplet = CreateTriplet(world.Services(), world.track, world.stave, first, last, 0, 15, 15, 20);
    tuplet->AddToSongList(0);
    world.Forget();
    zt::dlg::NotationEditor editor(world.context);
    People people;
    people.byTemplate[TupletDlg::kResourceId] = [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Tuplet");
        EXPECT_EQ(t.Text(TupletDlg::kNotesId), "3");
        EXPECT_EQ(t.Text(TupletDlg::kSpanId), "2");
        EXPECT_EQ(t.Type(TupletDlg::kNotesId, "5a"), "5");
        EXPECT_TRUE(t.SaveImage("dialog_tuplet.png"));
        t.Type(TupletDlg::kSpanId, "4");
        t.Press(IDOK);
    };
    owl::TDialogDriverScope driver(people.Driver());
    // The two flags differ in meaning: handled says a dialog took care of this type of object,
    // accepted says it was closed with OK.
    const auto result = editor.EditObjectByType(tuplet);
    EXPECT_TRUE(result.handled);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(tuplet->GetCount(), 5);
    EXPECT_EQ(tuplet->GetSpan(), 4);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Tripletise Selected Notes");

    // No number, none, or one past any tuplet keeps the dialog open and says why.
    zt::test::MessageBoxRecorder boxes;
    // Four bad pairs are tried in one dialog: an empty span, zero notes, a zero span and a count
    // too large for an int. Each gives one message box, hence the four expected below.
    people.byTemplate[TupletDlg::kResourceId] = [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Text(TupletDlg::kSpanId), "4") << "the explicit span";
        for (const auto& [notes, span] :
             {std::pair{"5", ""}, std::pair{"0", "4"}, std::pair{"5", "0"}, std::pair{"99999999999", "4"}}) {
            t.Type(TupletDlg::kNotesId, notes);
            t.Type(TupletDlg::kSpanId, span);
            t.Press(IDOK);
            EXPECT_FALSE(t.Dialog().IsEnded()) << notes << " " << span;
        }
        t.Press(IDCANCEL);
    };
    EXPECT_FALSE(editor.EditObjectByType(tuplet).accepted);
    EXPECT_EQ(tuplet->GetCount(), 5);
    EXPECT_EQ(tuplet->GetSpan(), 4);
    ASSERT_EQ(boxes.Count(), 4u);
    EXPECT_EQ(boxes.Shown()[0].text, "value must be in range 1 to 999");

    // One Undo is enough to reach the accepted edit, since the refused and cancelled attempts
    // recorded nothing after it.
    world.song->Undo();
    EXPECT_EQ(tuplet->GetCount(), 3);
    EXPECT_FALSE(tuplet->GetSpan().has_value()) << "the undone edit leaves no span behind";
}

TEST(TupletDialog, CancelLeavesTheTupletAndTheHistoryAlone) {
    NoteWorld world;
    auto first = world.Listed({.tick = 0, .duration = 160});
    auto last = world.Listed({.tick = 320, .duration = 160});
    auto tuplet = CreateTriplet(world.Services(), world.track, world.stave, first, last, 0, 15, 15, 20);
    world.Forget();
    People people;
    people.byTemplate[TupletDlg::kResourceId] = [](owl::TDialogTester& t) {
        t.Type(TupletDlg::kNotesId, "7");
        t.Press(IDCANCEL);
    };
    owl::TDialogDriverScope driver(people.Driver());
    // Goes through the free function with just a context, without a NotationEditor. A cancelled
    // dialog still counts as handled, so a caller must look at accepted to learn whether anything
    // changed.
    const auto result = zt::dlg::EditObjectByType(world.context, tuplet);
    EXPECT_TRUE(result.handled);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(tuplet->GetCount(), 3);
    EXPECT_FALSE(tuplet->GetSpan().has_value());
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
}

}  // namespace
}  // namespace zt::test
