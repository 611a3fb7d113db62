// Ornaments, rests and dynamics, and symbols with their definitions' packed form.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/undo.h"
#include "notation/ornament.h"
#include "notation/restplacement.h"
#include "notation/symbol.h"
#include "notation/symboldefinition.h"
#include "notes/note.h"
#include "song/displayobject.h"
#include "song/notelist.h"
#include "support/notation_canvas.h"
#include "support/notation_world.h"

namespace zt::test {
namespace {

class OrnamentsTest : public ::testing::Test {
protected:
    OrnamentsTest() {
        world.context.SetWidth(100);
        track = world.Listed("Piano");
        stave = world.ListedStave("Treble");
    }
    std::shared_ptr<Ornament> MakeOrnament(int glyph, int tick = 0, int tone = 35, int offset = 0) {
        return CreateOrnament(world.Services(), track, stave, tick, tone, glyph, offset);
    }
    std::shared_ptr<Symbol> MakeSymbol(const std::string& name, int tick = 0, int tone = 35) {
        return CreateSymbol(world.Services(), track, stave, tick, tone, name, 0);
    }

    NotationWorld world;
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
};

TEST(RestGlyphs, FollowTheNoteValueAndDots) {
    const struct {
        int value, dots, glyph;
    } cases[] = {{6, 0, 115}, {6, 1, 113}, {5, 0, 114}, {5, 1, 126}, {4, 0, 116}, {4, 1, 121},
                 {3, 0, 117}, {0, 0, 120}, {0, 1, 125}, {7, 0, 116}, {4, 2, 116}, {8, 1, 116}};
    for (const auto& c : cases) {
        EXPECT_EQ(Ornament::RestGlyphFor(c.value, c.dots), c.glyph) << c.value << " with " << c.dots << " dots";
    }
}

// The dialog takes the double sharp below the rests (112) for a rest as well; nothing else does.
TEST(RestGlyphs, TheEditDialogsRangeReachesOneBelowTheRests) {
    const struct {
        int glyph;
        bool rest, editedAsRest;
    } cases[] = {{111, false, false}, {112, false, true}, {113, true, true}, {126, true, true}, {127, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsRestGlyph(c.glyph), c.rest) << c.glyph;
        EXPECT_EQ(Ornament::IsEditedAsRest(c.glyph), c.editedAsRest) << c.glyph;
    }
}

TEST_F(OrnamentsTest, APlacedCopyTakesTheDisplayPitchLessSixAndThePrototypesGlyph) {
    auto prototype = CreatePaletteOrnament(world.Services(), 148);
    prototype->Incorporate(0, stave, track, 480, 41);
    ASSERT_EQ(world.model.song->GetNoteList()->size(), 1);
    auto placed = std::dynamic_pointer_cast<Ornament>(world.model.song->GetNoteList()->begin()->second);
    EXPECT_EQ(placed->GetTone(), 35);
    EXPECT_EQ(placed->GetGlyph(), 148);
    EXPECT_EQ(placed->GetTick(), 480);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Ornament");

    world.context.SetPlayBusy(true);
    prototype->Incorporate(0, stave, track, 960, 41);
    EXPECT_EQ(world.model.song->GetNoteList()->size(), 1) << "nothing is added while the song plays";
}

// A click on a line puts a crotchet or shorter rest across that line, as songs store it two
// steps further down; the minim rest sits on the line and the semibreve rest hangs from it.
TEST_F(OrnamentsTest, ARestClickedOnALineStandsAcrossIt) {
    const struct {
        int glyph, tone;
    } cases[] = {{116, 31}, {118, 31}, {121, 31}, {125, 31}, {114, 35}, {115, 35}, {126, 35}, {113, 35}};
    for (const auto& c : cases) {
        auto prototype = CreatePaletteOrnament(world.Services(), c.glyph);
        prototype->Incorporate(0, stave, track, 480, 41);  // the middle line
        std::shared_ptr<Ornament> placed;
        for (const auto& [key, entry] : *world.model.song->GetNoteList()) {
            auto rest = std::dynamic_pointer_cast<Ornament>(entry);
            if (rest && rest->GetGlyph() == c.glyph) placed = rest;
        }
        ASSERT_TRUE(placed) << c.glyph;
        EXPECT_EQ(placed->GetTone(), c.tone) << c.glyph;
    }
}

// A crotchet rest stored on the bottom line stands across the middle line; a note sounding with
// it there sends it out of the way, below an upper voice and above a lower one.
TEST_F(OrnamentsTest, ARestGivesWayToTheNotesSoundingWithIt) {
    const int middle = (stave->GetSpaceAbove() + 2) * 100;  // the page's y of the middle line
    const int middleTone = (1000 - middle) / 50;             // the note tone the page puts there
    const struct {
        const char* name;
        int noteTick, duration, stem;
        int restY;  // the rest's origin, stored two spacings below the middle line
    } cases[] = {
        {"an upper voice's note", 480, 240, Note::kStemUp, middle + 200 + 300},
        {"a lower voice's note", 480, 240, Note::kStemDown, middle + 200 - 200},
        // Begun before the rest, it still sounds, but its head stands clear to the left.
        {"a long note begun before", 0, 960, Note::kStemUp, middle + 200},
        {"a note after the rest", 720, 240, Note::kStemUp, middle + 200},
        {"a note before the rest", 240, 240, Note::kStemUp, middle + 200},
    };
    int bar = 0;
    for (const auto& c : cases) {
        bar += 1920;  // each case in a bar of its own
        auto note = CreateNote(world.Services(), track, stave, {.tick = bar + c.noteTick, .tone = middleTone},
                               {.duration = c.duration, .velocity = 100, .stemDirection = c.stem});
        world.model.song->GetNoteList()->Attach(note);
        auto rest = MakeOrnament(116, bar + 480, 31);
        world.model.song->GetNoteList()->Attach(rest);
        const auto shown = rest->Placements();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].anchor, (owl::TPoint{bar + 480, c.restY})) << c.name;
        EXPECT_EQ(rest->GetTone(), 31) << c.name << ": only the drawing moves";
    }
}

