// The ornament, dynamics, region, symbol and guitar chord palettes over a real song, page
// window and note tool, inside a stand-in main window that forwards the current palette's and
// the tool's changes as the work window does: a click picks the note tool, makes the palette
// current, lights its button alone (or keeps the list's choice) and hands the tool a
// prototype, which a click on the page places.
#include <gtest/gtest.h>

#include <strings.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/imusictool.h"
#include "display/qrbbitbutton.h"
#include "io/supportfiles.h"
#include "io/tabfilereader.h"
#include "notation/guitartab.h"
#include "notation/guitartabdefinition.h"
#include "notation/multibarrestregion.h"
#include "notation/ornament.h"
#include "notation/pad.h"
#include "notation/scaleregion.h"
#include "notation/symbol.h"
#include "notation/symboldefinition.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/memorydc.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/listbox.h"
#include "platform/kit/windowtester.h"
#include "support/palette_desk.h"
#include "support/score_window.h"
#include "support/source_tree.h"
#include "tools/dynamicpalette.h"
#include "tools/guitartabpalette.h"
#include "tools/musictool.h"
#include "tools/ornamentpalette.h"
#include "tools/regionpalette.h"
#include "tools/symbolpalette.h"

namespace zt::test {
namespace {

class PlacingPalettes : public PaletteDeskTest {
protected:
    // The definitions are read before the palettes are added. The order of the Add calls matters
    // too: the closing test walks the palettes and expects their captions in this order.
    PlacingPalettes() {
        score.song->ClearUndoHistory();
        LoadDefinitions();
        ornaments = Add<OrnamentPalette>();
        dynamics = Add<DynamicPalette>();
        regions = Add<RegionPalette>();
        symbols = Add<SymbolPalette>();
        chords = Add<GuitarTabPalette>();
    }

    // The program's own support files.
    void LoadDefinitions() {
        // This is a void method of its own because the ASSERT macros return from the function they
        // stand in, which a constructor does not allow. A failed check here leaves LoadDefinitions
        // but not the constructor, so the palettes are still added.
        const auto folder = SourceTree() / "resources" / "support";
        std::ifstream symbolFile(folder / "symbol.lst");
        score.context.GetSupportLists().symbolDefinitions = ReadSymbolDefinitions(symbolFile, folder / "symbol.lst");
        std::ifstream tabFile(folder / "zt_tabs.lst");
        // Each error the reader reports becomes a test failure without stopping the read, so one
        // run shows all the errors reported.
        const io::TabFileReader lines(tabFile, [](const std::string& error) { ADD_FAILURE() << error; });
        score.context.GetSupportLists().guitarTabDefinitions = BuildGuitarTabDefinitions(lines);
        ASSERT_FALSE(score.context.GetSupportLists().symbolDefinitions.empty());
        ASSERT_FALSE(score.context.GetSupportLists().guitarTabDefinitions.empty());
    }
    // The ids of a palette's lit buttons from first to last.
    static std::vector<int> LitBetween(const PrototypePalette& palette, int first, int last) {
        // Both ends are included, and each id in the range must belong to a button, since the
        // result of GetButton is used at once. An empty result means that no button in the range
        // is lit.
        std::vector<int> lit;
        for (int id = first; id <= last; ++id)
            if (palette.GetButton(id)->state != 0) lit.push_back(id);
        return lit;
    }
    // Gives -1 both when there is no prototype yet and when the prototype is not an ornament, so a
    // comparison with a real glyph fails instead of crashing.
    int Glyph(const PrototypePalette& palette) const {
        const auto* ornament = dynamic_cast<const Ornament*>(palette.GetPrototype().get());
        return ornament ? ornament->GetGlyph() : -1;
    }
    // The user picking an entry of a list palette.
    static void Choose(DefinitionListPalette& palette, const std::string& text) {
        // The text is compared exactly and the first match is picked through UserSelect, as a
        // user's choice. Tests that add an entry differing from another by case alone rely on
        // this: "g" must not pick "G".
        owl::TListBox& list = palette.GetList();
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetString(i) == text) return list.UserSelect({i});
        ADD_FAILURE() << "no entry " << text;
    }
    static std::vector<std::string> Entries(const DefinitionListPalette& palette) {
        // The names keep the order of the list, which the sorting checks depend on.
        std::vector<std::string> names;
        for (int i = 0; i < palette.GetList().GetCount(); ++i) names.push_back(palette.GetList().GetString(i));
        return names;
    }

