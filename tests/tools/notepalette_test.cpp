// The note and rest palettes over a real song and note tool, inside a stand-in main window
// that records the current palette and forwards its changes and the tool's, as the work
// window does: presses set the tool properties, the buttons light from their announcements
// (also those of the keyboard commands), and the current palette hands the note tool a
// prototype made from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/imusictool.h"
#include "display/qrbbitbutton.h"
#include "notation/ornament.h"
#include "notes/note.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windowtester.h"
#include "support/palette_desk.h"
#include "tools/musictool.h"
#include "tools/notepalette.h"
#include "tools/restpalette.h"
#include "tools/toolproperties.h"

namespace zt::test {
namespace {

class PaletteTest : public PaletteDeskTest {
protected:
    int NoteState(int id) const { return notes->GetButton(id)->state; }
    int RestState(int id) const { return rests->GetButton(id)->state; }
    // The ids of the lit buttons of a palette, in table order.
    std::vector<int> LitNotes() const {
        return Lit(*notes, {2104, 2105, 2106, 2107, 2108, 2109, 2110, 2111, 2103, 2117, 2100, 2101, 2102, 2113, 2114,
                            2115, 2118, 2116, 2112});
    }
    std::vector<int> LitRests() const { return Lit(*rests, {2800, 2801, 2802, 2803, 2804, 2805, 2806, 2810}); }

