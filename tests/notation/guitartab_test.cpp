// Guitar chord diagrams: adding from the chord palette, placing by stave step, dragging,
// undo across tracks, and the title and diagram drawn from the chord's definition.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "core/displaysettings.h"
#include "core/undo.h"
#include "notation/guitartab.h"
#include "notation/guitartabdefinition.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "song/notelist.h"
#include "support/list_objects.h"
#include "support/notation_canvas.h"
#include "support/notation_world.h"

namespace zt::test {
namespace {

using ::testing::IsEmpty;

// A grid cell holding this byte is a bare string. ParseGridRow keeps no cell for it, so only the
// other characters of a row end up in GetCells.
const std::string kS = "\xB3";

// The constructor takes the name, the title's glyph text, the string marks and the nut row, and
// each ParseGridRow call then appends one row of six cells. With four grid rows the diagram has
// six lines of text in all. The grid test further down spells out the same six lines by hand, so a
// change here has to be made there too.
std::shared_ptr<GuitarTabDefinition> AMinor() {
    auto chord = std::make_shared<GuitarTabDefinition>("Am", "Am", "xo...o", "\xD5\xD1\xD1\xD1\xD1\xB8");
    chord->ParseGridRow(kS + kS + kS + kS + "\xFE" + kS);
    chord->ParseGridRow("\xC3\xC5\xC5\xC5\xC5\xB4");
    chord->ParseGridRow(kS + kS + "\xFE\xFE" + kS + kS);
    chord->ParseGridRow("\xC3\xC5\xC5\xC5\xC5\xB4");
    return chord;
}

// World, track and stave are built afresh for each test. Make gives a chord that is in no list,
// enough for measuring and drawing, while Listed puts one in the song so that moves, edits and
// undo can be followed.
class GuitarTabTest : public ::testing::Test {
protected:
    GuitarTabTest() {
        // One stave spacing is 100 units and one stave step 50; the coordinates expected below are
        // worked out from these.
        world.context.SetWidth(100);
        // "Am" is the only chord defined, so names such as "H#" and "am" serve as chords without a
        // definition.
        world.context.GetSupportLists().guitarTabDefinitions = {AMinor()};
        LOGFONTA font{};
        font.lfHeight = -8;  // points, as the font chooser gives them
        font.lfCharSet = SYMBOL_CHARSET;
        // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the
        // face name stays terminated even if it fills the field.
        std::strncpy(font.lfFaceName, GuitarTab::kFontFace, LF_FACESIZE - 1);
        world.context.SetGuitarTabFont(font);
        track = world.Listed("Guitar");
        stave = world.ListedStave("Treble", {.spaceAbove = 2});
    }

    std::shared_ptr<GuitarTab> Make(int tick, int tone, const std::string& name = "Am", bool showName = true,
                                    bool showMatrix = true) {
        return CreateGuitarTab(world.Services(), track, stave, tick, tone, name, showName, showMatrix);
    }
    // Adds the chord straight to the song list, without going through Incorporate, so no "Add Tab"
    // step is needed before the operation under test.
    std::shared_ptr<GuitarTab> Listed(int tick, int tone) {
        auto tab = Make(tick, tone);
        tab->AddToSongList(0);
        world.Forget();
        return tab;
    }
    // Chords live in the song's note list along with other objects, hence the filter by type.
    std::vector<std::shared_ptr<GuitarTab>> InList() const {
        return ObjectsOf<GuitarTab>(*world.model.song->GetNoteList());
    }

    NotationWorld world;
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
};

TEST_F(GuitarTabTest, AChordFromThePaletteShowsNameAndDiagramWhateverThePrototypeHeld) {
    auto prototype = CreatePaletteGuitarTab(world.Services(), "Am");
    EXPECT_EQ(prototype->GetTrack(), nullptr);
    // Both flags are switched off on the prototype to show that Incorporate builds a new chord
    // with its own flags and doesn't copy these.
    prototype->SetShowName(false);
    prototype->SetShowMatrix(false);
    prototype->Incorporate(0, stave, track, 960, 47);
    ASSERT_EQ(InList().size(), 1u);
    const auto tab = InList()[0];
    EXPECT_NE(tab, prototype);
    EXPECT_EQ(tab->GetName(), "Am");
    EXPECT_TRUE(tab->IsShowName());
    EXPECT_TRUE(tab->IsShowMatrix());
    EXPECT_EQ(tab->GetTick(), 960);
    EXPECT_EQ(tab->GetTone(), 41) << "the display pitch less 6";
    EXPECT_EQ(tab->GetStave(), stave);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Tab");

    // While the song plays Incorporate adds nothing, so the count stays at the one chord placed
    // above.
    world.context.SetPlayBusy(true);
    prototype->Incorporate(0, stave, track, 0, 47);
    EXPECT_EQ(InList().size(), 1u);
}

TEST_F(GuitarTabTest, ItStandsByStaveStepAndMeasuresItsDiagramAndTitle) {
    auto tab = Make(480, 40);
    // The box is relative to the anchor: three spacings wide and centred, from 125 above to 375
    // below.
    EXPECT_EQ(tab->GetBoundingRect(), (owl::TRect{-150, -125, 150, 375}));
    // The stave's reference y: line top 0 + (space above 2 + 2) × 100; five steps above it.
    EXPECT_EQ(tab->GetX(), 480);
    EXPECT_EQ(tab->GetY(), 400 - 5 * 50);
    const auto placements = tab->Placements();
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0].kind, GuitarTab::kDiagramKind);
    // The box moved to the anchor (480, 150): 480 - 150 = 330 and 480 + 150 = 630 across, 150 -
    // 125 = 25 and 150 + 375 = 525 down.
    EXPECT_EQ(placements[0].rect, (owl::TRect{330, 25, 630, 525}));
    EXPECT_EQ(placements[1].kind, GuitarTab::kTitleKind);
    EXPECT_EQ(placements[1].anchor, (owl::TPoint{480, 150}));
    const auto title = tab->GetTitleRect();
    EXPECT_EQ(title.bottom, 100);
    EXPECT_GT(title.Width(), 200) << "the title's width and a spacing on each side";
    EXPECT_EQ(title.left + title.right, 0) << "centred on the anchor";
    EXPECT_LT(title.top, -100);

