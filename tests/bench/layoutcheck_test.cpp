// The collision check of laid-out pages: which pairs of symbols count, that every kind of
// symbol of a real page is measured and found where it collides, and the counts of the example
// and realistic songs, which must not grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/ipagesize.h"
#include "core/pagemarks.h"
#include "core/tones.h"
#include "display/displayclasses.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "display/printout.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "layoutcheck.h"
#include "notation/notationclasses.h"
#include "notation/crescendoregion.h"
#include "notation/highoctaveregion.h"
#include "notation/lowoctaveregion.h"
#include "notation/ornament.h"
#include "notes/beam.h"
#include "notes/connectorclasses.h"
#include "notes/note.h"
#include "realistic_songs.h"
#include "song/iconnector.h"
#include "song/iglyphobject.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "songbuilder.h"
#include "support/main_frame.h"
#include "support/source_tree.h"

namespace zt::test {
namespace {

using layoutcheck::Collision;
using layoutcheck::FileReport;
using layoutcheck::Point;
using layoutcheck::Symbol;
using layoutcheck::SymbolKind;

Symbol Box(SymbolKind kind, double left, double top, double right, double bottom, int entry) {
    Symbol symbol;
    symbol.kind = kind;
    symbol.outline = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    symbol.entry = entry;
    symbol.objectId = entry;
    symbol.staveIndex = 0;
    symbol.tick = entry * 240;
    return symbol;
}

Symbol Stem(double x, double top, double bottom, int entry) {
    Symbol stem = Box(SymbolKind::StemOrBeam, x - 4, top, x + 4, bottom, entry);
    stem.line = true;
    return stem;
}

Symbol InChord(Symbol symbol, int tick) {
    symbol.tick = tick;
    return symbol;
}

// A head 130 wide and 110 high (a stave spacing of 100 page units) with its top left corner at
// (x, y).
Symbol Head(double x, double y, int entry) {
    return Box(SymbolKind::Head, x, y, x + 130, y + 110, entry);
}

Symbol Glyph(Symbol symbol, const char* text) {
    symbol.text = text;
    return symbol;
}

// A tie 600 wide bent down 100 from its ends at (x, y), its ink 20 thick, as drawn: one outline
// along the outer edge and back along the inner, in three steps.
Symbol Arch(double x, double y, int entry) {
    Symbol tie = Box(SymbolKind::Curve, x, y, x + 600, y + 100, entry);
    const Point outer[] = {{x, y}, {x + 200, y + 100}, {x + 400, y + 100}, {x + 600, y}};
    const Point inner[] = {{x + 600, y}, {x + 400, y + 80}, {x + 200, y + 80}, {x, y}};
    for (int i = 0; i < 3; ++i) tie.pieces.push_back({outer[i], outer[i + 1], inner[2 - i], inner[3 - i]});
    return tie;
}

// The curve joining the chords at its two ends (on stave 0).
Symbol Joining(Symbol curve, int firstTick, int lastTick) {
    curve.ends = {{0, firstTick}, {0, lastTick}};
    return curve;
}

Symbol Line(SymbolKind kind, double x1, double y1, double x2, double y2, int entry) {
    Symbol line = Box(kind, std::min(x1, x2) - 2, std::min(y1, y2) - 2, std::max(x1, x2) + 2, std::max(y1, y2) + 2, entry);
    line.line = true;
    return line;
}

Symbol Tie(Symbol curve) {
    curve.tie = true;
    return curve;
}

// A symbol of another display object of the song object.
Symbol OfObject(Symbol symbol, int objectId) {
    symbol.objectId = objectId;
    return symbol;
}

struct PairCase {
    const char* name;
    Symbol first;
    Symbol second;
    bool counts;
};

// What a musician calls a collision, and the parts of one sign that are meant to touch.
TEST(LayoutCheckRules, CountOnlyTheOverlapsAMusicianSees) {
    const PairCase cases[] = {
        {"heads of a second stacked on each other", InChord(Head(0, 0, 1), 0), InChord(Head(0, 50, 2), 0), true},
        {"heads of a third, touching as engraved heads do", InChord(Head(0, 0, 1), 0), InChord(Head(0, 100, 2), 0),
         false},
        {"heads of a second side by side", InChord(Head(0, 0, 1), 0), InChord(Head(126, 50, 2), 0), false},
        {"a unison of two heads alike, printed as one", InChord(Glyph(Head(0, 0, 1), "c"), 0),
         InChord(Glyph(Head(0, 0, 2), "c"), 0), false},
        {"a unison of a black and a white head", InChord(Glyph(Head(0, 0, 1), "c"), 0),
         InChord(Glyph(Head(0, 0, 2), "d"), 0), true},
        {"heads alike at one place but struck apart", Glyph(Head(0, 0, 1), "c"), Glyph(Head(0, 0, 2), "c"), true},
        {"a stem with a head of its own chord", InChord(Stem(126, -300, 100, 1), 0), InChord(Head(0, 50, 2), 0),
         false},
        {"a beam's stem at the side of its head", Stem(126, -300, 50, 1), Head(0, 0, 2), false},
        {"a stem through the middle of another chord's head", Stem(65, -300, 200, 1), Head(0, 0, 2), true},
        {"a beam with a stem", Box(SymbolKind::StemOrBeam, 0, 0, 300, 50, 1), Stem(126, -300, 50, 2), false},
        {"a beam over a rest", Box(SymbolKind::StemOrBeam, 0, 0, 300, 50, 1), Box(SymbolKind::Rest, 100, 0, 180, 200, 2),
         true},
        {"dots of one chord in a column", InChord(Box(SymbolKind::Dot, 0, 0, 40, 40, 1), 0),
         InChord(Box(SymbolKind::Dot, 0, 20, 40, 60, 2), 0), false},
        {"a dot on the next chord's head", Box(SymbolKind::Dot, 20, 30, 60, 70, 1), Head(0, 0, 2), true},
        {"an accidental on another's", Box(SymbolKind::Accidental, 0, 0, 70, 250, 1),
         Box(SymbolKind::Accidental, 40, 100, 110, 350, 2), true},
        {"two marks of one display object (a key signature)", Box(SymbolKind::ClefOrSignature, 0, 0, 70, 250, 1),
         Box(SymbolKind::ClefOrSignature, 40, 100, 110, 350, 1), false},
        {"a dynamic on a lyric", Box(SymbolKind::Dynamic, 0, 0, 150, 100, 1), Box(SymbolKind::Lyric, 100, 50, 300, 140, 2),
         true},
        {"a text beside a text", Box(SymbolKind::Text, 0, 0, 150, 100, 1), Box(SymbolKind::Text, 150, 0, 300, 100, 2),
         false},
        {"a stem's tip just into a dynamic's letters", Stem(300, -300, 8, 1), Box(SymbolKind::Dynamic, 250, 0, 400, 100, 2),
         true},
        {"a stem ending just over a dynamic", Stem(300, -300, -1, 1), Box(SymbolKind::Dynamic, 250, 0, 400, 100, 2),
         false},
        {"a stem's tip just into another chord's head", Stem(65, -300, 8, 1), Head(0, 0, 2), true},
        {"heads of two chords touching by 0.2 mm", Head(0, 0, 1), Head(120, 0, 2), true},
        {"heads of two chords a trace of rounding apart", Head(0, 0, 1), Head(129.8, 0, 2), false},
        {"a tie through a lyric", Arch(0, 0, 1), Box(SymbolKind::Lyric, 200, 50, 400, 150, 2), true},
        {"a lyric inside a tie's arch, clear of its ink", Arch(0, 0, 1), Box(SymbolKind::Lyric, 150, -30, 450, 20, 2),
         false},
        {"a tie over the heads it joins", Joining(Arch(0, 0, 1), 480, 720), Head(0, -40, 2), false},
        {"a slur through a head it passes", Joining(Arch(0, 0, 1), 0, 960), Head(250, 40, 2), true},
        {"a slur across a stem it passes", Joining(Arch(0, 0, 1), 0, 960), Stem(300, -200, 100, 2), true},
        {"a slur from a beam's stem tip", Joining(Arch(0, 0, 1), 0, 960), Stem(40, -200, 10, 2), false},
        {"a tie across its own chord's stem", Tie(Joining(Arch(0, 0, 1), 0, 960)), InChord(Stem(40, -200, 100, 2), 0),
         true},
        {"a tie through the accidental of the head it ends at", Joining(Arch(0, 0, 1), 0, 480),
         Box(SymbolKind::Accidental, 500, 0, 570, 250, 2), true},
        {"a tie through a dot of the head it starts at", Joining(Arch(0, 0, 1), 480, 960),
         Box(SymbolKind::Dot, 290, 70, 330, 110, 2), true},
        {"a tie across a bar line", Arch(0, 0, 1), Line(SymbolKind::BarLine, 300, -400, 300, 400, 2), false},
        {"a tie and a slur from one head", Joining(Arch(0, 0, 1), 0, 480), Joining(Arch(0, 20, 2), 0, 960), false},
        {"a slur through a tuplet's bracket", Joining(Arch(0, 0, 1), 0, 960),
         Joining(Box(SymbolKind::Curve, 250, 70, 350, 110, 2), 240, 480), true},
        {"a dynamic on a slur", Box(SymbolKind::Dynamic, 250, 40, 400, 140, 1), Arch(0, 0, 2), true},
        {"a ledger line through another chord's head", Line(SymbolKind::LedgerLine, -100, 55, 100, 55, 1),
         Head(90, 0, 2), true},
        {"a ledger line under another chord's accidental", Line(SymbolKind::LedgerLine, -100, 55, 100, 55, 1),
         Box(SymbolKind::Accidental, 80, -100, 150, 150, 2), true},
        {"a chord's ledger line through its own heads", InChord(Line(SymbolKind::LedgerLine, -30, 55, 160, 55, 1), 0),
         InChord(Head(0, 0, 2), 0), false},
        {"a ledger line crossing a stem", Line(SymbolKind::LedgerLine, -100, 55, 100, 55, 1), Stem(50, -300, 200, 2),
         false},
        {"a ledger line under a fermata", Line(SymbolKind::LedgerLine, -100, 55, 100, 55, 1),
         Box(SymbolKind::Ornament, 0, 20, 100, 80, 2), true},
        {"a head on a bar line", Line(SymbolKind::BarLine, 100, -400, 100, 400, 1), Head(0, 0, 2), true},
        {"a dot on a bar line", Line(SymbolKind::BarLine, 100, -400, 100, 400, 1), Box(SymbolKind::Dot, 90, 0, 130, 40, 2),
         true},
        {"a bar line beside a head", Line(SymbolKind::BarLine, 140, -400, 140, 400, 1), Head(0, 0, 2), false},
        {"a bar line through a beam", Line(SymbolKind::BarLine, 100, -400, 100, 400, 1),
         Box(SymbolKind::StemOrBeam, 0, 0, 300, 50, 2), false},
        {"a repeat's thick line on the bar line", Line(SymbolKind::BarLine, 100, -400, 100, 400, 1),
         Line(SymbolKind::BarLine, 104, -400, 104, 400, 2), false},
        {"a stave name on a brace-side clef", Box(SymbolKind::StaveName, 0, 0, 400, 100, 1),
         Box(SymbolKind::ClefOrSignature, 380, -200, 500, 300, 2), true},
        {"an articulation on a stem", Box(SymbolKind::Ornament, 0, 0, 100, 60, 1), Stem(50, -300, 200, 2), true},
        {"an ottava's number and its line", Box(SymbolKind::Region, 0, 0, 150, 100, 1),
         OfObject(Box(SymbolKind::Region, 140, 40, 900, 50, 2), 1), false},
        {"a guitar chord over a region's line", Box(SymbolKind::GuitarChord, 0, 0, 150, 100, 1),
         Box(SymbolKind::Region, 100, 90, 900, 100, 2), true},
    };
    for (const PairCase& pair : cases) {
        SCOPED_TRACE(pair.name);
        const std::vector<Symbol> symbols{pair.first, pair.second};
        EXPECT_EQ(layoutcheck::FindCollisions(symbols, 1).size(), pair.counts ? 1u : 0u);
    }
}

// A slanted beam is measured as its polygon: a rest under its low end collides, one under its
// high end where the box round the beam would reach does not.
TEST(LayoutCheckRules, ABeamIsItsPolygonNotItsBox) {
    Symbol beam = Box(SymbolKind::StemOrBeam, 0, 0, 0, 0, 1);
    beam.outline = {{0, 300}, {600, 0}, {600, 50}, {0, 350}};
    const Symbol underLowEnd = Box(SymbolKind::Rest, 20, 280, 100, 400, 2);
    const Symbol underHighEnd = Box(SymbolKind::Rest, 500, 200, 580, 340, 3);
    EXPECT_EQ(layoutcheck::FindCollisions({beam, underLowEnd}, 1).size(), 1u);
    EXPECT_TRUE(layoutcheck::FindCollisions({beam, underHighEnd}, 1).empty());
}

// Ink beyond the printable area counts once for each symbol that has some there.
TEST(LayoutCheckRules, InkBeyondThePrintableAreaCounts) {
    const std::vector<Symbol> symbols{Head(1000, 1000, 1), Head(10200, 1000, 2), Head(1000, 14500, 3),
                                      Line(SymbolKind::BarLine, 260, 1000, 260, 1400, 4)};
    const auto outside = layoutcheck::FindInkOutside(symbols, 250, 250, 10250, 14600, 1);
    ASSERT_EQ(outside.size(), 2u);
    EXPECT_EQ(outside[0].first.entry, 2);
    EXPECT_EQ(outside[1].first.entry, 3);
    EXPECT_EQ(outside[0].second.kind, SymbolKind::Outside);
}

// The blank share of a page is the part of its room between the margins under its lowest ink;
// the area beyond the printable part of the sheet is no ink of the page.
TEST(LayoutCheckRules, APagesBlankShareIsTheRoomUnderItsLowestInk) {
    Symbol area = Box(SymbolKind::Outside, 0, 0, 10000, 14000, 9);
    const struct {
        std::vector<Symbol> symbols;
        double share;
    } cases[] = {
        {{}, 1.0},
        {{Box(SymbolKind::Head, 100, 900, 200, 4000, 1), Box(SymbolKind::BarLine, 300, 1000, 310, 5000, 2)}, 2.0 / 3},
        {{Box(SymbolKind::Text, 100, 1000, 900, 1200, 1), area}, 11800.0 / 12000},
        {{Box(SymbolKind::Head, 100, 12000, 200, 13500, 1)}, 0.0},
    };
    for (const auto& each : cases) {
        EXPECT_NEAR(layoutcheck::BlankShareBelow(each.symbols, 1000, 13000), each.share, 1e-9);
    }
}

// Songs opened in a main window of their own, as layout_check opens them.
class LayoutCheckSongs : public MainFrameTest {
protected:
    LayoutCheckSongs() {
        InstallNotationClasses();
        InstallConnectorClasses();
        InstallDisplayClasses();
    }