TEST_F(OrnamentsTest, OfTwoRestsAtOneTimeTheLaterGivesWay) {
    auto first = MakeOrnament(116, 480, 31);
    world.model.song->GetNoteList()->Attach(first);
    auto second = MakeOrnament(118, 480, 31);
    world.model.song->GetNoteList()->Attach(second);
    auto next = MakeOrnament(116, 720, 31);  // the next beat: no clash
    world.model.song->GetNoteList()->Attach(next);
    const int stored = (stave->GetSpaceAbove() + 2) * 100 + 200;
    EXPECT_EQ(first->Placements()[0].anchor.y, stored);
    EXPECT_GT(second->Placements()[0].anchor.y, stored);
    EXPECT_EQ(next->Placements()[0].anchor.y, stored);
}

// Three voices at once: the upper one's note pushes the first rest down, and the second rest
// gives way to where the first is drawn, not to where it is stored.
TEST_F(OrnamentsTest, ARestGivesWayToAnotherRestWhereThatOneIsDrawn) {
    const int middle = (stave->GetSpaceAbove() + 2) * 100;
    const int middleTone = (1000 - middle) / 50;
    auto note = CreateNote(world.Services(), track, stave, {.tick = 480, .tone = middleTone},
                           {.duration = 240, .velocity = 100, .stemDirection = Note::kStemUp});
    world.model.song->GetNoteList()->Attach(note);
    auto first = MakeOrnament(116, 480, 31);
    world.model.song->GetNoteList()->Attach(first);
    auto second = MakeOrnament(116, 480, 31);
    world.model.song->GetNoteList()->Attach(second);
    const auto firstAt = first->Placements()[0].anchor;
    const auto secondAt = second->Placements()[0].anchor;
    ASSERT_GT(firstAt.y, middle + 200) << "the first gives way to the note";
    const auto firstInk = notation::RestInk(116, firstAt, 100);
    const auto secondInk = notation::RestInk(116, secondAt, 100);
    ASSERT_TRUE(firstInk && secondInk);
    const bool apart = secondInk->top >= firstInk->bottom || firstInk->top >= secondInk->bottom;
    EXPECT_TRUE(apart) << firstAt.y << " / " << secondAt.y;
}

