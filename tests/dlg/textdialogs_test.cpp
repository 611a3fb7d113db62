// The Edit Lyric, Edit Text and ornament dialogs, driven as a person would from their
// launchers on lyrics, texts, ornaments, rests and symbols in a song.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/undo.h"
#include "dlg/lyricdlg.h"
#include "dlg/notationeditor.h"
#include "dlg/ornamentdlg.h"
#include "dlg/textdlg.h"
#include "notation/lyric.h"
#include "notation/ornament.h"
#include "notation/symbol.h"
#include "notation/text.h"
#include "platform/dialogs/choosefontdialog.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "song/notelist.h"
#include "support/dialog_person.h"
#include "support/message_boxes.h"
#include "support/notation_world.h"

namespace zt::test {
namespace {

using zt::dlg::LyricDlg;
using zt::dlg::OrnamentDlg;
using zt::dlg::TextDlg;

// Works the lyric, text and ornament dialogs on objects placed in a song with two tracks and two
// staves, and checks the values shown, the values applied, the refusals and the undo text. The
// Make helpers create an object and add it to the song; a driver is then put in scope, and
// Activate or an Edit function opens the dialog and runs the scripted actions before it returns.
// Lengths are typed in millimetres and stored in whole units, so many expected numbers are the
// typed value times the units factor.
LOGFONTA Face(const char* face) {
    LOGFONTA font;
    font.lfHeight = -12;
    SetFaceName(font, face);
    return font;
}

class TextDialogsTest : public ::testing::Test {
protected:
    // At 50 units to the millimetre an offset of 5 units shows as 0.1 and a typed 2.5 is stored as
    // 125. The order of the Listed calls matters too: tests pick Violin and Bass by list index 1.
    TextDialogsTest() {
        world.context.SetNotationEditor(&editor);
        world.context.SetUnitsFactor(50.0);
        piano = world.Listed("Piano");
        violin = world.Listed("Violin");
        treble = world.ListedStave("Treble");
        bass = world.ListedStave("Bass");
    }
    // The offset is given in stored units, not millimetres. Forget follows the insertion, so that
    // the undo store then tells only of the edit under test.
    std::shared_ptr<Lyric> MakeLyric(int tick, int tone, int offset, const std::string& text = "la") {
        auto lyric = CreateLyric(world.Services(), piano, treble, tick, tone, offset, text, SharedFont(Face("Arial")),
                                 zt::text::kAlignLeft);
        lyric->AddToSongList(0);
        world.Forget();
        return lyric;
    }
    // A positive placement is a page number, while AllPages, OddPages and EvenPages stand for
    // classes of pages. The position of 500 and 1000 units shows as 10 and 20 mm.
    std::shared_ptr<Text> MakeText(int placement) {
        auto text = CreateText(world.Services(), piano, {500, 1000}, placement, "Title", SharedFont(Face("Arial")),
                               zt::text::kAlignCentre);
        text->AddToSongList(0);
        world.Forget();
        return text;
    }
    // The glyph decides whether the dialog speaks of an ornament or a rest.
    std::shared_ptr<Ornament> MakeOrnament(int glyph) {
        auto ornament = CreateOrnament(world.Services(), piano, treble, 0, 35, glyph, 0);
        ornament->AddToSongList(0);
        world.Forget();
        return ornament;
    }
    // Returns a bare driver, not a scope: the caller has to wrap it in a TDialogDriverScope that
    // lives while the dialog is opened.
    owl::TDialogDriver Person(int resourceId, std::function<void(owl::TDialogTester&)> actions) {
        return ActOnDialog(shown, resourceId, std::move(actions));
    }