    auto unknown = Make(480, 40, "H#");
    EXPECT_EQ(unknown->GetTitleRect().Width() > 200, true) << "measured on \"abc\"";
    // The line now ends at x 100, short of the chord's x of 480, so neither the title nor the
    // diagram is placed.
    world.page.lineEnd = 100;
    EXPECT_THAT(tab->Placements(), IsEmpty()) << "off the page";
}

TEST_F(GuitarTabTest, DroppingOnAnotherStaveMovesTickStaveAndStepInOneOperation) {
    auto tab = Listed(480, 40);
    auto bass = world.ListedStave("Bass", NotationWorld::BassLayout());
    tab->MoveTo({}, GuitarTab::kDiagramKind);
    // Drawn without a clef: the tone is the display pitch read without one, less six.
    tab->DropAt({}, {0, 1000 - 50 * (30 + 6)}, bass, 960, 0, GuitarTab::kDiagramKind);
    EXPECT_EQ(tab->GetTick(), 960);
    EXPECT_EQ(tab->GetStave(), bass);
    EXPECT_EQ(tab->GetTone(), 30);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Move Guitar Chord");
    // A single Undo has to bring back tick, stave and tone together, which it could not do if the
    // drop had opened an operation for each change.
    world.model.song->Undo();
    EXPECT_EQ(tab->GetTick(), 480);
    EXPECT_EQ(tab->GetStave(), stave);
    EXPECT_EQ(tab->GetTone(), 40);
}

TEST_F(GuitarTabTest, UndoingATrackChangePutsTheChordBackUnderItsOldTrack) {
    auto tab = Listed(480, 40);
    auto other = world.Listed("Bass Guitar");
    // Both setters record into the operation opened here, so one Undo reverses the track change
    // and the flag together. The list count afterwards shows that the chord was neither lost nor
    // entered twice on its way back.
    world.model.song->StartNewOperation("Edit Tab");
    tab->SetTrack(other);
    tab->SetShowName(false);
    world.model.song->Undo();
    EXPECT_EQ(tab->GetTrack(), track);
    EXPECT_TRUE(tab->IsShowName());
    EXPECT_TRUE(tab->IsInSongList());
    EXPECT_EQ(InList().size(), 1u);
}

TEST_F(GuitarTabTest, TheDumpLineShowsOnlyInTheDebugDump) {
    auto tab = Make(480, 40);
    std::ostringstream quiet;
    tab->Dump(quiet);
    EXPECT_EQ(quiet.str(), "");
    // Without this mode Dump writes nothing at all. With it the text has a line break between its
    // two parts but none at the end, and the pitch shown is the stored tone, 40.
    world.context.SetDumpMode(2);
    std::ostringstream dump;
    tab->Dump(dump);
    EXPECT_EQ(dump.str(), "GuitarTab Beat 480\nPitch 40");
}