// A rest finds the rests it may meet among its own stave's ornaments, which the list keeps by
// stave and tick as ornaments come, go and change stave.
TEST_F(OrnamentsTest, AStavesOrnamentsAreFoundByTickAsTheyComeGoAndChangeStave) {
    auto& list = *world.model.song->GetNoteList();
    auto other = world.ListedStave("Bass", {}, 1);
    const auto listed = [&](int glyph, int tick, const std::shared_ptr<Stave>& on) {
        auto ornament = CreateOrnament(world.Services(), track, on, tick, 35, glyph, 0);
        list.Attach(ornament);
        return ornament;
    };
    auto opening = listed(116, 0, stave);
    auto middle = listed(148, 480, stave);
    listed(116, 960, stave);
    listed(116, 480, other);
    list.Attach(CreateNote(world.Services(), track, stave, {.tick = 480, .tone = 30},
                           {.duration = 240, .velocity = 100, .stemDirection = Note::kStemUp}));
    const auto ticks = [&](const std::shared_ptr<Stave>& on, int first, int last) {
        std::vector<int> seen;
        list.ForEachOrnamentNear(*on, first, last, [&](const NoteList::Entry& entry) {
            seen.push_back(std::dynamic_pointer_cast<Ornament>(entry)->GetTick());
        });
        return seen;
    };
    const struct {
        const char* name;
        bool treble;
        int first, last;
        std::vector<int> wanted;
    } cases[] = {
        {"both ends held", true, 0, 480, {0, 480}},
        {"inside the ends", true, 1, 959, {480}},
        {"to the last", true, 481, 960, {960}},
        {"the other stave's own", false, 0, 960, {480}},
        {"an empty range", true, 480, 0, {}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(ticks(each.treble ? stave : other, each.first, each.last), each.wanted) << each.name;
    }

    listed(116, 240, stave);
    EXPECT_EQ(ticks(stave, 0, 480), (std::vector<int>{0, 240, 480})) << "one listed since";
    ASSERT_EQ(list.Detach(middle, 1), 1);
    EXPECT_EQ(ticks(stave, 0, 480), (std::vector<int>{0, 240})) << "one gone";
    opening->SetStave(other);
    EXPECT_EQ(ticks(stave, 0, 480), (std::vector<int>{240})) << "one moved away";
    EXPECT_EQ(ticks(other, 0, 960), (std::vector<int>{0, 480})) << "and found on its new stave";
}

TEST_F(OrnamentsTest, BoundsReachFiveSpacingsAboveAndOneBelow) {
    for (const int glyph : {148, 112, 113, 116, 120, 126, 127}) {
        const auto box = MakeOrnament(glyph)->GetBoundingRect();
        EXPECT_EQ(box.left, -50) << glyph;
        EXPECT_EQ(box.top, -500) << glyph;
        EXPECT_EQ(box.bottom, 100) << glyph;
        EXPECT_GT(box.right, 50) << glyph << ": the glyph's width and half a spacing";
    }
}

// Songs store a semibreve rest on the fourth line, a minim rest on the middle line and every
// shorter rest on the bottom line. From there the semibreve hangs from its position, the minim
// sits on it, and a shorter rest stands across the line two spacings up, the middle line, as a
// printed rest does.
TEST_F(OrnamentsTest, EveryRestStandsWhereSongsStoreIt) {
    constexpr int s = 100;
    const owl::TPoint at{600, 1000};
    const struct {
        int glyph;
        double top, bottom;  // spacings of the ink above the position, at most a fifth off
    } hanging[] = {{115, 0, -0.6}, {113, 0.7, -0.6}, {114, 0.6, 0}, {126, 0.7, 0}};
    const int shorter[] = {116, 117, 118, 119, 120, 121, 122, 123, 124, 125};
    const auto inkOf = [&](int glyph) {
        auto rest = MakeOrnament(glyph);
        NotationCanvas canvas(1200, 2000, s, 10);
        canvas.Draw(*rest, {.kind = Ornament::kDisplayKind, .position = at});
        const owl::TRect ink = canvas.InkBox();  // pixels, ten page units each
        // Spacings above the position, up positive.
        return std::pair{(at.y - ink.top * 10) / double(s), (at.y - ink.bottom * 10) / double(s)};
    };
    for (const auto& c : hanging) {
        const auto [top, bottom] = inkOf(c.glyph);
        EXPECT_NEAR(top, c.top, 0.2) << c.glyph;
        EXPECT_NEAR(bottom, c.bottom, 0.2) << c.glyph;
    }
    for (const int glyph : shorter) {
        const auto [top, bottom] = inkOf(glyph);
        EXPECT_GE(top, 2.5) << glyph << ": the middle line runs through the rest";
        EXPECT_LE(bottom, 1.5) << glyph << ": the middle line runs through the rest";
        EXPECT_LE(top, 4.0) << glyph << ": no higher than the top line";
    }
}

TEST_F(OrnamentsTest, AnOrnamentPushedOffThePageLeftHasNoDisplayObject) {
    EXPECT_TRUE(MakeOrnament(149, 100, 35, -200)->Placements().empty());
    const auto shown = MakeOrnament(149, 100, 37, 20)->Placements();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, 11);
    EXPECT_EQ(shown[0].anchor, (owl::TPoint{120, (stave->GetSpaceAbove() + 2) * 100 - 100}));
}