    OrnamentPalette* ornaments = nullptr;
    DynamicPalette* dynamics = nullptr;
    RegionPalette* regions = nullptr;
    SymbolPalette* symbols = nullptr;
    GuitarTabPalette* chords = nullptr;
};

TEST_F(PlacingPalettes, TheNextOrnamentCommandStepsFromTheLastOrnamentAndWraps) {
    // The index starts at 0 and the command steps before it chooses, so the first call lands on
    // index 1: button 2601 with glyph 131, not button 2600.
    ornaments->Command(OrnamentPalette::kNextOrnamentId);
    EXPECT_EQ(desk.GetCurrentPalette(), ornaments);
    EXPECT_EQ(score.context.GetMusicTool()->GetType(), 2);
    EXPECT_EQ(Glyph(*ornaments), 131) << "the index starts at the first ornament";
    EXPECT_EQ(LitBetween(*ornaments, 2600, 2623), std::vector<int>{2601});
    EXPECT_EQ(Carried(), ornaments->GetPrototype());

    // Button 2623 is index 23, the last of the 24, so the next step has to come round to index 0
    // and glyph 130.
    ornaments->Command(2623);
    EXPECT_EQ(Glyph(*ornaments), 160);
    ornaments->Command(OrnamentPalette::kNextOrnamentId);
    EXPECT_EQ(Glyph(*ornaments), 130);
    EXPECT_EQ(LitBetween(*ornaments, 2600, 2623), std::vector<int>{2600});

    // From another palette: the ornaments become current again and go on from the last one.
    dynamics->Command(2906);
    // Choosing in the dynamics palette puts out the ornament's light but leaves its index at 0,
    // which is why the next step gives 2601 again.
    EXPECT_TRUE(LitBetween(*ornaments, 2600, 2623).empty());
    ornaments->Command(OrnamentPalette::kNextOrnamentId);
    EXPECT_EQ(desk.GetCurrentPalette(), ornaments);
    EXPECT_EQ(LitBetween(*ornaments, 2600, 2623), std::vector<int>{2601});
    EXPECT_TRUE(LitBetween(*dynamics, 2900, 2910).empty());

    // An unknown id keeps the ornament and makes a new prototype of it.
    const auto before = ornaments->GetPrototype();
    // The old prototype is still held in a local pointer while the new one is made, so its address
    // cannot be reused and comparing the pointers is a sound test for a new object.
    ornaments->Command(4711);
    EXPECT_EQ(Glyph(*ornaments), 131);
    EXPECT_NE(ornaments->GetPrototype(), before);

    // Every button gives its own glyph, 141 to 144 and 157 to 159 having none.
    const std::vector<int> glyphs = {130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 145,
                                     146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 160};
    // The gaps shift the glyphs against the ids: index 10 is 140 but index 11 is 145, so a glyph
    // cannot be reckoned by adding the index to 130.
    EXPECT_EQ(OrnamentPalette::Glyphs(), glyphs);
    for (int i = 0; i < 24; ++i) {
        ornaments->Command(2600 + i);
        EXPECT_EQ(Glyph(*ornaments), glyphs[static_cast<std::size_t>(i)]) << 2600 + i;
    }
}

TEST_F(PlacingPalettes, DynamicsRunFromPppAtTheTopAndAnUnknownIdKeepsThePrototype) {
    // Before any choice there is nothing to keep, so the unknown id makes the palette current
    // while both the palette and the tool stay without a prototype.
    dynamics->Command(4711);
    EXPECT_EQ(desk.GetCurrentPalette(), dynamics);
    EXPECT_EQ(dynamics->GetPrototype(), nullptr);
    EXPECT_EQ(Carried(), nullptr);

    // The first three buttons stand in reverse order of their ids, and from 2903 on id and row
    // rise together. The glyph still follows the id: 2900 has 161, 2902 has 163 and 2910 has 171.
    const int topToBottom[] = {2902, 2901, 2900, 2903, 2904, 2905, 2906, 2907, 2908, 2909, 2910};
    const int glyphs[] = {163, 162, 161, 164, 165, 166, 167, 168, 169, 170, 171};
    for (int row = 0; row < 11; ++row) {
        SCOPED_TRACE(topToBottom[row]);
        const zt::QRBBitButton* button = dynamics->GetButton(topToBottom[row]);
        ASSERT_NE(button, nullptr);
        // The dynamics fill a single column, so x stays 0 and row 3, for example, starts at 18 + 3
        // * 26 = 96.
        EXPECT_EQ(button->GetTemplateRect().TopLeft(), owl::TPoint(0, 18 + row * 26));
        dynamics->Command(topToBottom[row]);
        EXPECT_EQ(Glyph(*dynamics), glyphs[row]);
        EXPECT_EQ(LitBetween(*dynamics, 2900, 2910), std::vector<int>{topToBottom[row]});
    }
    const auto kept = dynamics->GetPrototype();
    dynamics->Command(4711);
    EXPECT_EQ(dynamics->GetPrototype(), kept);
    EXPECT_EQ(Carried(), kept);
    // The unknown id still puts out the light of the last choice, although the tool goes on
    // carrying that choice's prototype.
    EXPECT_TRUE(LitBetween(*dynamics, 2900, 2910).empty());
}

TEST_F(PlacingPalettes, EachRegionButtonMakesItsKindOfPrototype) {
    regions->Command(4711);
    EXPECT_EQ(Carried(), nullptr) << "nothing before the first choice";

    // The ids run across two columns and then down: 3007 is the eighth button, in column 1 of row
    // 3, at (36, 18 + 3 * 26) = (36, 96). The last button has row 7 to itself and stands half a
    // column in, at x = 18. Its class name is null because its type is checked by a cast after the
    // loop.
    const struct {
        int id;
        const char* className;
        owl::TPoint place;
    } rows[] = {{3000, "PedalRegion", {0, 18}},
                {3001, "PedalUpRegion", {36, 18}},
                {3002, "DoubleBar", {0, 44}},
                {3003, "EndOfSong", {36, 44}},
                {3004, "RepeatStart", {0, 70}},
                {3005, "RepeatEnd", {36, 70}},
                {3006, "CrescendoRegion", {0, 96}},
                {3007, "DecrescendoRegion", {36, 96}},
                {3008, "LowOctaveRegion", {0, 122}},
                {3009, "HighOctaveRegion", {36, 122}},
                {3010, "RepeatRegion", {0, 148}},
                {3011, "RepeatContinue", {36, 148}},
                {3012, "Pad", {0, 174}},
                {3013, "ScaleRegion", {36, 174}},
                {3014, nullptr, {18, 200}}};  // a multi-bar rest, below
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(regions->GetButton(row.id)->GetTemplateRect().TopLeft(), row.place);
        regions->Command(row.id);
        ASSERT_NE(regions->GetPrototype(), nullptr);
        if (row.className) {
            EXPECT_EQ(regions->GetPrototype()->GetClassName(), row.className);
        }
        // A prototype stays at tick 0 and without a stave, while the tool carries the very object
        // the palette holds.
        EXPECT_EQ(regions->GetPrototype()->GetTick(), 0);
        EXPECT_EQ(regions->GetPrototype()->GetStave(), nullptr) << "not placed in the song";
        EXPECT_EQ(Carried(), regions->GetPrototype());
        EXPECT_EQ(LitBetween(*regions, 3000, 3014), std::vector<int>{row.id});
    }
    // This relies on 3014 being the last row of the table, as the prototype looked at here is the
    // one the loop left behind. A row added after it would make the cast give null.
    const auto rest = std::dynamic_pointer_cast<MultiBarRestRegion>(regions->GetPrototype());
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetCount(), 1);
    regions->Command(3013);
    const auto space = std::dynamic_pointer_cast<ScaleRegion>(regions->GetPrototype());
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->GetFactor(), 100);
    EXPECT_TRUE(space->IsRelativeToGlobalWidth());
    regions->Command(3012);
    EXPECT_EQ(std::dynamic_pointer_cast<Pad>(regions->GetPrototype())->GetWidth(), 2);
    const auto kept = regions->GetPrototype();
    // The unknown id comes after a real choice this time, so the tool must still carry the pad
    // made just before.
    regions->Command(4711);
    EXPECT_EQ(Carried(), kept);
}