TEST_F(GuitarTabTest, TheDiagramFollowsTheDisplaySettingAndTheTitleItsFlag) {
    // Title and diagram go onto one canvas at the same position, so the two areas checked below
    // must not overlap: one ends at y 360, the other begins at 370.
    const auto draw = [&](GuitarTab& tab) {
        auto canvas = std::make_unique<NotationCanvas>(1200, 1000, 100, 2);
        canvas->Draw(tab, {.kind = GuitarTab::kTitleKind, .position = {600, 400}});
        canvas->Draw(tab, {.kind = GuitarTab::kDiagramKind, .position = {600, 400}});
        return canvas;
    };
    const owl::TRect diagram{440, 370, 760, 600};    // six columns of 44 from x − 132, rows of 33 from y
    const owl::TRect titleArea{400, 200, 800, 360};  // above the string marks
    auto tab = Make(480, 40);
    auto both = draw(*tab);
    EXPECT_TRUE(both->Save("guitar-tab.png"));
    EXPECT_TRUE(both->InkIn(diagram));
    EXPECT_TRUE(both->InkIn(titleArea));

    // The display setting wins when it is true or false, whatever the chord's own flag says. Only
    // when it is indeterminate does showMatrix decide.
    const struct {
        boost::logic::tribool bodies;
        bool showMatrix;
        bool diagram;
    } cases[] = {
        {boost::logic::indeterminate, true, true},
        {boost::logic::indeterminate, false, false},
        {true, false, true},
        {false, true, false},
    };
    for (const auto& c : cases) {
        world.context.GetDisplaySettings()->ShowTabBodies = c.bodies;
        auto shown = Make(480, 40, "Am", false, c.showMatrix);
        auto picture = draw(*shown);
        EXPECT_EQ(picture->InkIn(diagram), c.diagram) << c.showMatrix;
        EXPECT_FALSE(picture->InkIn(titleArea)) << "the title follows its own flag";
    }
    // The last case left the setting at false, which alone would blank the diagram. Resetting it
    // makes the missing definition the only reason for an empty picture.
    world.context.GetDisplaySettings()->ShowTabBodies = boost::logic::indeterminate;
    EXPECT_EQ(draw(*Make(480, 40, "am"))->Ink(), 0) << "no definition of that name";
    // The same chord left ink in both areas earlier, so an empty canvas here comes from this
    // switch, which hides title and diagram alike.
    world.config->SetBool("Tabs.ShowTabs", false);
    EXPECT_EQ(draw(*tab)->Ink(), 0);
}

// The chord's name is centred on its position's baseline, in the tab font scaled from points.
TEST_F(GuitarTabTest, TheNameStandsOnItsPosition) {
    auto tab = Make(480, 40);
    NotationCanvas drawn(1200, 1000, 100, 2);
    drawn.Draw(*tab, {.kind = GuitarTab::kTitleKind, .position = {600, 400}});

    NotationCanvas expected(1200, 1000, 100, 2);
    auto& dc = expected.Dc();
    LOGFONTA description = world.context.GetGuitarTabFont();
    // Turns the chooser's points into drawing units: -8 × -1270 / 72 is 141.1, rounded to 141. The
    // sign matters as well, since GDI takes a positive height as the cell's and a negative one as
    // the character's.
    description.lfHeight = static_cast<LONG>(std::lround(description.lfHeight * -1270.0 / 72));
    // The font is declared before the guard that selects it and so is destroyed after it; GDI
    // fonts should not be deleted while selected into a device context.
    const owl::TFont font(description);
    const owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
    const owl::TTextAlignGuard align(dc, TA_BASELINE | TA_CENTER);
    const auto definition = FindGuitarTabDefinition(world.context.GetGuitarTabDefinitions(), "Am");
    ASSERT_TRUE(definition);
    dc.TextOut({600, 400}, definition->GetGlyphText());
    // Two blank canvases would compare equal, so the reference must hold ink before the comparison
    // means anything.
    ASSERT_GT(expected.Ink(), 0);
    EXPECT_TRUE(drawn.SameAs(expected));
}

TEST_F(GuitarTabTest, TheDiagramIsAGridOfCharactersColumns44AndRows33Apart) {
    auto tab = Make(480, 40, "Am", false, true);
    NotationCanvas drawn(1200, 1000, 100, 2);
    drawn.Draw(*tab, {.kind = GuitarTab::kDiagramKind, .position = {600, 400}});

    NotationCanvas expected(1200, 1000, 100, 2);
    auto& dc = expected.Dc();
    LOGFONTA description{};
    description.lfHeight = -(33 + 2);
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = SYMBOL_CHARSET;
    std::strncpy(description.lfFaceName, GuitarTab::kFontFace, LF_FACESIZE - 1);
    const owl::TFont font(description);
    const owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
    // Left-aligned, unlike the title, because each column is placed by its own left edge.
    const owl::TTextAlignGuard align(dc, TA_BASELINE);
    // The marks, the nut, then the grid; a cell without a character is the plain string.
    const std::string rows[] = {"xo...o",
                                "\xD5\xD1\xD1\xD1\xD1\xB8",
                                kS + kS + kS + kS + "\xFE" + kS,
                                "\xC3\xC5\xC5\xC5\xC5\xB4",
                                kS + kS + "\xFE\xFE" + kS + kS,
                                "\xC3\xC5\xC5\xC5\xC5\xB4"};
    for (int k = 0; k < 6; ++k) {
        // Characters are drawn one by one so that the font's own widths can't shift the columns: x
        // runs from 600 - 132 = 468 to 688 in steps of 44, and y from 400 to 565 in steps of 33.
        for (int j = 0; j < 6; ++j) dc.TextOut(600 - 3 * 44 + j * 44, 400 + k * 33, &rows[k][j], 1);
    }
    EXPECT_TRUE(drawn.SameAs(expected));

    // A selected chord shows its handle from the title's object too.
    tab->MarkSelected();
    NotationCanvas title(1200, 1000, 100, 2);
    title.Draw(*tab, {.kind = GuitarTab::kTitleKind, .position = {600, 400}});
    EXPECT_TRUE(tab->IsHandleShown());
}

}  // namespace
}  // namespace zt::test