    // Page 1 of the song opened as File > Open does, measured as File > Print draws it.
    std::vector<Symbol> PrintedFirstPage(const std::filesystem::path& path) {
        OpenFrame();
        if (!frame->OpenSongFile(path, MidiFilterKind::Default)) {
            ADD_FAILURE() << "cannot open " << path;
            return {};
        }
        owl::TDialogTester::Pump();
        Context().SetDrawTarget(kPrinterTarget);
        auto symbols = layoutcheck::PageSymbols(Context(), 1);
        Context().SetDrawTarget(kScreenTarget);
        return symbols;
    }

    FileReport Check(const std::filesystem::path& file, bool autoLayout = false, bool keepPairs = false) {
        auto report = layoutcheck::CheckSongFile(file, home.Path(), autoLayout, keepPairs);
        if (!report) {
            ADD_FAILURE() << "cannot open " << file;
            return {};
        }
        return *report;
    }

    // A generated realistic song, written as a MIDI file.
    std::filesystem::path Realistic(const std::string& name) {
        return bench::WriteRealisticSong(home.Path(), name);
    }

    std::filesystem::path Installed(const std::string& name) {
        OpenFrame();
        auto path = MusicPath(name);
        frame.reset();
        return path;
    }

    // Three bars of one treble stave with a symbol of every kind the check knows, well apart: a
    // clef, key and time signature, a text, a sharp, a dotted minim, beamed quavers, a rest, a
    // dynamic, a lyric, bar lines, a middle C's ledger line under a fermata, a crescendo and a
    // chord name.
    std::filesystem::path CleanSong() {
        songs::SongWorld world;
        auto& context = *world.context;
        songs::SongBuilder song(context);
        auto stave = song.AddStave("Voice", 0);
        auto track = song.AddTrack("Voice", 0, 0, "Piano");
        song.AddTimeSignature(0, 4, 4);
        song.AddKey(stave, 0, 1);
        song.AddText(track, 5250, 600, "Clean Song", 1, songs::SongBuilder::kAlignCentre);
        const ModelServices services{&context, song.GetSong(), context.GetNotifier(), context.GetUndoManager()};
        auto sharp = CreateNote(services, track, stave, {.tick = 0, .tone = songs::Tone(2, 5), .flags = {.m_sharpOrFlat = kSharpKind}},
                                {.duration = 240, .velocity = 100, .stemDirection = Note::kStemDown});
        song.GetSong()->GetNoteList()->Attach(sharp);
        song.AddNote(track, stave, 240, songs::Tone(4, 4), 720);
        const auto a = song.AddNote(track, stave, 960, songs::Tone(0, 5), 120, false);
        const auto b = song.AddNote(track, stave, 1080, songs::Tone(1, 5), 120, false);
        song.Beam({a, b});
        song.Slur(a, b);
        CreateOrnament(services, track, stave, 1200, songs::Tone(6, 4), 116, 0)->AddToSongList(0);
        CreateOrnament(services, track, stave, 240, songs::Tone(0, 3), 167, 0)->AddToSongList(0);
        song.AddNote(track, stave, 1440, songs::Tone(4, 4), 480);
        song.AddLyric(track, stave, 1440, "sing");
        song.AddNote(track, stave, 1920, songs::Tone(0, 4), 480);
        CreateOrnament(services, track, stave, 1920, songs::Tone(0, 6), 148, 0)->AddToSongList(0);
        song.AddNote(track, stave, 2400, songs::Tone(4, 4), 480);
        CreateCrescendoRegion(services, track, stave, 1920, 2640, songs::Tone(4, 2))->AddToSongList(0);
        song.AddChordName(track, stave, 2400, "C");
        const auto path = home / "clean.ztw";
        EXPECT_TRUE(songs::SaveSong(context, path));
        return path;
    }