// A sign written over or under a head centres on it (the fermata's ink is 2.66 spacings wide);
// a mark that opens a span (Ped.) starts at its tick. A fermata below the middle line is turned
// over; other signs keep their glyph.
TEST_F(OrnamentsTest, AFermataCentresOnItsHeadAndFacesAwayFromTheStave) {
    const struct {
        int glyph;
        int tone;
        int x;
        int drawn;
    } cases[] = {{148, 37, 400 - 133, 148}, {148, 27, 400 - 133, 157}, {132, 37, 400 - 120, 132},
                 {149, 27, 400, 149}, {116, 31, 400, 116}};
    for (const auto& c : cases) {
        const auto ornament = MakeOrnament(c.glyph, 100, c.tone, 300);
        const auto shown = ornament->Placements();
        ASSERT_EQ(shown.size(), 1u) << c.glyph;
        EXPECT_EQ(shown[0].anchor.x, c.x) << c.glyph << " at " << c.tone;
        EXPECT_EQ(ornament->DrawnGlyph(), c.drawn) << c.glyph << " at " << c.tone;
    }
}

// Carried by a tool below the middle line, a fermata shows the turned glyph it will be drawn
// with once placed there; above it, the upright one. Other signs keep their glyph.
TEST_F(OrnamentsTest, ACarriedFermataShowsTheGlyphItWillBeDrawnWith) {
    const struct {
        int glyph;
        int tone;
        int drawn;
        int shift;
    } cases[] = {{148, 37, 148, 133}, {148, 27, 157, 133}, {132, 27, 132, 120}};
    // The test page puts a tone t at y = 1000 - 50 (t + 6): above the paper, so both pictures
    // look 2500 units higher.
    const auto raised = [](NotationCanvas& canvas) { canvas.Dc().SetWindowOrg({0, -2500}); };
    for (const auto& c : cases) {
        const int y = 1000 - 50 * (c.tone + 6);
        NotationCanvas carried(1200, 3000, 100);
        raised(carried);
        MakeOrnament(c.glyph)->DrawDragImage(carried.Dc(), {480, y}, 480, 0, stave, false);
        NotationCanvas expected(1200, 3000, 100);
        raised(expected);
        expected.Glyph(static_cast<char>(c.drawn), 480 - c.shift, y);
        EXPECT_GT(expected.Ink(), 0);
        EXPECT_TRUE(carried.SameAs(expected)) << c.glyph << " carried at " << c.tone;
    }
}

// A click anywhere on the glyph takes the ornament, as well as one on its handle.
TEST_F(OrnamentsTest, AnOrnamentIsTakenWhereItsGlyphIsDrawn) {
    const auto fermata = MakeOrnament(148, 100, 37, 300);
    const auto shown = fermata->CreateDisplayObjects();
    ASSERT_EQ(shown.size(), 1u);
    const auto& entry = *shown[0];
    const owl::TPoint origin = fermata->Placements()[0].anchor;
    const struct {
        int dx, dy;
        bool hit;
    } probes[] = {{0, 0, true}, {133, -75, true}, {260, -150, true}, {133, -250, false}, {-60, -75, false},
                  {133, 60, false}};
    for (const auto& p : probes) {
        EXPECT_EQ(entry.HitTest({origin.x + p.dx, origin.y + p.dy, 3}), p.hit) << p.dx << ", " << p.dy;
    }
}