TEST_F(PlacingPalettes, TheListsShowTheDefinitionsSortedAndFollowNewOnes) {
    symbols->FillSymbolList();
    chords->FillChordList();
    // Case is ignored, and neighbours with equal names pass, because is_sorted complains only
    // where a later name sorts before an earlier one.
    const auto sorted = [](const std::vector<std::string>& names) {
        return std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        });
    };
    const auto names = Entries(*symbols);
    ASSERT_EQ(names.size(), score.context.GetSupportLists().symbolDefinitions.size());
    EXPECT_TRUE(sorted(names));
    EXPECT_EQ(Entries(*chords).size(), score.context.GetSupportLists().guitarTabDefinitions.size());

    // A song's own definitions join the lists when the song reader announces them.
    score.context.GetSupportLists().guitarTabDefinitions.push_back(
        std::make_shared<GuitarTabDefinition>("Aaa7", "Aaa7", "xo.o.o", std::string(6, GuitarTabDefinition::kNut)));
    // The list is not filled by hand a second time, so the new chord can get in only through this
    // event.
    score.notifier->FireEvent(GuitarTabDefinitionsChanged);
    const auto chordNames = Entries(*chords);
    // Equal counts show that the list was built anew. Had the event appended to the old entries,
    // nearly all the names would stand there twice.
    EXPECT_EQ(chordNames.size(), score.context.GetSupportLists().guitarTabDefinitions.size());
    EXPECT_NE(std::find(chordNames.begin(), chordNames.end(), "Aaa7"), chordNames.end());
    EXPECT_TRUE(sorted(chordNames));
}