    // A song of one track on `staves(available, height)` treble staves, given the page's room
    // and one stave's height at its stored spaces, each stave's notes added by
    // `fill(song, track, stave)`; saved in the home folder under the name.
    template <typename Staves, typename Fill>
    std::filesystem::path StackedSong(const std::string& name, Staves staves, Fill fill) {
        songs::SongWorld world;
        auto& context = *world.context;
        songs::SongBuilder song(context);
        auto track = song.AddTrack("Strings", 0, 0, "Strings");
        song.AddTimeSignature(0, 4, 4);
        auto first = song.AddStave("S0", 0);
        const auto* pageSize = context.GetPageSize();
        const auto margins = pageSize->GetMargins();
        const int available = pageSize->GetPaperSize().cy - margins.top - margins.bottom;
        const int height = context.GetWidth() * (first->GetSpaceAbove() + first->GetSpaceBelow() + 4);
        const int count = staves(available, height);
        for (int i = 0; i < count; ++i) fill(song, track, i == 0 ? first : song.AddStave("S" + std::to_string(i), 0));
        const auto path = home / name;
        EXPECT_TRUE(songs::SaveSong(context, path));
        return path;
    }

    // Two staves more than their stored spaces fit on a page, each bar going from a low C with
    // its stem down, four ledger lines under the treble stave, to a high C with its stem up.
    std::filesystem::path TallSong() {
        return StackedSong(
            "tall.ztw", [](int available, int height) { return available / height + 2; },
            [](songs::SongBuilder& song, const auto& track, const auto& stave) {
                for (int beat = 0; beat < 8; beat += 2) {
                    song.AddNote(track, stave, beat * 240, songs::Tone(0, 3), 240, false);
                    song.AddNote(track, stave, (beat + 1) * 240, songs::Tone(0, 6), 240, true);
                }
            });
    }
};

// A score of more staves than a page holds, each stave's music reaching far over and under
// it: the staves fill a page and a few stand on the next unless the blocks come out even.
TEST_F(LayoutCheckSongs, ATallScoreKeepsEachStaveOffTheMarginsAndItsNeighbours) {
    const auto path = TallSong();
    OpenFrame();
    ASSERT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default));
    owl::TDialogTester::Pump();
    const auto blocks = Song()->GetStaveList()->ComputeStaveBlocks();
    ASSERT_GE(blocks.blockCount, 2);
    const auto* pageSize = Context().GetPageSize();
    const auto margins = pageSize->GetMargins();
    const int bottom = pageSize->GetPaperSize().cy - margins.bottom;
    for (int page = 1; page <= blocks.blockCount; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        Context().SetDrawTarget(kPrinterTarget);
        const auto symbols = layoutcheck::PageSymbols(Context(), page);
        Context().SetDrawTarget(kScreenTarget);
        // The ink of each stave's music, top and bottom, by the stave's number.
        std::map<int, std::pair<double, double>> ink;
        for (const Symbol& symbol : symbols) {
            if (symbol.stave.empty()) continue;
            const int number = std::stoi(symbol.stave.substr(1));
            auto [at, fresh] = ink.try_emplace(number, symbol.Top(), symbol.Bottom());
            at->second = {std::min(at->second.first, symbol.Top()), std::max(at->second.second, symbol.Bottom())};
        }
        ASSERT_GE(ink.size(), 2u);
        EXPECT_GE(ink.begin()->second.first, margins.top) << "the top stave's music runs into the margin";
        EXPECT_LE(ink.rbegin()->second.second, bottom) << "the bottom stave's music runs into the margin";
        for (auto above = ink.begin(), below = std::next(above); below != ink.end(); ++above, ++below) {
            EXPECT_LT(above->second.second, below->second.first)
                << "stave " << above->first << " runs into stave " << below->first;
        }
    }
}