TEST_F(OrnamentsTest, DroppingKeepsOffsetAndGlyph) {
    auto ornament = MakeOrnament(161, 0, 35, 25);
    ornament->AddToSongList(0);
    auto other = world.ListedStave("Bass", NotationWorld::BassLayout());
    world.model.song->StartNewOperation("Move Ornament");
    // Drawn without a clef: the tone is the display pitch read without one, less six.
    ornament->DropAt({0, 0}, {0, 1000 - 50 * (28 + 6)}, other, 240, 0, 0);
    EXPECT_EQ(ornament->GetTick(), 240);
    EXPECT_EQ(ornament->GetTone(), 28);
    EXPECT_EQ(ornament->GetStave(), other);
    EXPECT_EQ(ornament->GetXOffset(), 25);
    EXPECT_EQ(ornament->GetGlyph(), 161);
}

// Neither reads the clef at the drop's tick: the step under the point is the same on both staves.
TEST_F(OrnamentsTest, OrnamentsAndSymbolsDropOnTheStepUnderThePointUnderEitherClef) {
    const std::shared_ptr<Stave> staves[] = {stave, world.ListedStave("Bass", NotationWorld::BassLayout())};
    for (const auto& on : staves) {
        SCOPED_TRACE(on->GetName());
        const std::shared_ptr<MusicObjectImpl> objects[] = {MakeOrnament(113), MakeSymbol("Segno")};
        for (const auto& object : objects) {
            object->AddToSongList(0);
            object->DropAt({0, 0}, {0, 1000 - 50 * (40 + 6)}, on, 480, 0, 0);
            EXPECT_EQ(object->GetTone(), 40) << object->GetClassName();
            EXPECT_EQ(object->GetStave(), on) << object->GetClassName();
        }
    }
}

TEST_F(OrnamentsTest, DumpsOnlyInModeTwo) {
    std::ostringstream quiet;
    MakeOrnament(148, 480)->Dump(quiet);
    EXPECT_EQ(quiet.str(), "");
    world.context.SetDumpMode(2);
    std::ostringstream out;
    MakeOrnament(148, 480)->Dump(out);
    EXPECT_EQ(out.str(), "Ornament Beat 480\nPitch 35 Character code 148");
}

TEST_F(OrnamentsTest, RestsAndOtherOrnamentsAreCountedApart) {
    for (const int glyph : {113, 116, 126, 112, 127, 148, 161}) MakeOrnament(glyph)->AddToSongList(0);
    const auto* notes = world.model.song->GetNoteList();
    EXPECT_EQ(notes->CountOfType(74, nullptr, nullptr), 3) << "113 to 126";
    EXPECT_EQ(notes->CountOfType(75, nullptr, nullptr), 4);
    EXPECT_EQ(notes->CountOfType(74, nullptr, world.Listed("Other")), 0);
}

TEST(SymbolDefinitions, PackAndReadBack) {
    const SymbolDefinition definition("Breath", "Arial", 20, ",", -4, 7);
    const auto bytes = definition.ToBytes();
    EXPECT_EQ(bytes.size(), 6u + 5u + 1u + 12u);
    EXPECT_EQ(bytes[0], 6);
    EXPECT_EQ(bytes[7], 5);
    EXPECT_THAT(std::vector<int>(bytes.begin() + 13, bytes.begin() + 17), ::testing::ElementsAre(20, 0, 0, 0));
    EXPECT_EQ(bytes.back(), 7);
    const auto read = SymbolDefinition::FromBytes(bytes);
    EXPECT_EQ(read->GetName(), "Breath");
    EXPECT_EQ(read->GetFontName(), "Arial");
    EXPECT_EQ(read->GetText(), ",");
    EXPECT_EQ(read->GetSize(), 20);
    EXPECT_EQ(read->GetXOffset(), -4);
    EXPECT_EQ(read->GetYOffset(), 7);
}