TEST_F(PlacingPalettes, ChoosingAnEntrySetsTheContextsChoiceAndHandsAPrototype) {
    symbols->FillSymbolList();
    chords->FillChordList();
    Choose(*symbols, "Coda");
    EXPECT_EQ(desk.GetCurrentPalette(), symbols);
    EXPECT_EQ(score.context.GetMusicTool()->GetType(), 2);
    ASSERT_NE(score.context.GetCurrentSymbol(), nullptr);
    EXPECT_EQ(score.context.GetCurrentSymbol()->GetName(), "Coda");
    const auto symbol = std::dynamic_pointer_cast<Symbol>(symbols->GetPrototype());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetName(), "Coda");
    EXPECT_EQ(Carried(), symbol);

    // The symbol lookup ignores case, the chord lookup does not.
    symbols->GetList().AddString("SEGNO");
    // The entry was added to the list box alone and no definition is spelt this way, so the choice
    // has to be resolved by name. "SEGNO" must find the definition "Segno".
    Choose(*symbols, "SEGNO");
    ASSERT_NE(score.context.GetCurrentSymbol(), nullptr);
    EXPECT_EQ(score.context.GetCurrentSymbol()->GetName(), "Segno");
    symbols->GetList().AddString("Nothing Like It");
    Choose(*symbols, "Nothing Like It");
    // An entry without a definition clears the context's choice instead of leaving the previous
    // symbol, Segno, in place.
    EXPECT_EQ(score.context.GetCurrentSymbol(), nullptr);

    Choose(*chords, "G");
    EXPECT_EQ(desk.GetCurrentPalette(), chords);
    EXPECT_EQ(symbols->GetList().GetSelIndex(), -1) << "another palette current clears the selection";
    const auto& definitions = score.context.GetSupportLists().guitarTabDefinitions;
    const auto g = FindGuitarTabDefinition(definitions, "G");
    ASSERT_NE(g, nullptr);
    // The context's chord index counts from 1, so the first definition has index 1 and sits at
    // position 0. An index of 0 means no chord; here it would turn into a huge position, and at()
    // would throw instead of reading a wrong entry.
    EXPECT_EQ(definitions.at(static_cast<std::size_t>(score.context.GetGuitarTabIndex() - 1)), g);
    const auto chord = std::dynamic_pointer_cast<GuitarTab>(chords->GetPrototype());
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->GetName(), "G");
    chords->GetList().AddString("g");
    Choose(*chords, "g");
    // "G" was the choice until now, so 0 shows that the failed lookup of "g" resets the index and
    // does not keep the old one.
    EXPECT_EQ(score.context.GetGuitarTabIndex(), 0);

    // The same symbol again after the list was cleared: a new prototype.
    Choose(*symbols, "Coda");
    const auto first = symbols->GetPrototype();
    // A region is chosen in between so that the symbol list loses its selection. Picking "Coda" is
    // then a fresh choice of the same entry, and the pointer held in first makes the comparison
    // reliable.
    regions->Command(3000);
    EXPECT_EQ(symbols->GetList().GetSelIndex(), -1);
    Choose(*symbols, "Coda");
    EXPECT_NE(symbols->GetPrototype(), first);
    EXPECT_EQ(desk.GetCurrentPalette(), symbols);
}