// A system three fifths of a page high stands alone on each page, the next one not fitting
// under it: each page but the song's last spreads its staves over the whole page, as the
// check's blank share shows, while the last page ends where its music does. A system of four
// fifths leaves less than a third blank and keeps its staves where they stood.
TEST_F(LayoutCheckSongs, APageTooShortForItsNextSystemIsFilledByItsOwn) {
    for (const int fifths : {3, 4}) {
        SCOPED_TRACE(std::to_string(fifths) + " fifths of a page");
        constexpr int kBars = 40;
        const auto path = StackedSong(
            "fifths-" + std::to_string(fifths) + ".ztw",
            [fifths](int available, int height) {
                const int count = available * fifths / 5 / height;
                EXPECT_GE(count, 3);
                return count;
            },
            [](songs::SongBuilder& song, const auto& track, const auto& stave) {
                for (int beat = 0; beat < 4 * kBars; ++beat) song.AddNote(track, stave, beat * 240, songs::Tone(6, 4), 240);
            });

        const FileReport report = Check(path);
        ASSERT_GE(report.pages, 3);
        ASSERT_EQ(report.blankShares.size(), static_cast<std::size_t>(report.pages));
        const bool spread = fifths == 3;
        for (int page = 1; page < report.pages; ++page) {
            const double share = report.blankShares[static_cast<std::size_t>(page - 1)];
            if (spread) {
                EXPECT_LT(share, 0.1) << "page " << page;
            } else {
                EXPECT_GT(share, 0.15) << "page " << page << " is stretched";
            }
        }
        EXPECT_GT(report.blankShares.back(), spread ? layoutcheck::kMostBlankShare : 0.15)
            << "the last page is stretched";
        EXPECT_EQ(report.blankPages, 0);
        EXPECT_EQ(report.total, 0);
    }
}

// Systems each a little over a third of the page stand two to a page, the third not fitting:
// each page but the song's last, left nearly a third blank, spreads its two systems over it.
TEST_F(LayoutCheckSongs, TwoSystemsEachOverAThirdOfThePageFillIt) {
    constexpr int kBars = 24;
    int room = 0;
    int staveHeight = 0;
    int count = 0;
    int filled = 0;
    int extra = 0;
    const auto path = StackedSong(
        "thirds.ztw",
        [&](int available, int height) {
            room = available;
            staveHeight = height;
            count = available / 3 / height;
            return count;
        },
        [&](songs::SongBuilder& song, const auto& track, const auto& stave) {
            // Staves up to a third of the page, the room under the first taking the system to 35
            // hundredths of it: a page of two leaves nearly a third blank under its ink.
            if (++filled == 1) {
                const int spacing = staveHeight / (stave->GetSpaceAbove() + stave->GetSpaceBelow() + 4);
                extra = (room * 35 / 100 - count * staveHeight + spacing - 1) / spacing;
                stave->SetSpaceBelow(stave->GetSpaceBelow() + extra);
            }
            for (int beat = 0; beat < 4 * kBars; ++beat) song.AddNote(track, stave, beat * 240, songs::Tone(6, 4), 240);
        });
    ASSERT_GT(extra, 0);

    const FileReport report = Check(path);
    ASSERT_GE(report.pages, 3);
    for (int page = 1; page < report.pages; ++page) {
        EXPECT_LT(report.blankShares[static_cast<std::size_t>(page - 1)], 0.1) << "page " << page;
    }
    EXPECT_EQ(report.total, 0);
}

// A piano's two staves whose line, with the room stored over and under it, takes more than half
// a page stand one line a page. The page's spare room does not go between the two hands: the
// gap between them grows by three stave heights at most, the rest of the page left blank.
TEST_F(LayoutCheckSongs, APageOfOneLineKeepsTheStavesOfTheLineTogether) {
    songs::SongWorld world;
    auto& context = *world.context;
    songs::SongBuilder song(context);
    auto track = song.AddTrack("Piano", 0, 0, "Piano");
    song.AddTimeSignature(0, 4, 4);
    auto right = song.AddStave("S0", 0);
    auto left = song.AddStave("S1", 0, true);
    const auto* pageSize = context.GetPageSize();
    const auto margins = pageSize->GetMargins();
    const int available = pageSize->GetPaperSize().cy - margins.top - margins.bottom;
    const int spacing = context.GetWidth();
    // Over the right hand and under the left: together more than half the page.
    const int outer = available * 3 / 10 / spacing;
    right->SetSpaceAbove(outer);
    left->SetSpaceBelow(outer);
    for (int beat = 0; beat < 4 * 40; ++beat) {
        song.AddNote(track, right, beat * 240, songs::Tone(6, 4), 240);
        song.AddNote(track, left, beat * 240, songs::Tone(6, 4), 240);
    }
    const auto path = home / "far-apart.ztw";
    ASSERT_TRUE(songs::SaveSong(context, path));

    OpenFrame();
    ASSERT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default));
    owl::TDialogTester::Pump();
    Context().SetDrawTarget(kPrinterTarget);
    const int pages = Printout("layout_check", &Context()).LastPage();
    ASSERT_GE(pages, 3);
    for (int page = 1; page < pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const auto symbols = layoutcheck::PageSymbols(Context(), page);
        double rightBottom = 0;
        double leftTop = available * 2.0;
        for (const Symbol& symbol : symbols) {
            if (symbol.stave == "S0") rightBottom = std::max(rightBottom, symbol.Bottom());
            if (symbol.stave == "S1") leftTop = std::min(leftTop, symbol.Top());
        }
        ASSERT_GT(rightBottom, 0);
        // The heads stand on the middle lines: four spacings of their staves, the stored
        // spaces between them and the growth.
        EXPECT_LT(leftTop - rightBottom, (4 + right->GetSpaceBelow() + left->GetSpaceAbove() + 12 + 2) * spacing);
    }
    Context().SetDrawTarget(kScreenTarget);
}

// An octave line is drawn on every page it crosses, those that hold neither of its ends too:
// left off them, their notes would read an octave below their sound. Here each page holds one
// system of a few staves, and the line on the top stave runs from the first bar to the last
// bar's start.
TEST_F(LayoutCheckSongs, AnOctaveLineShowsOnEveryPageItCrosses) {
    constexpr int kBars = 40;
    const auto path = StackedSong(
        "octave-pages.ztw",
        [](int available, int height) {
            const int count = available * 3 / 5 / height;
            EXPECT_GE(count, 3);
            return count;
        },
        [](songs::SongBuilder& song, const auto& track, const auto& stave) {
            for (int beat = 0; beat < 4 * kBars; ++beat) song.AddNote(track, stave, beat * 240, songs::Tone(6, 4), 240);
            if (stave->GetName() != "S0") return;
            const ModelServices services{stave->GetContext(), song.GetSong(), stave->GetNotifier(),
                                         stave->GetUndoManager()};
            CreateHighOctaveRegion(services, track, stave, 0, (kBars - 1) * 960, songs::Tone(0, 6))->AddToSongList(0);
        });

    OpenFrame();
    ASSERT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default));
    owl::TDialogTester::Pump();
    const int pages = Printout("test", &Context()).LastPage();
    ASSERT_GE(pages, 4);
    Context().SetDrawTarget(kPrinterTarget);
    for (int page = 1; page <= pages; ++page) {
        (void)layoutcheck::PageSymbols(Context(), page);
        // The parts of the line the page shows, by kind: its start, the lines it crosses, its end.
        std::vector<int> parts;
        Context().GetPageWindow()->GetDisplayList()->ForEach([&parts](const IDisplayable& entry) {
            const auto object = entry.GetMusicObject();
            if (object && object->GetKind() == kHighOctaveRegionKind) parts.push_back(entry.GetKind());
        });
        const auto holds = [&parts](int kind) { return std::find(parts.begin(), parts.end(), kind) != parts.end(); };
        EXPECT_EQ(holds(RegionImpl::kStartKind), page == 1) << "page " << page << " of " << pages;
        EXPECT_EQ(holds(RegionImpl::kEndKind), page == pages) << "page " << page << " of " << pages;
        if (page > 1 && page < pages) {
            EXPECT_TRUE(holds(RegionImpl::kMiddleKind)) << "page " << page;
        }
    }
    Context().SetDrawTarget(kScreenTarget);
}