    NotePalette* notes = Add<NotePalette>();
    RestPalette* rests = Add<RestPalette>();
};

TEST_F(PaletteTest, AFirstPressMakesTheNotesCurrentWithTheNoteToolAndACrotchet) {
    notes->Command(2107);
    EXPECT_EQ(desk.GetCurrentPalette(), notes);
    EXPECT_EQ(score.context.GetMusicTool()->GetType(), 2);
    EXPECT_EQ(Properties().NoteType, 4);
    EXPECT_EQ(Properties().Dot, 0);
    EXPECT_EQ(LitNotes(), std::vector<int>{2107});
    ASSERT_NE(notes->GetPrototype(), nullptr);
    EXPECT_EQ(Carried(), notes->GetPrototype());
}

// Each row: presses from a crotchet with nothing else chosen, then the field the last one set and the lit buttons.
TEST_F(PaletteTest, PressesSetTheToolPropertiesAndTheButtonsFollow) {
    struct Case {
        const char* what;
        std::vector<int> presses;
        std::function<int(const ToolProperties&)> field;
        int value;
        std::vector<int> lit;
        int litState;  // of the last lit button
    };
    const auto accidental = [](const ToolProperties& p) { return p.SharpOrFlat; };
    const auto accent = [](const ToolProperties& p) { return p.Accent; };
    const auto dot = [](const ToolProperties& p) { return p.Dot; };
    const Case cases[] = {
        {"sharp", {2100}, accidental, 3, {2107, 2100}, 1},
        {"double sharp", {2100, 2100}, accidental, 6, {2107, 2100}, 2},
        {"sharp cycle ends at none", {2100, 2100, 2100}, accidental, 1, {2107}, 1},
        {"flat after sharp moves the light", {2100, 2101}, accidental, 2, {2107, 2101}, 1},
        {"double flat", {2101, 2101}, accidental, 5, {2107, 2101}, 2},
        {"natural toggles", {2102, 2102}, accidental, 1, {2107}, 1},
        {"staccato", {2113}, accent, 2, {2107, 2113}, 1},
        {"a second press removes it", {2113, 2113}, accent, 1, {2107}, 1},
        {"tenuto replaces staccato", {2113, 2116}, accent, 6, {2107, 2116}, 1},
        {"double dot", {2103, 2103}, dot, 2, {2107, 2103}, 2},
        {"dot cycle ends at none", {2103, 2103, 2103}, dot, 0, {2107}, 1},
        {"a note value clears the dots", {2103, 2108}, dot, 0, {2108}, 1},
        {"stem down", {2112}, [](const ToolProperties& p) { return p.Orientation; }, 0, {2107, 2112}, 1},
        {"stem back up", {2112, 2112}, [](const ToolProperties& p) { return p.Orientation; }, 1, {2107}, 1},
        {"drum head", {2117}, [](const ToolProperties& p) { return p.HeadType; }, 2, {2107, 2117}, 1},
        {"breve", {2104}, [](const ToolProperties& p) { return p.NoteType; }, 7, {2104}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desk.SetCurrentPalette(nullptr);
        ToolProperties& p = Properties();
        p.SetNoteType(4);
        p.SetDot(0);
        p.SetOrientation(1);
        p.SetAccent(1);
        p.SetSharpOrFlat(1);
        p.SetHeadType(1);
        for (int id : c.presses) notes->Command(id);
        EXPECT_EQ(c.field(Properties()), c.value);
        EXPECT_EQ(LitNotes(), c.lit);
        EXPECT_EQ(NoteState(c.lit.back()), c.litState);
    }
}

TEST_F(PaletteTest, KeyboardCommandsLightTheSameButtons) {
    notes->Command(2107);
    Properties().SetNoteType(3);
    Properties().NextSharpOrFlat();  // None -> the first accidental of the keys' cycle
    Properties().SetAccent(5);
    Properties().NextDot();
    Properties().SetHeadType(2);
    std::vector<int> expected{2108, 2103, 2117};
    for (int id : {2100, 2101, 2102})
        if (NoteState(id) != 0) expected.push_back(id);
    expected.push_back(2118);
    EXPECT_EQ(LitNotes(), expected);
    EXPECT_EQ(expected.size(), 5u) << "one accidental button lit";

    // Another tool leaves no palette current and every button released; the properties stay
    // and light the buttons again when the palette is current once more.
    score.context.SetMusicTool(1);
    EXPECT_EQ(desk.GetCurrentPalette(), nullptr);
    EXPECT_TRUE(LitNotes().empty());
    Properties().SetAccent(2);
    EXPECT_TRUE(LitNotes().empty()) << "no subscriptions while not current";
    desk.SetCurrentPalette(notes);
    expected.back() = 2113;
    EXPECT_EQ(LitNotes(), expected);
    EXPECT_EQ(score.context.GetMusicTool()->GetType(), 2);
}

TEST_F(PaletteTest, ThePrototypeFollowsTheToolProperties) {
    const struct {
        int value;
        int dots;
        int ticks;
    } lengths[] = {{2107, 0, 240}, {2107, 1, 360}, {2107, 2, 420}, {2108, 0, 120}, {2111, 0, 15}, {2104, 0, 1920}};
    for (const auto& row : lengths) {
        SCOPED_TRACE(row.value * 10 + row.dots);
        notes->Command(row.value);
        for (int dot = 0; dot < row.dots; ++dot) notes->Command(NotePalette::kDotId);
        ASSERT_NE(notes->GetPrototype(), nullptr);
        EXPECT_EQ(notes->GetPrototype()->GetDuration(), row.ticks);
        EXPECT_EQ(Carried(), notes->GetPrototype());
    }
    for (int id : {2101, 2101, 2115, 2112, 2117}) notes->Command(id);
    const auto& prototype = *notes->GetPrototype();
    EXPECT_EQ(prototype.GetSharpOrFlat(), 5);
    EXPECT_EQ(prototype.GetArticulation(), 4);
    EXPECT_EQ(prototype.GetStemDirection(), 0);
    EXPECT_EQ(prototype.GetHeadKind(), 2);
    EXPECT_EQ(prototype.GetTick(), 0);
    EXPECT_EQ(prototype.GetStave(), nullptr) << "not placed in the song";
}

TEST_F(PaletteTest, TheNoteToolPlacesCopiesOfTheChosenNote) {
    score.Show(1000, 400, 10);
    notes->Command(2108);
    notes->Command(2100);
    auto tool = score.context.GetMusicTool();
    ASSERT_NE(tool, nullptr);
    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        // Where the tick stands now: a note placed in a bar spaces the bar after what it holds.
        const owl::TPoint at = score.PointOf(480, 41, stave);
        score.context.GetPageLayout()->SetCurrentRuler(at.y);
        owl::TClientDC dc(*score.window);
        score.window->SetWorld(dc);
        tool->OnMouseMove(dc, at.x, at.y, 0);
        EXPECT_TRUE(tool->OnLButtonDown(dc, at.x, at.y, 0));
        EXPECT_EQ(score.song->GetLastOperationText(), "Add Note");
    }
    int placed = 0;
    for (const auto& [key, entry] : *score.song->GetNoteList()) {
        const auto* note = dynamic_cast<const Note*>(entry.get());
        if (!note) continue;
        ++placed;
        EXPECT_EQ(note->GetDuration(), 120);
        EXPECT_EQ(note->GetSharpOrFlat(), 3);
        EXPECT_EQ(note->GetTick(), 480);
    }
    EXPECT_EQ(placed, 3);
}

TEST_F(PaletteTest, TheStemKeyMakesTheNotesCurrentFromAnotherPalette) {
    rests->Command(2803);
    ASSERT_EQ(LitRests(), std::vector<int>{2803});
    notes->Command(NotePalette::kStemId);
    EXPECT_EQ(desk.GetCurrentPalette(), notes);
    EXPECT_EQ(Properties().Orientation, 0);
    EXPECT_EQ(NoteState(NotePalette::kStemId), 1);
    EXPECT_EQ(NoteState(2108), 1) << "the shared note value stays";
    EXPECT_TRUE(LitRests().empty());
    notes->Command(2105);
    EXPECT_TRUE(LitRests().empty()) << "the rests dropped their subscriptions";
}

TEST_F(PaletteTest, RestPressesChooseTheRestGlyph) {
    const auto glyph = [this] { return rests->GetPrototype() ? rests->GetPrototype()->GetGlyph() : -1; };
    rests->Command(2803);
    EXPECT_EQ(desk.GetCurrentPalette(), rests);
    EXPECT_EQ(score.context.GetMusicTool()->GetType(), 2);
    EXPECT_EQ(glyph(), 117);
    rests->Command(RestPalette::kDotId);
    EXPECT_EQ(LitRests(), (std::vector<int>{2803, 2810}));
    EXPECT_EQ(glyph(), 122);
    EXPECT_EQ(Carried(), rests->GetPrototype());
    rests->Command(RestPalette::kDotId);
    EXPECT_EQ(Properties().Dot, 0) << "the rest dot has no double";
    EXPECT_EQ(glyph(), 117);

    // A breve has no rest: buttons and prototype stay.
    const auto before = rests->GetPrototype();
    Properties().SetNoteType(7);
    EXPECT_EQ(LitRests(), std::vector<int>{2803});
    EXPECT_EQ(rests->GetPrototype(), before);

    // A double dot chosen elsewhere lights the dot as state 2 and has no rest of its own.
    Properties().SetNoteType(5);
    Properties().SetDot(2);
    EXPECT_EQ(RestState(RestPalette::kDotId), 2);
    EXPECT_EQ(glyph(), 116);
    rests->Command(RestPalette::kDotId);
    EXPECT_EQ(Properties().Dot, 0);
    EXPECT_EQ(glyph(), 114);
}

TEST_F(PaletteTest, RestGlyphTable) {
    const int plain[] = {120, 119, 118, 117, 116, 114, 115, 116};
    const int dotted[] = {125, 124, 123, 122, 121, 126, 113, 116};
    for (int value = 0; value <= 8; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(RestPalette::RestGlyph(value, 0), value < 8 ? plain[value] : 116);
        EXPECT_EQ(RestPalette::RestGlyph(value, 1), value < 8 ? dotted[value] : 116);
        EXPECT_EQ(RestPalette::RestGlyph(value, 2), 116);
    }
}

TEST_F(PaletteTest, ClosingHidesThePaletteThroughItsOwnToggle) {
    notes->OnClose();
    rests->OnClose();
    EXPECT_EQ(desk.toggles, (std::vector<std::string>{"Notes", "Rests"}));
}

// Both palettes shown with some buttons lit, written as pictures to look at; a real click on
// a button reaches the palette's command.
TEST_F(PaletteTest, ThePalettesAsShown) {
    desk.Attr.W = 300;
    desk.Attr.H = 400;
    ASSERT_TRUE(desk.Create());
    desk.Show(SW_SHOW);
    rests->MoveWindow(owl::TRect(100, 0, 100 + rests->Attr.W, rests->Attr.H));
    EXPECT_EQ(notes->GetWindowRect().Width(), 74);
    EXPECT_EQ(notes->GetWindowRect().Height(), 280);
    EXPECT_EQ(rests->GetWindowRect().Width(), 74);
    EXPECT_EQ(rests->GetWindowRect().Height(), 124);
    {
        // The quaver's cell, in the palette's client pixels.
        const owl::TPoint cell = Palette::CellPlace(0, 4);
        const owl::TPoint quaver(cell.x + 10, cell.y + 10);
        owl::TWindowTester click(*notes);
        click.ButtonDown(MK_LBUTTON, quaver);
        click.ButtonUp(MK_LBUTTON, quaver);
        owl::TDialogTester::Pump();
    }
    EXPECT_EQ(Properties().NoteType, 3) << "the click reached the palette";
    for (int id : {2100, 2100, 2113, 2103}) notes->Command(id);
    std::filesystem::create_directories("pictures");
    owl::TDialogTester::Pump();
    EXPECT_TRUE(owl::TWindowTester(*notes).SaveShownImage("pictures/notepalette.png"));
    rests->Command(2804);
    rests->Command(RestPalette::kDotId);
    owl::TDialogTester::Pump();
    EXPECT_TRUE(owl::TWindowTester(*rests).SaveShownImage("pictures/restpalette.png"));
    EXPECT_EQ(LitRests(), (std::vector<int>{2804, 2810}));
}

}  // namespace
}  // namespace zt::test