TEST_F(PlacingPalettes, ClosingHidesEachPaletteThroughItsOwnToggle) {
    // The desk records a caption for each toggle it receives, so the list checks both that every
    // palette asks once and that they ask in the order they were added.
    for (Palette* palette : palettes) palette->OnClose();
    EXPECT_EQ(desk.toggles, (std::vector<std::string>{"Ornaments", "Dyn.", "Regions", "Symbols", "Guitar Chords"}));
}

// A person choosing in each palette and clicking on the page: the note tool places a copy.
TEST_F(PlacingPalettes, TheNoteToolPlacesWhatEachPaletteOffers) {
    symbols->FillSymbolList();
    chords->FillChordList();
    score.Show(900, 400, 12);
    owl::TWindowTester hand(*score.window);
    // One click is a move to the point, a press and a release there. Messages are pumped before it
    // returns, so the caller can look at the song straight away.
    const auto click = [&](int tick, int pitch) {
        const owl::TPoint at = score.ToClient(score.PointOf(tick, pitch, stave));
        hand.MoveMouse(at);
        hand.ButtonDown(MK_LBUTTON, at);
        hand.ButtonUp(MK_LBUTTON, at);
        owl::TDialogTester::Pump();
    };
    // The steps lie 480 ticks apart, so no two objects share a tick and each can be found in the
    // dump by class and tick, such as "Ornament @480" for the forte.
    const struct {
        const char* what;
        std::function<void()> choose;
        int tick;
        const char* className;
    } steps[] = {
        {"trill", [&] { ornaments->Command(2602); }, 0, "Ornament"},
        {"forte", [&] { dynamics->Command(2906); }, 480, "Ornament"},
        {"crescendo", [&] { regions->Command(3006); }, 960, "CrescendoRegion"},
        {"segno", [&] { Choose(*symbols, "Segno"); }, 1440, "Symbol"},
        {"C chord", [&] { Choose(*chords, "C"); }, 1920, "GuitarTab"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.choose();
        click(step.tick, 45);
        const std::string dump = score.Dump();
        EXPECT_NE(dump.find(std::string(step.className) + " @" + std::to_string(step.tick)), std::string::npos) << dump;
    }
    // The trill and the forte are both of class Ornament, so the dump cannot tell them apart.
    // Their glyphs can: 132 comes from button 2602 and 167 from button 2906. Both of the song's
    // lists are searched, and each match adds one.
    int glyphs = 0;
    for (const auto& [key, entry] : *score.song->GetExtrasList())
        if (const auto* ornament = dynamic_cast<const Ornament*>(entry.get()))
            glyphs += ornament->GetGlyph() == 132 || ornament->GetGlyph() == 167;
    for (const auto& [key, entry] : *score.song->GetNoteList())
        if (const auto* ornament = dynamic_cast<const Ornament*>(entry.get()))
            glyphs += ornament->GetGlyph() == 132 || ornament->GetGlyph() == 167;
    EXPECT_EQ(glyphs, 2);
    score.Save("placing-palettes-page");
}

// An ornament lands where it was clicked, on a treble and on a bass stave: its tone is the
// stave step under the click (35 on the middle line, one a half spacing) and its glyph stands
// on that step.
TEST_F(PlacingPalettes, AnOrnamentIsStoredAndDrawnWhereItWasClicked) {
    // The second stave is added before the window is shown, and the cases below use both staves at
    // the same ticks.
    auto bass = score.AddStave("Bass", 1);
    score.Show(900, 400, 12);
    owl::TWindowTester hand(*score.window);
    // No two cases share both stave and tick, which is what lets the search below find the
    // ornament of its own click. Each stave gets a click on the middle line, one above it and one
    // below.
    const struct {
        std::shared_ptr<Stave> on;
        int tick;
        int spacesAboveMiddle2;  // in half spacings
    } cases[] = {{stave, 0, 0}, {stave, 240, 4}, {stave, 480, -6}, {bass, 0, 0}, {bass, 240, 3}, {bass, 480, -5}};
    // One choice serves all six clicks, since the tool places a copy and goes on carrying the
    // prototype.
    ornaments->Command(2614);  // fermata
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on->GetName() + " " + std::to_string(c.spacesAboveMiddle2));
        auto* lines = score.context.GetPageLayout();
        const auto line = lines->GetLines().at(0);
        // The ruler is set just inside the first line of the page before the stave's middle line
        // is asked for, and the click is then reckoned from that value.
        lines->SetCurrentRuler(line->GetTop() + 1);
        const int s = score.context.GetWidth();
        // Positive offsets go up the stave, so they are taken from y, which grows downwards. The
        // product is formed before the halving, so odd offsets lose less: with a spacing of 7,
        // three half spacings give 21 / 2 = 10, not 3 * 3 = 9.
        const int y = score.song->GetStaveList()->GetStaveMiddleLineY(c.on) - c.spacesAboveMiddle2 * s / 2;
        const owl::TPoint at = score.ToClient({score.window->TickToX(c.tick, 1), y});
        hand.MoveMouse(at);
        hand.ButtonDown(MK_LBUTTON, at);
        hand.ButtonUp(MK_LBUTTON, at);
        owl::TDialogTester::Pump();

        std::shared_ptr<Ornament> placed;
        for (const auto& [key, entry] : *score.song->GetNoteList()) {
            auto ornament = std::dynamic_pointer_cast<Ornament>(entry);
            if (ornament && ornament->GetTick() == c.tick && ornament->GetStave() == c.on) placed = ornament;
        }
        ASSERT_TRUE(placed);
        // The tone rises by one for each half spacing: a click 4 above the middle line gives 39,
        // one 6 below it gives 29.
        EXPECT_EQ(placed->GetTone(), 35 + c.spacesAboveMiddle2);
        // The page is painted again before the drawn entry is looked up. Its height may differ
        // from the click by one pixel, which leaves room for rounding.
        score.Repaint();
        const auto shown = score.WholeEntryOf(placed);
        ASSERT_TRUE(shown);
        EXPECT_NEAR(score.ToClient(shown->GetPosition()).y, at.y, 1);
    }
}