// An octave line is drawn on every line it crosses, straight along the line and clear of its
// own stave's music; where it crosses a line between two staves, the gap between them makes
// room for it and for the other stave's music. Here an 8vb runs under a right hand's quavers
// at the foot of the treble stave from the first bar to the last, over lines of four bars,
// while the left hand's minims climb to middle C, stems up; the staves keep the close stored
// spaces of an imported piece.
TEST_F(LayoutCheckSongs, AnOctaveLineKeepsClearOfTheOtherStaveOnEveryLineItCrosses) {
    constexpr int kBars = 16;
    songs::SongWorld world;
    auto& context = *world.context;
    songs::SongBuilder song(context);
    auto right = song.AddStave("Right", 0);
    auto left = song.AddStave("Left", 1, true);
    for (const auto& stave : {right, left}) {
        stave->SetSpaceAbove(2);
        stave->SetSpaceBelow(1);
    }
    auto track = song.AddTrack("Piano", 0, 0, "Piano");
    song.AddTimeSignature(0, 4, 4);
    for (int half = 0; half < 2 * kBars; ++half) {
        const int tick = half * 480;
        std::vector<std::shared_ptr<Note>> quavers;
        for (int i = 0; i < 4; ++i) {
            quavers.push_back(song.AddNote(track, right, tick + i * 120, songs::Tone(2 + i % 2, 4), 120, false));
        }
        song.Beam(quavers);
        song.AddNote(track, left, tick, songs::Tone(0, 4), 480, true);
    }
    const ModelServices services{&context, song.GetSong(), context.GetNotifier(), context.GetUndoManager()};
    CreateLowOctaveRegion(services, track, right, 0, kBars * 960 - 1, songs::Tone(2, 4))->AddToSongList(0);
    const auto path = home / "octave-between-hands.ztw";
    ASSERT_TRUE(songs::SaveSong(context, path));

    const auto symbols = PrintedFirstPage(path);
    const auto crossing = std::count_if(symbols.begin(), symbols.end(), [](const Symbol& symbol) {
        return symbol.kind == SymbolKind::Region && symbol.displayKind == RegionImpl::kMiddleKind;
    });
    EXPECT_GE(crossing, 2) << "the octave line crosses whole lines of page 1";
    frame.reset();
    const auto report = Check(path);
    EXPECT_EQ(report.Count(SymbolKind::Region), 0);
    EXPECT_EQ(report.total, 0);
}

// A beam that joins only the notes of one chord is drawn as that chord's stem and flag: its
// flag hangs beside the chord's heads as a quaver's own flag does, and counts against them no
// more than that one.
TEST_F(LayoutCheckSongs, ABeamOfOneChordIsPartOfThatChordsSign) {
    songs::SongWorld world;
    songs::SongBuilder song(*world.context);
    auto stave = song.AddStave("Voice", 0);
    auto track = song.AddTrack("Voice", 0, 0, "Piano");
    song.AddTimeSignature(0, 4, 4);
    for (int beat = 0; beat < 4; ++beat) {
        song.Beam(song.AddChord(track, stave, beat * 240, {songs::Tone(2, 4), songs::Tone(4, 4)}, 120));
    }
    const auto path = home / "onechord.ztw";
    ASSERT_TRUE(songs::SaveSong(*world.context, path));
    EXPECT_EQ(Check(path).total, 0);

    int beams = 0;
    for (const Symbol& symbol : PrintedFirstPage(path)) {
        if (symbol.displayKind != DisplayObjectType::Beam) continue;
        ++beams;
        EXPECT_EQ(symbol.tick % 240, 0) << "the beam's symbols stand at its chord's tick";
        EXPECT_GE(symbol.tick, 0);
        EXPECT_EQ(symbol.stave, "Voice") << "and on its chord's stave";
    }
    EXPECT_GE(beams, 4);
}

// A key signature shows again after the clef of every later line: there it is a signature
// as at the first line, not a region (against which every ledger line would count), and a
// grace note's ledger line beside it runs along the stave's own line.
TEST_F(LayoutCheckSongs, AKeySignatureCarriedOnToALaterLineIsASignature) {
    songs::SongWorld world;
    songs::SongBuilder song(*world.context);
    auto stave = song.AddStave("Cello", 1);
    auto track = song.AddTrack("Cello", 0, 0, "Cello");
    song.AddTimeSignature(0, 4, 4);
    song.AddKey(stave, 0, 2);
    for (int tick = 0; tick < 40 * 960; tick += 240) {
        song.AddNote(track, stave, tick, songs::Tone(tick % 960 == 0 ? 3 : 5, 2), 240);
        if (tick % 960 != 0) continue;
        const auto grace = song.AddNote(track, stave, tick, songs::Tone(3, 2), 120);
        grace->SetGraceNote(1);
        grace->SetHorizontalOffset(-2 * world.context->GetWidth());
    }
    const auto path = home / "carried-key.ztw";
    ASSERT_TRUE(songs::SaveSong(*world.context, path));
    const auto symbols = PrintedFirstPage(path);
    int carried = 0;
    for (const Symbol& symbol : symbols) {
        if (symbol.displayKind != DisplayObjectType::SupRegion) continue;
        ++carried;
        EXPECT_EQ(symbol.kind, SymbolKind::ClefOrSignature);
    }
    EXPECT_GE(carried, 2) << "the page holds several lines";
    for (const auto& pair : layoutcheck::FindCollisions(symbols, 1)) ADD_FAILURE() << layoutcheck::FormatPair(pair);
}

// The page's symbols as measured from its drawing: a symbol of each kind, each found colliding
// with a head when a copy of it is laid over one, and with nothing in the empty margin.
TEST_F(LayoutCheckSongs, FindsEachKindWhereItCollidesAndNothingOnACleanPage) {
    const auto path = CleanSong();
    EXPECT_EQ(Check(path).total, 0) << "the clean song collides";

    const auto symbols = PrintedFirstPage(path);
    const auto head = std::find_if(symbols.begin(), symbols.end(),
                                   [](const Symbol& s) { return s.kind == SymbolKind::Head && s.tick == 1440; });
    ASSERT_NE(head, symbols.end());
    const auto lyric =
        std::find_if(symbols.begin(), symbols.end(), [](const Symbol& s) { return s.kind == SymbolKind::Lyric; });
    ASSERT_NE(lyric, symbols.end());
    // A black head inks about one stave spacing (100 page units here) each way; its text cell
    // is five times as tall.
    EXPECT_NEAR(head->Bottom() - head->Top(), 110, 15);
    EXPECT_NEAR(head->Right() - head->Left(), 130, 15);
    for (int k = 0; k < layoutcheck::kSymbolKinds; ++k) {
        const auto kind = static_cast<SymbolKind>(k);
        if (kind == SymbolKind::Outside) continue;  // not drawn: the sheet's border
        // A chord name draws only where its chord's definition is known: the example song's.
        if (kind == SymbolKind::GuitarChord) continue;
        SCOPED_TRACE(layoutcheck::KindName(kind));
        const auto found =
            std::find_if(symbols.begin(), symbols.end(), [kind](const Symbol& s) { return s.kind == kind; });
        ASSERT_NE(found, symbols.end()) << "no symbol of the kind on the page";
        EXPECT_LT(found->Right() - found->Left(), 2000) << "not a glyph's or a line's ink";
        EXPECT_LT(found->Bottom() - found->Top(), 2000) << "not a glyph's or a line's ink";

        // A copy of it, from no chord, laid with its middle on the head's middle.
        const auto moved = [&](double x, double y) {
            Symbol copy = *found;
            copy.entry = -1;
            copy.objectId = -1;
            copy.tick = -1;
            copy.line = false;
            const double dx = x - (found->Left() + found->Right()) / 2;
            const double dy = y - (found->Top() + found->Bottom()) / 2;
            for (Point& p : copy.outline) p = {p.x + dx, p.y + dy};
            for (auto& piece : copy.pieces) {
                for (Point& p : piece) p = {p.x + dx, p.y + dy};
            }
            auto page = symbols;
            page.push_back(copy);
            return layoutcheck::FindCollisions(page, 1);
        };
        // A slur or tie meets heads by design: it is tried on the lyric instead.
        const auto target = kind == SymbolKind::Curve ? lyric : head;
        const auto onTarget = moved((target->Left() + target->Right()) / 2, (target->Top() + target->Bottom()) / 2);
        const bool withTarget = std::any_of(onTarget.begin(), onTarget.end(), [&](const Collision& c) {
            return (c.first.entry == -1 && c.second.entry == target->entry) ||
                   (c.second.entry == -1 && c.first.entry == target->entry);
        });
        EXPECT_TRUE(withTarget) << "laid on a " << layoutcheck::KindName(target->kind) << ", it was not found";
        EXPECT_TRUE(moved(10000, 14000).empty()) << "in the margin it collides";
    }

    frame.reset();
    OpenFrame();
    OpenExample();
    Context().SetDrawTarget(kPrinterTarget);
    const auto example = layoutcheck::PageSymbols(Context(), 1);
    Context().SetDrawTarget(kScreenTarget);
    const auto chord = std::find_if(example.begin(), example.end(),
                                    [](const Symbol& s) { return s.kind == SymbolKind::GuitarChord; });
    ASSERT_NE(chord, example.end()) << "no chord name on the example's page";
    EXPECT_LT(chord->Right() - chord->Left(), 1000) << "not a name's ink";
    EXPECT_TRUE(layoutcheck::FindCollisions(example, 1).empty());
}