    NotationWorld world;
    // Takes world.context, so world must be declared first.
    zt::dlg::NotationEditor editor{world.context};
    std::shared_ptr<Track> piano, violin;
    std::shared_ptr<Stave> treble, bass;
    int shown = 0;
};

TEST_F(TextDialogsTest, EditLyricShowsTheLyricAndAppliesEveryValue) {
    // Tone 40 is shown as Y Position 5, because the dialog counts from tone 35; the 0 typed below
    // therefore ends as tone 35.
    auto lyric = MakeLyric(480, 40, 5);
    owl::TChooseFontDriverScope fonts([](owl::TChooseFontData& data) {
        // The value is CF_SCREENFONTS with CF_INITTOLOGFONTSTRUCT. It is compared as a whole, so
        // an added flag fails the test.
        EXPECT_EQ(data.flags, 0x41u);
        EXPECT_TRUE(data.heightInPoints) << "the size shown is the size printed";
        EXPECT_STREQ(data.logFont.lfFaceName, "Arial");
        // Changes only the face and leaves the rest of the font as the dialog passed it in.
        SetFaceName(data.logFont, "Times New Roman");
        return IDOK;
    });
    owl::TDialogDriverScope driver(Person(LyricDlg::kResourceId, [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Edit Lyric");
        EXPECT_EQ(t.Text(LyricDlg::kTextId), "la");
        EXPECT_EQ(t.Text(LyricDlg::kYPositionId), "5");
        EXPECT_EQ(t.Text(LyricDlg::kXOffsetId), "0.1");
        EXPECT_EQ(t.Text(LyricDlg::kUnitsId), "mm");
        EXPECT_EQ(t.Text(LyricDlg::kStaveId), "Treble");
        EXPECT_EQ(t.Text(LyricDlg::kTrackId), "Piano");
        EXPECT_EQ(t.Check(LyricDlg::kLeftId), BF_CHECKED);
        t.Type(LyricDlg::kTextId, "lo");
        t.Type(LyricDlg::kYPositionId, "0");
        t.Type(LyricDlg::kXOffsetId, "2.5");
        t.Select(LyricDlg::kStaveId, 1);
        t.Select(LyricDlg::kTrackId, 1);
        t.Click(LyricDlg::kRightId);
        t.Click(LyricDlg::kFontId);
        // The picture has to be taken before OK ends the dialog.
        EXPECT_TRUE(t.SaveImage("dialog_edit_lyric.png"));
        t.Press(IDOK);
    }));
    lyric->Activate(0, 0, 50);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(lyric->GetText(), "lo");
    EXPECT_EQ(lyric->GetTone(), 35);
    // 2.5 mm times 50 units.
    EXPECT_EQ(lyric->GetXOffset(), 125);
    EXPECT_EQ(lyric->GetStave(), bass);
    EXPECT_EQ(lyric->GetTrack(), violin);
    EXPECT_EQ(lyric->GetAlignment(), zt::text::kAlignRight);
    EXPECT_STREQ(lyric->GetFont().GetLogFont().lfFaceName, "Times New Roman");
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Lyric");
    // One step back restores text and font alike, so the font belongs to the same operation as the
    // fields.
    world.model.song->Undo();
    EXPECT_EQ(lyric->GetText(), "la");
    EXPECT_STREQ(lyric->GetFont().GetLogFont().lfFaceName, "Arial");
}

TEST_F(TextDialogsTest, TheLyricDialogRefusesNumbersOutOfRangeYPositionFirst) {
    auto lyric = MakeLyric(480, 40, 125);
    EXPECT_EQ(lyric->GetXOffset(), 125);
    MessageBoxRecorder boxes;
    owl::TDialogDriverScope driver(Person(LyricDlg::kResourceId, [&boxes](owl::TDialogTester& t) {
        EXPECT_EQ(t.Text(LyricDlg::kXOffsetId), "2.5");
        // Both numbers are now out of range, yet the first OK reports only Y Position. Once that
        // is mended the second OK gets as far as X Offset, and Cancel then leaves without an undo
        // step.
        t.Type(LyricDlg::kXOffsetId, "500.5");
        // The limits apply to the number shown, not to the tone behind it.
        t.Type(LyricDlg::kYPositionId, "-101");
        t.Press(IDOK);
        t.Type(LyricDlg::kYPositionId, "3");
        t.Press(IDOK);
        t.Press(IDCANCEL);
    }));
    EXPECT_FALSE(zt::dlg::EditLyric(world.context, lyric));
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "Y Position must be between values -100 and 100.");
    EXPECT_EQ(boxes.Shown()[1].text, "X Offset must be between values -500 and 500.");
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
}

TEST_F(TextDialogsTest, ApplyToEntireLineSetsPlacingOnTheLyricsOfThatStepAndTheTypedTextOnTheEditedOne) {
    // With a factor of 1 the typed 0.7 stays a fraction of a unit, which makes the difference
    // between rounding and truncating visible.
    world.context.SetUnitsFactor(1.0);
    // Lyrics are of one line when they share a tone, whatever their tick: the first two stand on
    // 30, the third on 31 is left alone.
    auto edited = MakeLyric(0, 30, 0, "one");
    auto sameLine = MakeLyric(480, 30, 0, "two");
    auto otherStep = MakeLyric(960, 31, 0, "three");
    owl::TDialogDriverScope driver(Person(LyricDlg::kResourceId, [](owl::TDialogTester& t) {
        t.Type(LyricDlg::kTextId, "changed");
        t.Type(LyricDlg::kYPositionId, "-8");
        t.Type(LyricDlg::kXOffsetId, "0.7");
        t.Click(LyricDlg::kCentreId);
        t.Click(LyricDlg::kApplyToLineId);
        t.Press(IDOK);
    }));
    EXPECT_TRUE(zt::dlg::EditLyric(world.context, edited));
    for (const auto& lyric : {edited, sameLine}) {
        // Y Position -8 counted from tone 35.
        EXPECT_EQ(lyric->GetTone(), 27);
        EXPECT_EQ(lyric->GetAlignment(), zt::text::kAlignCentre);
        EXPECT_EQ(lyric->GetXOffset(), 1) << "the setter rounds 0.7";
    }
    EXPECT_EQ(edited->GetText(), "changed");
    EXPECT_EQ(sameLine->GetText(), "two");
    EXPECT_EQ(otherStep->GetText(), "three");
    EXPECT_EQ(otherStep->GetTone(), 31);
    EXPECT_EQ(otherStep->GetAlignment(), zt::text::kAlignLeft);
    // The line is changed as one operation, so a single Undo returns the edited lyric and its
    // neighbour together.
    world.model.song->Undo();
    EXPECT_EQ(edited->GetText(), "one");
    EXPECT_EQ(sameLine->GetTone(), 30);

    auto single = MakeLyric(0, 20, 0, "single");
    // The first driver is still in scope here; this later one answers the second dialog in its
    // place.
    owl::TDialogDriverScope again(Person(LyricDlg::kResourceId, [](owl::TDialogTester& t) {
        t.Type(LyricDlg::kXOffsetId, "0.7");
        t.Press(IDOK);
    }));
    EXPECT_TRUE(zt::dlg::EditLyric(world.context, single));
    // Without Apply to Entire Line the same 0.7 is cut to 0, where the line edit above gave 1.
    EXPECT_EQ(single->GetXOffset(), 0) << "truncated for one lyric";
}

TEST_F(TextDialogsTest, EditTextShowsItsPageAndAppliesEveryValue) {
    auto text = MakeText(7);
    owl::TDialogDriverScope driver(Person(TextDlg::kResourceId, [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Edit Text");
        EXPECT_EQ(t.Text(TextDlg::kTextId), "Title");
        EXPECT_EQ(t.Text(TextDlg::kHorizontalId), "10");
        EXPECT_EQ(t.Text(TextDlg::kVerticalId), "20");
        EXPECT_EQ(t.Text(TextDlg::kHorizontalUnitsId), "mm");
        EXPECT_EQ(t.Check(TextDlg::kPageId), BF_CHECKED);
        EXPECT_EQ(t.Text(TextDlg::kPageNumberId), "7");
        EXPECT_TRUE(t.IsEnabled(TextDlg::kPageNumberId));
        // The alignment buttons have consecutive ids, centre following left.
        EXPECT_EQ(t.Check(TextDlg::kLeftId + 1), BF_CHECKED) << "centre";
        EXPECT_TRUE(t.SaveImage("dialog_edit_text.png"));
        // The codes are stored just as typed; GetText below returns them unexpanded.
        t.Type(TextDlg::kTextId, "&t, page &p");
        t.Type(TextDlg::kHorizontalId, "12.5");
        t.Type(TextDlg::kVerticalId, "30.01");
        t.Select(TextDlg::kTrackId, 1);
        t.Click(TextDlg::kOddPagesId);
        // The page number can be edited only while Page is chosen, so choosing a page class
        // disables it at once.
        EXPECT_FALSE(t.IsEnabled(TextDlg::kPageNumberId));
        t.Click(TextDlg::kLeftId);
        t.Press(IDOK);
    }));
    text->Activate(0, 0, 51);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(text->GetText(), "&t, page &p");
    // 12.5 mm gives 625 units; 30.01 mm gives 1500.5, of which 1500 are kept. The extra
    // parentheses keep the macro from splitting the pair at its comma.
    EXPECT_EQ(text->GetPosition(), (std::pair{625, 1500}));
    EXPECT_EQ(text->GetPlacement(), OddPages);
    EXPECT_EQ(text->GetTrack(), violin);
    EXPECT_EQ(text->GetAlignment(), zt::text::kAlignLeft);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Text");
}

// A text placed with the mouse stands at a whole number of units, most of which no decimal
// number of millimetres holds exactly: the dialog shows the millimetres as typed, and OK without
// a change leaves the text where it stood, however often.
TEST_F(TextDialogsTest, EditTextShowsMillimetresAndOkLeavesTheTextInPlace) {
    auto text = MakeText(AllPages);
    text->SetPosition({3905, 6410});  // 78.1 and 128.2 mm
    world.Forget();
    // Repeated because a loss of one unit on converting to millimetres and back would add up with
    // each OK.
    for (int round = 0; round < 3; ++round) {
        owl::TDialogDriverScope driver(Person(TextDlg::kResourceId, [](owl::TDialogTester& t) {
            EXPECT_EQ(t.Text(TextDlg::kHorizontalId), "78.1");
            EXPECT_EQ(t.Text(TextDlg::kVerticalId), "128.2");
            t.Press(IDOK);
        }));
        EXPECT_TRUE(zt::dlg::EditText(world.context, text));
        EXPECT_EQ(text->GetPosition(), (std::pair{3905, 6410})) << "round " << round;
    }
}

TEST_F(TextDialogsTest, TheTextDialogShowsAllPagesWithPageOneAndRefusesFarPositions) {
    auto text = MakeText(AllPages);
    MessageBoxRecorder boxes;
    owl::TDialogDriverScope driver(Person(TextDlg::kResourceId, [&boxes](owl::TDialogTester& t) {
        EXPECT_EQ(t.Check(TextDlg::kAllPagesId), BF_CHECKED);
        // A page class has no page number of its own, so the disabled field falls back to 1.
        EXPECT_EQ(t.Text(TextDlg::kPageNumberId), "1");
        EXPECT_FALSE(t.IsEnabled(TextDlg::kPageNumberId));
        // Just beyond the limit of 10000 mm. The refusal keeps the dialog open, and the script
        // goes on in it.
        t.Type(TextDlg::kHorizontalId, "10000.5");
        t.Press(IDOK);
        EXPECT_EQ(boxes.Count(), 1u);
        t.Click(TextDlg::kPageId);
        t.Type(TextDlg::kPageNumberId, "3");
        // The limit itself is accepted: -10000 mm times 50 is -500000 units.
        t.Type(TextDlg::kHorizontalId, "-10000");
        t.Press(IDOK);
    }));
    EXPECT_TRUE(zt::dlg::EditText(world.context, text));
    EXPECT_EQ(text->GetPlacement(), 3);
    EXPECT_EQ(text->GetPosition().first, -500000);
}

// A page below 1 would be stored as a class of pages, or as no page at all.
TEST_F(TextDialogsTest, TheTextDialogRefusesAPageNumberBelowOneOnlyWhilePageIsChosen) {
    auto text = MakeText(7);
    MessageBoxRecorder boxes;
    owl::TDialogDriverScope driver(Person(TextDlg::kResourceId, [&boxes](owl::TDialogTester& t) {
        EXPECT_EQ(t.Type(TextDlg::kPageNumberId, "-4"), "4") << "no sign can be typed";
        t.Type(TextDlg::kPageNumberId, "0");
        t.Press(IDOK);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Page must be between values 1 and 32767.");
        // The 0 is still in the field, but with a page class chosen it is no longer checked, and
        // the same OK succeeds.
        t.Click(TextDlg::kEvenPagesId);
        t.Press(IDOK);
    }));
    EXPECT_TRUE(zt::dlg::EditText(world.context, text));
    EXPECT_EQ(boxes.Count(), 1u) << "a page class leaves the page number unread";
    EXPECT_EQ(text->GetPlacement(), EvenPages);
}

TEST_F(TextDialogsTest, TheOrnamentDialogIsCaptionedByTheGlyph) {
    const struct {
        int glyph;
        const char* caption;
    } cases[] = {{111, "Edit Ornament"}, {112, "Edit Rest"},     {116, "Edit Rest"},
                 {126, "Edit Rest"},     {127, "Edit Ornament"}, {161, "Edit Ornament"}};
    for (const auto& c : cases) {
        auto ornament = MakeOrnament(c.glyph);
        std::string caption;
        owl::TDialogDriverScope driver(Person(OrnamentDlg::kResourceId, [&caption](owl::TDialogTester& t) {
            caption = t.Caption();
            t.Press(IDOK);
        }));
        ornament->Activate(0, 0, 11);
        EXPECT_EQ(caption, c.caption) << c.glyph;
        // Only the caption depends on the glyph; a rest is also undone as Edit Ornament. OK counts
        // as an edit even though no value was changed.
        EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Ornament") << c.glyph;
    }
}

TEST_F(TextDialogsTest, EditOrnamentSetsStaveTrackAndOffsetInUnits) {
    auto rest = MakeOrnament(116);
    MessageBoxRecorder boxes;
    owl::TDialogDriverScope driver(Person(OrnamentDlg::kResourceId, [&boxes](owl::TDialogTester& t) {
        EXPECT_EQ(t.Text(OrnamentDlg::kStaveId), "Treble");
        EXPECT_EQ(t.Text(OrnamentDlg::kTrackId), "Piano");
        EXPECT_EQ(t.Text(OrnamentDlg::kXOffsetId), "0");
        EXPECT_EQ(t.Text(OrnamentDlg::kUnitsId), "mm");
        EXPECT_TRUE(t.SaveImage("dialog_edit_rest.png"));
        // Ornaments have a narrower range than lyrics, whose offset may go to 500.
        t.Type(OrnamentDlg::kXOffsetId, "100.5");
        t.Press(IDOK);
        EXPECT_EQ(boxes.Count(), 1u) << "outside -100 to 100";
        t.Type(OrnamentDlg::kXOffsetId, "0.5");
        t.Select(OrnamentDlg::kStaveId, 1);
        t.Select(OrnamentDlg::kTrackId, 1);
        t.Press(IDOK);
    }));
    EXPECT_TRUE(zt::dlg::EditOrnament(world.context, rest));
    // 0.5 mm times 50 units. The refused 100.5 has left no trace.
    EXPECT_EQ(rest->GetXOffset(), 25);
    EXPECT_EQ(rest->GetStave(), bass);
    EXPECT_EQ(rest->GetTrack(), violin);
    EXPECT_EQ(rest->GetGlyph(), 116);
    ASSERT_FALSE(world.model.notifier.actions.empty());
    // The last action reported must name the edited object itself; ASSERT above guards back()
    // against an empty list.
    EXPECT_EQ(world.model.notifier.actions.back().object, rest);
}

TEST_F(TextDialogsTest, EditSymbolRunsTheOrnamentDialogUnderItsOwnName) {
    auto symbol = CreateSymbol(world.Services(), piano, treble, 0, 35, "Breath", 0);
    symbol->AddToSongList(0);
    // A symbol shares the dialog and its resource id with ornaments; what differs is the caption
    // and the undo text.
    owl::TDialogDriverScope driver(Person(OrnamentDlg::kResourceId, [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Edit Symbol");
        t.Type(OrnamentDlg::kXOffsetId, "-2");
        t.Press(IDOK);
    }));
    symbol->Activate(0, 0, 85);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(symbol->GetXOffset(), -100);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Symbol");
}

TEST_F(TextDialogsTest, PlayingOrCancelChangesNothing) {
    auto lyric = MakeLyric(0, 35, 0);
    auto text = MakeText(AllPages);
    auto ornament = MakeOrnament(148);
    // Written out instead of using Person, which is tied to one resource id, while this driver has
    // to cancel three different dialogs.
    owl::TDialogDriverScope driver([this](owl::TDialog& dialog) {
        ++shown;
        owl::TDialogTester(dialog).Press(IDCANCEL);
    });
    EXPECT_FALSE(zt::dlg::EditLyric(world.context, lyric));
    EXPECT_FALSE(zt::dlg::EditText(world.context, text));
    EXPECT_FALSE(zt::dlg::EditOrnament(world.context, ornament));
    EXPECT_EQ(shown, 3);
    // The same three calls are repeated with play busy. They return false as Cancel does, so only
    // the unchanged counter shows that no dialog came up.
    world.context.SetPlayBusy(true);
    EXPECT_FALSE(zt::dlg::EditLyric(world.context, lyric));
    EXPECT_FALSE(zt::dlg::EditText(world.context, text));
    EXPECT_FALSE(zt::dlg::EditOrnament(world.context, ornament));
    EXPECT_EQ(shown, 3) << "no dialog while playing";
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
}

}  // namespace
}  // namespace zt::test