// All three channels must be below 100, so pale fringe pixels and bright colours do not count:
// (99, 99, 99) is ink and (100, 0, 0) is not.
bool IsPictureInk(const owl::TColor& colour) {
    return colour.Red() < 100 && colour.Green() < 100 && colour.Blue() < 100;
}

// Every picture the buttons name is drawn, with ink inside its frame and none on its edge (a
// clipped glyph would touch it), and centred; all of them go on one sheet to look at.
TEST_F(PlacingPalettes, EveryButtonPictureIsDrawnCentredAndUnclipped) {
    std::vector<int> ids;
    for (int id = 2131; id <= 2178; ++id) ids.push_back(id);
    for (int id = 2031; id <= 2052; ++id) ids.push_back(id);
    for (int id = 2197; id <= 2224; ++id) ids.push_back(id);
    ids.push_back(2294);
    ids.push_back(2295);
    constexpr int kColumns = 10;
    const int count = static_cast<int>(ids.size());
    // Each picture of 30 by 20 gets a cell of 34 by 24. The row count is rounded up so that a
    // partly filled last row still fits; the 100 ids listed above fill exactly ten rows, a sheet
    // of 340 by 240.
    owl::TBitmap sheet(kColumns * 34, ((count + kColumns - 1) / kColumns) * 24);
    owl::TMemoryDC dc(sheet);
    dc.FillRect(owl::TRect(0, 0, sheet.Width(), sheet.Height()), owl::TBrush(owl::TColor(255, 255, 255)));
    for (int i = 0; i < count; ++i) {
        const int id = ids[static_cast<std::size_t>(i)];
        SCOPED_TRACE(id);
        const auto picture = owl::LoadBitmapResource(id);
        ASSERT_NE(picture, nullptr);
        // The size is asserted, not just expected, because the pixel loops and the copy below use
        // 30 and 20 as fixed bounds.
        ASSERT_EQ(picture->Width(), 30);
        ASSERT_EQ(picture->Height(), 20);
        int ink = 0;
        int edge = 0;
        // The starting values are the wrong way round on purpose, so the first ink pixel sets
        // both. The right bound lies one past the last ink column: ink in columns 10 to 19 gives
        // 10 and 20, and so margins of 10 on either side.
        int left = 30;
        int right = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                if (!IsPictureInk(picture->GetPixel(x, y))) continue;
                ++ink;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                if (x == 0 || y == 0 || x == 29 || y == 19) ++edge;
            }
        EXPECT_GT(ink, 6);
        EXPECT_EQ(edge, 0);
        // A glyph stands centred across: its margins left and right differ by a few pixels at
        // most (a faint fringe counts on one side and not the other).
        const bool glyph = id < 2180;
        if (glyph) {
            EXPECT_LE(std::abs(left - (30 - right)), 3);
        }
        owl::TMemoryDC from(*picture);
        // The offset of 2 centres the picture in its cell. Picture 23, for example, goes to column
        // 3 of row 2, at (104, 50).
        dc.BitBlt((i % kColumns) * 34 + 2, (i / kColumns) * 24 + 2, 30, 20, from, 0, 0, SRCCOPY);
    }
    std::filesystem::create_directories("pictures");
    EXPECT_TRUE(sheet.SaveAsPng("pictures/placing-palettes-pictures.png"));
}