// Each dynamic mark under a note, the next note close after it a C5 with its stem down past
// the stave: the letters lean out of their advance towards that stem, and were drawn touching
// it (an f's hook on the stem's tip).
TEST_F(LayoutCheckSongs, ADynamicBesideADownStemStaysOffIt) {
    const auto path = home / "dynamic-stem.ztw";
    {
        songs::SongWorld world;
        auto& context = *world.context;
        songs::SongBuilder song(context);
        auto stave = song.AddStave("Voice", 0);
        auto track = song.AddTrack("Voice", 0, 0, "Piano");
        song.AddTimeSignature(0, 4, 4);
        const ModelServices services{&context, song.GetSong(), context.GetNotifier(), context.GetUndoManager()};
        int bar = 0;
        for (int glyph = 161; glyph <= 171; ++glyph) {
            for (int gap : {60, 120}) {
                const int tick = 960 * bar++;
                song.AddNote(track, stave, tick, songs::Tone(4, 4), gap);
                song.AddNote(track, stave, tick + gap, songs::Tone(0, 5), 960 - gap, false);
                CreateOrnament(services, track, stave, tick, songs::Tone(0, 3), glyph, 0)->AddToSongList(0);
            }
        }
        ASSERT_TRUE(songs::SaveSong(context, path));
    }
    const auto report = Check(path, false, true);
    EXPECT_EQ(report.Count(SymbolKind::Dynamic), 0);
    for (const auto& pair : report.pairs) ADD_FAILURE() << layoutcheck::FormatPair(pair);
}

// A bar of rest on one stave of a 3/4 score, under crotchets: its semibreve rest stands for
// the whole bar and is centred in it, while a rest beside a note in its bar stays at its tick.
TEST_F(LayoutCheckSongs, ABarsRestIsCentredInItsBar) {
    const auto path = home / "bar-rest.ztw";
    {
        songs::SongWorld world;
        auto& context = *world.context;
        songs::SongBuilder song(context);
        auto top = song.AddStave("Top", 0);
        auto lower = song.AddStave("Lower", 0);
        auto track = song.AddTrack("Piano", 0, 0, "Piano");
        song.AddTimeSignature(0, 3, 4);
        for (int tick = 0; tick < 4 * 720; tick += 240) song.AddNote(track, top, tick, songs::Tone(0, 5), 240, false);
        const ModelServices services{&context, song.GetSong(), context.GetNotifier(), context.GetUndoManager()};
        CreateOrnament(services, track, lower, 720, songs::Tone(3, 3), kSemibreveRestGlyph, 0)->AddToSongList(0);
        song.AddNote(track, lower, 1440, songs::Tone(4, 3), 240, true);
        CreateOrnament(services, track, lower, 1680, songs::Tone(6, 2), 114, 0)->AddToSongList(0);
        ASSERT_TRUE(songs::SaveSong(context, path));
    }
    OpenFrame();
    ASSERT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default));
    owl::TDialogTester::Pump();
    Context().SetDrawTarget(kPrinterTarget);
    const auto symbols = layoutcheck::PageSymbols(Context(), 1);
    const auto* lines = Context().GetPageLayout();
    ASSERT_NE(lines, nullptr);
    const int barStart = lines->TickToX(720, kBarMark);
    const int barEnd = lines->TickToX(1440, kBarMark);
    const int minimRestX = lines->TickToX(1680, kInterpolatedMark);
    Context().SetDrawTarget(kScreenTarget);
    ASSERT_GT(barStart, 0);
    ASSERT_GT(barEnd, barStart);
    const auto restAt = [&symbols](int tick) {
        return std::find_if(symbols.begin(), symbols.end(),
                            [tick](const Symbol& s) { return s.kind == SymbolKind::Rest && s.tick == tick; });
    };
    const auto barRest = restAt(720);
    const auto minimRest = restAt(1680);
    ASSERT_NE(barRest, symbols.end());
    ASSERT_NE(minimRest, symbols.end());
    const int spacing = Context().GetWidth();
    EXPECT_NEAR((barRest->Left() + barRest->Right()) / 2, (barStart + barEnd) / 2.0, spacing / 2);
    EXPECT_NEAR(minimRest->Left(), minimRestX, spacing / 2);
}

// Three 6/2 bars of the orchestral export's harp after Auto Layout, each alone on its line: a
// sweep of 64ths from each half bar, and after the second sweep of bars 88 and 90 a semiquaver
// rest before the held top note, a semibreve on the ledger lines over the treble clef. The rest
// stands clear before that note's ledger lines: drawn under them, it read as struck with it.
TEST_F(LayoutCheckSongs, ARestBeforeAHarpsHeldTopNoteStandsClearOfItsLedgerLines) {
    OpenFrame();
    ASSERT_TRUE(
        frame->OpenSongFile(SourceTree() / "tests/bench/data/harp-held-top-notes.mid", MidiFilterKind::Default));
    owl::TDialogTester::Pump();
    layoutcheck::RunAutoLayout(Context());
    Context().SetDrawTarget(kPrinterTarget);
    const auto symbols = layoutcheck::PageSymbols(Context(), 1);
    Context().SetDrawTarget(kScreenTarget);
    const int spacing = Context().GetWidth();
    // The rests' and the top notes' ticks in the song (a crotchet of 240).
    for (const auto& [restTick, noteTick] : {std::pair{1620, 1680}, std::pair{7380, 7440}}) {
        SCOPED_TRACE(restTick);
        const auto rest = std::find_if(symbols.begin(), symbols.end(), [restTick](const Symbol& s) {
            return s.kind == SymbolKind::Rest && s.tick == restTick;
        });
        const auto ledger = std::find_if(symbols.begin(), symbols.end(), [noteTick](const Symbol& s) {
            return s.kind == SymbolKind::LedgerLine && s.tick == noteTick;
        });
        ASSERT_NE(rest, symbols.end());
        ASSERT_NE(ledger, symbols.end());
        // An eighth of a spacing at the least, as ledger lines keep from heads on a squeezed line.
        EXPECT_GE(ledger->Left() - rest->Right(), spacing / 8);
    }
}