TEST(SymbolDefinitions, LongTextsAreCutSoThatThePackedFormReadsBack) {
    const SymbolDefinition definition(std::string(200, 'n'), "Arial", 20, "t", 0, 0);
    const auto read = SymbolDefinition::FromBytes(definition.ToBytes());
    EXPECT_EQ(read->GetName(), std::string(127, 'n'));
}

TEST(SymbolDefinitions, AFieldRunningPastTheRecordIsRefused) {
    const auto whole = SymbolDefinition("Breath", "Arial", 20, ",", -4, 7).ToBytes();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW((void)SymbolDefinition::FromBytes(cut), std::out_of_range) << "cut to " << size;
    }
    auto lying = whole;
    lying[0] = 120;  // a name running far past the record
    EXPECT_THROW((void)SymbolDefinition::FromBytes(lying), std::out_of_range);
    lying[0] = 0x90;  // negative as a signed byte
    EXPECT_THROW((void)SymbolDefinition::FromBytes(lying), std::out_of_range);
}

TEST_F(OrnamentsTest, SymbolsFindTheirDefinitionIgnoringLetterCase) {
    auto* list = world.context.GetSymbolDefinitions();
    list->push_back(std::make_shared<SymbolDefinition>("Breath", "Arial", 20, ",", -4, 7));
    list->push_back(std::make_shared<SymbolDefinition>("BREATH", "Arial", 30, ";", 0, 0));
    EXPECT_EQ(MakeSymbol("breath")->GetDefinition(), list->front());
    EXPECT_EQ(MakeSymbol("Caesura")->GetDefinition(), nullptr);
    EXPECT_EQ(MakeSymbol("Caesura")->GetBoundingRect(), owl::TRect{});
    const auto font = MakeSymbol("breath")->FontOf(*list->front());
    EXPECT_EQ(font.lfHeight, 470) << "100 × 20 × 0.2351851851851852, rounded";
}

TEST_F(OrnamentsTest, UndoingAMoveToAnotherTrackPutsTheSignBack) {
    const std::shared_ptr<MusicObjectImpl> signs[] = {MakeSymbol("Breath"), MakeOrnament(84)};
    auto other = world.Listed("Violin");
    for (const auto& sign : signs) {
        SCOPED_TRACE(sign->GetClassName());
        sign->AddToSongList(0);
        world.model.song->StartNewOperation("Edit");
        sign->SetTrack(other);
        world.model.song->Undo();
        EXPECT_EQ(sign->GetTrack(), track);
        EXPECT_TRUE(sign->IsInSongList());
        EXPECT_EQ(world.model.song->GetNoteList()->CountOfType(sign->GetObjectType(), nullptr, track), 1);
        EXPECT_EQ(world.model.song->GetNoteList()->CountOfType(sign->GetObjectType(), nullptr, other), 0);
    }
}

TEST_F(OrnamentsTest, SymbolsPlaceByDisplayPitchLessSix) {
    auto prototype = CreatePaletteSymbol(world.Services(), "Breath");
    prototype->Incorporate(0, stave, track, 240, 43);
    ASSERT_EQ(world.model.song->GetNoteList()->size(), 1);
    auto placed = std::dynamic_pointer_cast<Symbol>(world.model.song->GetNoteList()->begin()->second);
    EXPECT_EQ(placed->GetTone(), 37);
    EXPECT_EQ(placed->GetName(), "Breath");
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Symbol");
    EXPECT_EQ(placed->GetY(), (stave->GetSpaceAbove() + 2) * 100 - 100);
}

// Both glyphs are drawn as they are under a tool's mouse (drawn twice they would not go
// away); only symbols say they take ties as ends.
TEST_F(OrnamentsTest, SymbolsAndOrnamentsAreCarriedOpaqueAndOnlySymbolsAreTieEnds) {
    const std::shared_ptr<MusicObjectImpl> symbol = MakeSymbol("Breath");
    const std::shared_ptr<MusicObjectImpl> ornament = MakeOrnament(100);
    EXPECT_TRUE(symbol->HasOpaqueCursor());
    EXPECT_TRUE(symbol->IsConnectable());
    EXPECT_TRUE(ornament->HasOpaqueCursor());
    EXPECT_FALSE(ornament->IsConnectable());
}

}  // namespace
}  // namespace zt::test