// The five palettes as shown, with a choice made in each, written as pictures to look at; a
// real click on a button reaches the palette.
TEST_F(PlacingPalettes, ThePalettesAsShown) {
    // The size is put into Attr before Create, which takes the window's measures from there.
    desk.Attr.W = 700;
    desk.Attr.H = 400;
    ASSERT_TRUE(desk.Create());
    desk.Show(SW_SHOW);
    symbols->FillSymbolList();
    chords->FillChordList();
    int x = 0;
    // The palettes stand side by side with gaps of 10, starting at 0, 84, 132, 216 and 378. The
    // last ends at 530, so all of them fit into the desk's width of 700.
    for (Palette* palette : palettes) {
        palette->MoveWindow(owl::TRect(x, 0, x + palette->Attr.W, palette->Attr.H));
        x += palette->Attr.W + 10;
    }
    // The button palettes follow the grid: 24 ornaments in two columns make 12 rows and a height
    // of 12 * 26 + 20 = 332. The two list palettes have a fixed size of their own.
    const struct {
        Palette* palette;
        int width;
        int height;
    } sizes[] = {
        {ornaments, 74, 332}, {dynamics, 38, 306}, {regions, 74, 228}, {symbols, 152, 170}, {chords, 152, 170}};
    for (const auto& size : sizes) {
        EXPECT_EQ(size.palette->GetWindowRect().Width(), size.width) << size.palette->GetText();
        EXPECT_EQ(size.palette->GetWindowRect().Height(), size.height) << size.palette->GetText();
    }
    {
        // Column 1 of row 3 starts at (36, 96), the place of button 3007. Ten pixels further in
        // each direction, at (46, 106), the click falls well inside the button and not on its
        // border.
        const owl::TPoint cell = Palette::CellPlace(1, 3);
        const owl::TPoint decrescendo(cell.x + 10, cell.y + 10);
        owl::TWindowTester click(*regions);
        click.ButtonDown(MK_LBUTTON, decrescendo);
        click.ButtonUp(MK_LBUTTON, decrescendo);
        owl::TDialogTester::Pump();
    }
    ASSERT_NE(regions->GetPrototype(), nullptr) << "the click reached the palette";
    EXPECT_EQ(regions->GetPrototype()->GetClassName(), "DecrescendoRegion");
    std::filesystem::create_directories("pictures");
    const struct {
        Palette* palette;
        std::function<void()> choose;
        const char* file;
    } shots[] = {
        {ornaments, [&] { ornaments->Command(2614); }, "ornamentpalette"},
        {dynamics, [&] { dynamics->Command(2906); }, "dynamicpalette"},
        {regions, [&] { regions->Command(3006); }, "regionpalette"},
        {symbols, [&] { Choose(*symbols, "Coda"); }, "symbolpalette"},
        {chords, [&] { Choose(*chords, "C"); }, "guitartabpalette"},
    };
    for (const auto& shot : shots) {
        // Each picture is saved right after its own choice, because a choice in one palette clears
        // the button or selection shown in the others. Making all the choices first would leave
        // just the last palette with something lit.
        shot.choose();
        owl::TDialogTester::Pump();
        EXPECT_TRUE(owl::TWindowTester(*shot.palette).SaveShownImage(std::string("pictures/") + shot.file + ".png"));
    }
}

}  // namespace
}  // namespace zt::test