// A page's drawing: each symbol's kind, object, tick, stave, text and ink, in drawing order.
std::vector<std::string> Drawn(IContext& context, int page) {
    std::vector<std::string> drawn;
    for (const Symbol& symbol : layoutcheck::PageSymbols(context, page)) {
        std::ostringstream out;
        out << static_cast<int>(symbol.kind) << ' ' << symbol.displayKind << ' ' << symbol.tick << ' ' << symbol.stave
            << ' ' << symbol.text;
        for (const Point& point : symbol.outline) out << ' ' << point.x << ',' << point.y;
        drawn.push_back(out.str());
    }
    return drawn;
}

// A page is laid out from the song alone: the same whether the pages before it were laid out
// first (printing), or the page after it (paging back), so that every print and every process
// draws it alike.
TEST_F(LayoutCheckSongs, APageIsDrawnAlikeWhicheverPageWasLaidOutBeforeIt) {
    struct Case {
        const char* file;
        bool autoLayout;
    };
    for (const Case& each : {Case{"piano.mid", true}, Case{"type0.mid", false}}) {
        SCOPED_TRACE(each.file);
        OpenFrame();
        ASSERT_TRUE(frame->OpenSongFile(Realistic(each.file), MidiFilterKind::Default));
        owl::TDialogTester::Pump();
        if (each.autoLayout) layoutcheck::RunAutoLayout(Context());
        const int pages = std::min(8, Printout("test", &Context()).LastPage());
        ASSERT_GE(pages, 4);
        Context().SetDrawTarget(kPrinterTarget);
        std::vector<std::vector<std::string>> forward;
        for (int page = 1; page <= pages; ++page) forward.push_back(Drawn(Context(), page));
        for (int page = pages; page >= 1; --page) {
            const auto backward = Drawn(Context(), page);
            EXPECT_FALSE(backward.empty());
            EXPECT_EQ(forward[static_cast<std::size_t>(page - 1)], backward) << "page " << page;
        }
        Context().SetDrawTarget(kScreenTarget);
        frame.reset();
    }
}

// A timpani roll in demisemiquaver sextuplets over a bar of 2/1, beamed by the crotchet, runs
// over several lines: each line that ends inside the bar ends between two sextuplets, not inside
// one, and holds nearly as many strokes as the fullest line of the bar.
TEST_F(LayoutCheckSongs, ALineEndingInsideARollEndsBetweenItsTupletsAndIsFull) {
    OpenFrame();
    ASSERT_TRUE(frame->OpenSongFile(SourceTree() / "tests" / "bench" / "data" / "timpani-roll-2-1.mid",
                                    MidiFilterKind::Default));
    owl::TDialogTester::Pump();
    layoutcheck::RunAutoLayout(Context());
    Context().SetDrawTarget(kPrinterTarget);
    layoutcheck::PageSymbols(Context(), 1);
    const auto lines = Context().GetPageLayout()->GetLines();
    Context().SetDrawTarget(kScreenTarget);
    const auto* notes = Song()->GetNoteList();
    ASSERT_NE(notes, nullptr);
    const auto strokesOn = [&](const Ruler& line) {
        int strokes = 0;
        for (const auto& entry : notes->EntriesInTickRange(line.GetStartTick(), line.GetEndTick() - 1)) {
            if (dynamic_cast<const Note*>(AsNotationObject(entry.get()))) ++strokes;
        }
        return strokes;
    };
    int fullest = 0;
    for (const auto& line : lines) fullest = std::max(fullest, strokesOn(*line));
    int broken = 0;
    for (const auto& line : lines) {
        if (!line->EndsInsideBar()) continue;
        ++broken;
        const int end = line->GetEndTick();
        SCOPED_TRACE("line ending at " + std::to_string(end));
        for (const auto& entry : notes->EntriesInTickRange(line->GetStartTick(), end - 1)) {
            const auto* note = dynamic_cast<const Note*>(AsNotationObject(entry.get()));
            const auto* tuplet = note ? dynamic_cast<const IConnector*>(note->GetTripletRight().get()) : nullptr;
            const auto last = tuplet ? tuplet->GetToNote() : nullptr;
            if (last) EXPECT_LT(last->GetTick(), end) << "a sextuplet from " << note->GetTick() << " crosses the break";
        }
        EXPECT_GE(4 * strokesOn(*line), 3 * fullest);
    }
    EXPECT_GE(broken, 2);
    frame.reset();
}

struct Ceiling {
    const char* file;
    bool autoLayout;
    int pages;
    // The staves page 1 shows at least.
    int firstPageStaves;
    // heads, accidentals, rests, dots, stems+beams, lyrics, dynamics, texts, clefs+signatures,
    // ties+slurs, ledger lines, bar lines, ornaments, regions, guitar chords, stave names, outside
    // the page
    std::array<int, layoutcheck::kSymbolKinds> byKind;
    // The pages before the song's last ones left more than a third blank under their music.
    int blankPages = 0;
};

// The counts as the layout stands: a change may lower them, never raise them. Lower a figure
// when a fix lowers it, so that the fix stays.
constexpr Ceiling kCeilings[] = {
    {"evening-song.ztw", false, 1, 2, {}},
    {"little-waltz.ztw", false, 1, 2, {}},
    {"evening-song.ztw", true, 1, 2, {}},
    {"little-waltz.ztw", true, 1, 2, {}},
    // The strings' lines of chords let go at half their spacing are beamed staccato quavers,
    // where they stood as flagged semiquavers: 177 pages.
    {"orchestral.mid", false, 177, 15, {}},
    // The piano song's two hands stand on a treble and a bass stave; a hand's lines that go on
    // together keep their stave: 54 pages.
    {"piano.mid", false, 54, 2, {}},
    // Its staves are named after their instruments, which takes a wider first line than the
    // slots' numbers did.
    // Its sixteen staves stand one system to a page: a page left a third blank spreads them.
    // Its strings' staccato chords are beamed quavers: 21 pages.
    {"type0.mid", false, 21, 16, {}},
    // Ledger lines clear of the next heads take room, and the piano song's two staves more than
    // its one did. Chords tied past a stem stand apart for the tie; chords held under a melody
    // are a voice of their own, so the piano song's ties no longer cross its stems. Its hands'
    // staves are named left of the first line, which moves that line's breaks.
    // A drum head draws no accidental, and no tie ends in one.
    // Timpani rolls of strokes let go at half their spacing are staccato semiquavers, not
    // demisemiquavers and rests: fewer pages.
    // The strings' double stops let go at half their spacing are staccato quavers, not
    // semiquavers and rests, their octave marks standing before a close bar line: 179 pages.
    {"orchestral.mid", true, 179, 15, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // The left hand's quavers climbing into the right hand's range stay on its stave: the
    // chords held over them are a voice of their own there too, not chains of ties.
    // Octave lines count on every line they cross: the 8va over the right hand's last runs ran
    // into the left hand of the line above (17 pairs) until the gap between two lines made room
    // for it there alone.
    {"piano.mid", true, 22, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // Its sixteen staves stand one system to a page: each page but the last spreads them over
    // its height, where it left a third of it blank.
    // Its string chords let go at half their spacing are staccato quavers: 22 pages.
    {"type0.mid", true, 22, 16, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // A piano piece written by hand with an octave line over high notes, endings and a pedal
    // mark: the hairpin over two bars crosses their bar line, as it should. Its phrase slurs and
    // its tie arch over the heads and stems under them.
    {"data/piano-6-8.ztw", false, 1, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2}},
    // The same after Auto Layout, which keeps what was written by hand.
    {"data/piano-6-8.ztw", true, 1, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2}},
    // Both hands in one channel: a key struck by both at once is a minim and a quaver of one
    // line, their heads side by side, not drawn on each other.
    {"data/climbing-left-hand-onechannel.mid", false, 1, 2, {}},
    // After Auto Layout an octave line over the right hand's high run ends just after a line's
    // start: the sign that opens its part there stands clear of the notes past its end.
    {"data/climbing-left-hand-onechannel.mid", true, 1, 2, {}},
    // An orchestral excerpt typeset with LilyPond, a bar to a line. A bar squeezed to its
    // line's room exactly, but for a rounding error, stands whole on it: 29 pages after Auto
    // Layout, where such a bar went on on the next line.
    {"data/orchestral-excerpt.mid", false, 35, 14, {}},
    {"data/orchestral-excerpt.mid", true, 29, 14, {}},
    // A timpani roll of demisemiquaver sextuplets over two bars of 2/1, beamed by the semibreve,
    // runs over several lines: each beam goes on as a beam across a break inside it, where the
    // notes before the break stood as flagged demisemiquavers whose flags hit the next heads
    // (71 pairs after Auto Layout).
    {"data/timpani-roll-2-1.mid", false, 1, 1, {}},
    {"data/timpani-roll-2-1.mid", true, 1, 1, {}},
    // Four staves of the exported orchestral score (timpani, percussion, first violins, violas),
    // whose bars of rolls run over several lines where the whole score's staves give each bar
    // its width: its beams go on across the breaks (239 pairs plain and 247 after Auto Layout
    // where they did not), and a page of two systems each a little over a third of it spreads
    // them (2 and 10 pages left a third blank): 168 and 179 pages where it took 173 and 182.
    // Notes played at three quarters of their value keep it after Auto Layout: 160.
    // Its 32nds under a 2/1 beat are beamed by the crotchet, beams of twelve strokes where one
    // beam held the bar's 48: 166 and 155.
    {"data/export-rolls-extract.mid", false, 166, 4, {}},
    {"data/export-rolls-extract.mid", true, 155, 4, {}},
};

// The orchestral score shaped like a notation program's export (tremolos and rolls written out,
// a drum track, two tracks of one name, many metres), apart so that it runs beside the others.
constexpr Ceiling kExportCeilings[] = {
    // A system too tall for its page closes its quiet staves before its busy ones meet.
    // A bar of 64ths too wide for a whole line goes on on the next line rather than squeeze its
    // heads onto each other: pages for the room they need, and the collisions gone.
    // The harp's arpeggios of held notes, breves and semibreves a few ticks apart, stand as far
    // apart as their open heads are wide.
    // Its rolls, tremolos and the harp's sweeps are beamed by beat, where each stroke's flags
    // took room of its own: 249 pages.
    // Quavers and crotchets let go a little early and then played at 80 % are written whole,
    // without the dots and flags of the shorter values: 245. Measured again: 244.
    // Rolls of 32nds in bars of 2/1, 4/2 and 6/2 are beamed by the crotchet, and the gap under
    // a stave holds the ties between a held note's parts, which ran into the timpani's beams
    // below (31 pairs): 235.
    {"orchestral-export.mid", false, 235, 24, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // Clef passages and ledger lines kept clear of the next heads take room in this song's
    // crowded tremolo bars: 207 pages where it had 197, for a fifth of the collisions.
    // Ledger lines between the crowded heads of a roll give way to them.
    // Chords tied past a stem stand apart for the tie: a page more, and one more rest and one
    // more accidental of the drum stave meet where its bars fall otherwise.
    // A beam of one chord is that chord's flag, as its own flag would be.
    // Octave lines over high runs take their notes off the ledger lines among the heads of the
    // staves around.
    // The drum stave's heads draw no accidentals for its ties to run into.
    // Bars too wide for a line go on on the next one.
    // Drum strokes written up to the next stroke and the harp's arpeggios to each next onset,
    // untied, take fewer columns: 201 pages.
    // Measured again: 197 pages. The harp's sweeps then took the bass clef for their low
    // notes, and the clefs within their bars take room: 198.
    // A tie over a head right of a stem starts past the flag that hangs down to it.
    // Tremolos and rolls written out in 64ths keep their strokes as 64ths, each on its own
    // place, where a 32nd grid struck two of one key at one place: each roll takes twice the
    // columns, 231 pages.
    // Rolls in demisemiquaver sextuplets keep each stroke at its own place in two sextuplets a
    // beat, where the straight grid struck two of one key at one place: twelve columns a beat
    // where they took eight, 244 pages.
    // The harp's sweeps that start in dyads far below the stave take the bass clef for them
    // (heads counted, not onsets): some seventy more pairs of clefs within their bars, 251.
    // Those that start on the sixth or seventh ledger line take it for fewer heads (a head
    // weighs its ledger lines beyond the third): some hundred more pairs of clefs, 254.
    // The viola in the alto clef needs no treble passages: 253.
    // Octave lines count on every line they cross: the flute's and violins' 8va lines ran into
    // the piccolo's and harp's beams and the tuba's 8vb into the timpani's tuplet marks (486
    // pairs) until the gap between two staves made room for a crossing octave line as for its
    // own ends.
    // Bars squeezed to their line's room exactly, but for a rounding error, stand whole on it,
    // and a sweep falling into a bass-clef passage takes the passage's clef early: 251.
    // The harp's sweeps keep each 64th at its own place, where the 32nd grid struck two strings
    // at one place as a chord: each sweep takes twice the columns, 266 pages.
    // The winds' notes played at 75-80 % keep the values the import wrote them at, where a
    // crotchet came out as a dotted quaver and a semiquaver rest: 243.
    // Rolls of 32nds in bars of 2/1, 4/2 and 6/2 are beamed by the crotchet: 237.
    {"orchestral-export.mid", true, 237, 24, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

void ExpectWithin(const Ceiling& ceiling, const FileReport& report) {
    EXPECT_LE(report.pages, ceiling.pages);
    EXPECT_GT(report.pages, 0);
    EXPECT_GE(report.firstPageStaves, ceiling.firstPageStaves);
    EXPECT_LE(report.blankPages, ceiling.blankPages);
    for (int k = 0; k < layoutcheck::kSymbolKinds; ++k) {
        EXPECT_LE(report.byKind[k], ceiling.byKind[k]) << layoutcheck::KindName(static_cast<SymbolKind>(k));
    }
}

TEST_F(LayoutCheckSongs, AnExportedOrchestralScoreCollidesNoMoreThanItDid) {
    for (const Ceiling& ceiling : kExportCeilings) {
        SCOPED_TRACE(ceiling.autoLayout ? "after Auto Layout" : "plain");
        ExpectWithin(ceiling, Check(Realistic(ceiling.file), ceiling.autoLayout));
    }
}

TEST_F(LayoutCheckSongs, ExampleAndRealisticSongsCollideNoMoreThanTheyDid) {
    for (const Ceiling& ceiling : kCeilings) {
        const std::string name = ceiling.file;
        SCOPED_TRACE(name + (ceiling.autoLayout ? " after Auto Layout" : ""));
        const auto path = name.starts_with("data/")  ? SourceTree() / "tests" / "bench" / name
                          : name.ends_with(".ztw") ? Installed(name)
                                                   : Realistic(name);
        ExpectWithin(ceiling, Check(path, ceiling.autoLayout));
    }
}

}  // namespace
}  // namespace zt::test
