// Dots, flags and heads of one start kept clear of the stems and heads of the starts after it,
// measured on the printed page's ink: played music starts notes a few ticks apart, at other
// heights, and the later start's stem or head must not run through the earlier one's dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "display/displayclasses.h"
#include "layoutcheck.h"
#include "notation/highoctaveregion.h"
#include "notation/lowoctaveregion.h"
#include "notation/notationclasses.h"
#include "notation/ornament.h"
#include "notation/pedalregion.h"
#include "notation/repeatregion.h"
#include "notes/connectorclasses.h"
#include "core/ipageview.h"
#include "core/tones.h"
#include "notes/note.h"
#include "notes/tieimpl.h"
#include "song/notelist.h"
#include "song/song.h"
#include "songbuilder.h"
#include "support/main_frame.h"

namespace zt::test {
namespace {

using layoutcheck::Symbol;
using layoutcheck::SymbolKind;

// One note of a case: its start within the bar, its step and octave, its length, its stem.
struct CaseNote {
    int tick;
    int step;
    int octave;
    int duration;
    bool stemUp;
};

struct ClearanceCase {
    const char* name;
    std::vector<CaseNote> notes;
};

// The time signature of the case's bars and how many of them the song holds.
struct Bars {
    int numerator;
    int denominator;
    int count;
    [[nodiscard]] int Ticks() const { return numerator * 4 * 240 / denominator; }
};

class InkClearance : public MainFrameTest {
protected:
    InkClearance() {
        InstallNotationClasses();
        InstallConnectorClasses();
        InstallDisplayClasses();
    }

    // The case in every bar of a song on one treble stave.
    std::filesystem::path SongOf(const ClearanceCase& each, const Bars& bars) {
        songs::SongWorld world;
        auto& context = *world.context;
        songs::SongBuilder song(context);
        auto stave = song.AddStave("Piano", 0);
        auto track = song.AddTrack("Piano", 0, 0, "Piano");
        song.AddTimeSignature(0, bars.numerator, bars.denominator);
        for (int bar = 0; bar < bars.count; ++bar) {
            for (const CaseNote& note : each.notes) {
                song.AddNote(track, stave, bar * bars.Ticks() + note.tick, songs::Tone(note.step, note.octave), note.duration,
                             note.stemUp);
            }
        }
        const auto path = home / "clearance.ztw";
        EXPECT_TRUE(songs::SaveSong(context, path));
        return path;
    }

    // A song of one treble stave played by one track of the same name, in the metre given, for
    // a case built note by note.
    struct OneStaveSong {
        OneStaveSong(const char* name, int numerator, int denominator)
            : song(*world.context), stave(song.AddStave(name, 0)), track(song.AddTrack(name, 0, 0, name)) {
            song.AddTimeSignature(0, numerator, denominator);
        }
        [[nodiscard]] ModelServices Services() const {
            auto& context = *world.context;
            return {&context, song.GetSong(), context.GetNotifier(), context.GetUndoManager()};
        }
        songs::SongWorld world;
        songs::SongBuilder song;
        std::shared_ptr<Stave> stave;
        std::shared_ptr<Track> track;
    };

    std::vector<Symbol> FirstPage(const std::filesystem::path& path) {
        OpenFrame();
        EXPECT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default));
        owl::TDialogTester::Pump();
        Context().SetDrawTarget(kPrinterTarget);
        auto symbols = layoutcheck::PageSymbols(Context(), 1);
        Context().SetDrawTarget(kScreenTarget);
        return symbols;
    }

    // The ink of each start against the ink of the starts that follow it within a bar's length:
    // none may touch. Answers how many pairs were measured and how many dots the page shows.
    static std::pair<int, int> ExpectClear(const std::vector<Symbol>& symbols, int barTicks);
};

bool EarlierInk(const Symbol& symbol) {
    return symbol.kind == SymbolKind::Dot || symbol.kind == SymbolKind::StemOrBeam || symbol.kind == SymbolKind::Head;
}

bool LaterInk(const Symbol& symbol) {
    return symbol.kind == SymbolKind::Head || symbol.kind == SymbolKind::StemOrBeam ||
           symbol.kind == SymbolKind::Accidental;
}

std::pair<int, int> InkClearance::ExpectClear(const std::vector<Symbol>& symbols, int barTicks) {
    int dots = 0;
    int pairs = 0;
    for (const Symbol& earlier : symbols) {
        if (!EarlierInk(earlier) || earlier.tick < 0) continue;
        if (earlier.kind == SymbolKind::Dot) ++dots;
        for (const Symbol& later : symbols) {
            if (!LaterInk(later) || later.tick <= earlier.tick || later.tick - earlier.tick >= barTicks) continue;
            if (later.staveIndex != earlier.staveIndex) continue;
            ++pairs;
            EXPECT_FALSE(layoutcheck::InksOverlap(earlier, later, 0))
                << "tick " << earlier.tick << " (" << layoutcheck::KindName(earlier.kind) << " [" << earlier.Left()
                << ", " << earlier.Right() << "]) runs into tick " << later.tick << " ("
                << layoutcheck::KindName(later.kind) << " [" << later.Left() << ", " << later.Right() << "])";
        }
    }
    return {pairs, dots};
}

TEST_F(InkClearance, DotsAndFlagsEndLeftOfTheNextStartsStemsAndHeads) {
    constexpr int kDottedQuaver = 180;
    constexpr int kDoubleDottedQuaver = 210;
    constexpr int k64th = 15;
    const ClearanceCase cases[] = {
        // A chord played 3 ticks apart: the crotchet's stem rises past the quaver's dot.
        {"a dotted quaver, a crotchet a spacing lower 3 ticks later",
         {{0, 5, 4, kDottedQuaver, true}, {3, 3, 4, 240, true}}},
        {"a double-dotted quaver, a quaver two spacings lower 45 ticks later",
         {{0, 0, 5, kDoubleDottedQuaver, true}, {45, 3, 4, 120, true}, {240, 0, 5, 120, true}}},
        // The dot stands past the flag's tip: the next head must start after the dot itself.
        {"a dotted quaver, a head a step higher 30 ticks later",
         {{0, 5, 4, kDottedQuaver, true}, {30, 6, 4, 240, false}}},
        // The crotchet's dot stands past the semiquaver's flag, which their chord shares.
        {"a chord of a semiquaver and a dotted crotchet, a head a step higher 60 ticks later",
         {{0, 0, 5, 60, true}, {0, 3, 4, 360, true}, {60, 4, 4, 120, false}}},
        // A 64th's flag hangs down to its head's height.
        {"a 64th, a 64th a step lower", {{0, 5, 4, k64th, true}, {15, 4, 4, k64th, true}, {30, 5, 4, 240, true}}},
    };
    // Many short bars to a line, so that justifying the line adds little room to what the
    // bar's spacing gives.
    const Bars bars{3, 8, 24};
    for (const ClearanceCase& each : cases) {
        SCOPED_TRACE(each.name);
        const auto [pairs, dots] = ExpectClear(FirstPage(SongOf(each, bars)), bars.Ticks());
        EXPECT_GT(pairs, 0) << "no later starts measured";
        if (each.notes.front().duration != k64th) {
            EXPECT_GT(dots, 0) << "no dots drawn";
        }
        frame.reset();
        owl::TDialogTester::Pump();
    }
}

// The heads of a semibreve and a breve are wider than a black head: their dots keep a gap from
// the head's right side all the same.
TEST_F(InkClearance, TheDotOfASemibreveOrABreveStandsClearOfItsHead) {
    constexpr int kDottedSemibreve = 1440;
    constexpr int kDottedBreve = 2880;
    const ClearanceCase wholes{"a dotted breve, then a dotted semibreve a step higher and one on a line",
                               {{0, 5, 4, kDottedBreve, true},
                                {kDottedBreve, 6, 4, kDottedSemibreve, true},
                                {kDottedBreve + kDottedSemibreve, 0, 5, kDottedSemibreve, true}}};
    const Bars bars{24, 4, 2};
    const auto symbols = FirstPage(SongOf(wholes, bars));
    int dots = 0;
    for (const Symbol& dot : symbols) {
        if (dot.kind != SymbolKind::Dot) continue;
        ++dots;
        for (const Symbol& head : symbols) {
            if (head.kind != SymbolKind::Head || head.tick != dot.tick) continue;
            EXPECT_GE(dot.Left() - head.Right(), layoutcheck::kTouchTolerance)
                << "the dot of tick " << dot.tick << " at " << dot.Left() << ", its head ends at " << head.Right();
        }
    }
    EXPECT_GE(dots, 3);
}

// Ties and slurs start after the dots of their first note and end before the sign of their
// last: a dotted minim on a line (its dot moved up into the space, where the tie over it runs)
// tied to a crotchet, a dotted crotchet slurred to a note with a natural, and ties into chords
// whose other notes' signs reach the tie's height.
TEST_F(InkClearance, TiesAndSlursRunClearOfDotsAndSigns) {
    songs::SongWorld world;
    auto& context = *world.context;
    songs::SongBuilder song(context);
    auto stave = song.AddStave("Piano", 0);
    auto track = song.AddTrack("Piano", 0, 0, "Piano");
    song.AddTimeSignature(0, 4, 4);
    const ModelServices services{&context, song.GetSong(), context.GetNotifier(), context.GetUndoManager()};
    for (const bool over : {true, false}) {
        const int bar = over ? 0 : 2 * 960;
        // D5 and G4 on lines; the stem goes away from the curve.
        const int tone = over ? songs::Tone(1, 5) : songs::Tone(4, 4);
        const auto held = song.AddNote(track, stave, bar, tone, 720, !over);
        const auto tied = song.AddNote(track, stave, bar + 720, tone, 240, !over);
        song.Tie(held, tied);
        const auto dotted = song.AddNote(track, stave, bar + 960, tone, 360, !over);
        auto natural = CreateNote(services, track, stave,
                                  {.tick = bar + 1320, .tone = tone + 1, .flags = {.m_sharpOrFlat = kNaturalKind}},
                                  {.duration = 120, .velocity = 100, .stemDirection = over ? Note::kStemDown : Note::kStemUp});
        song.GetSong()->GetNoteList()->Attach(natural);
        song.Slur(dotted, natural);
    }
    // A tie under C5 into a chord whose E flat, three spacings lower, raises its flat's stem
    // into the tie's way; and one into a second whose flipped head carries a flat.
    const int c5 = songs::Tone(0, 5);
    for (const int other : {songs::Tone(2, 4), songs::Tone(6, 4)}) {
        const int bar = other == c5 - 1 ? 6 * 960 : 4 * 960;
        const auto held = song.AddNote(track, stave, bar, c5, 480, true);
        const auto tied = song.AddNote(track, stave, bar + 480, c5, 480, true);
        auto flat = CreateNote(services, track, stave, {.tick = bar + 480, .tone = other, .flags = {.m_sharpOrFlat = kFlatKind}},
                               {.duration = 480, .velocity = 100, .stemDirection = Note::kStemUp});
        song.GetSong()->GetNoteList()->Attach(flat);
        song.Tie(held, tied);
    }
    const auto path = home / "curves.ztw";
    ASSERT_TRUE(songs::SaveSong(context, path));
    const auto symbols = FirstPage(path);
    int measured = 0;
    for (const Symbol& curve : symbols) {
        if (curve.kind != SymbolKind::Curve) continue;
        for (const Symbol& other : symbols) {
            if (other.kind != SymbolKind::Dot && other.kind != SymbolKind::Accidental) continue;
            ++measured;
            EXPECT_FALSE(layoutcheck::InksOverlap(curve, other, 0))
                << "the curve at tick " << curve.tick << " runs through the " << layoutcheck::KindName(other.kind)
                << " at tick " << other.tick;
        }
    }
    EXPECT_GE(measured, 6 * 5);
}

// Chords tied to chords, as Auto Layout writes a held chord across a beat: each tie bends
// below its heads as the tie tool makes it, so the ties of the upper heads would cross the
// up stem beside the first chord or the down stem before the last. They run between the
// chords instead, clear of both chords' stems.
TEST_F(InkClearance, TiesOfChordsRunClearOfTheirStems) {
    const std::vector<int> chordTones{songs::Tone(2, 4), songs::Tone(4, 4), songs::Tone(0, 5)};
    songs::SongWorld world;
    auto& context = *world.context;
    songs::SongBuilder song(context);
    auto stave = song.AddStave("Piano", 0);
    auto track = song.AddTrack("Piano", 0, 0, "Piano");
    song.AddTimeSignature(0, 4, 4);
    // Minims tied to minims, with their stems up and then down, with the room a minim takes.
    int tick = 0;
    for (const int length : {480}) {
        for (const bool up : {true, false}) {
            for (const int tone : chordTones) song.Tie(song.AddNote(track, stave, tick, tone, length, up),
                                                       song.AddNote(track, stave, tick + length, tone, length, up));
            tick += 2 * length;
        }
    }
    const auto path = home / "tied-chords.ztw";
    ASSERT_TRUE(songs::SaveSong(context, path));
    const auto symbols = FirstPage(path);
    int ties = 0;
    for (const Symbol& tie : symbols) {
        if (tie.kind != SymbolKind::Curve) continue;
        ++ties;
        for (const Symbol& stem : symbols) {
            if (stem.kind != SymbolKind::StemOrBeam) continue;
            EXPECT_FALSE(layoutcheck::InksOverlap(tie, stem, 0))
                << "the tie [" << tie.Left() << ", " << tie.Right() << "] at height " << tie.Top()
                << " crosses the stem [" << stem.Left() << ", " << stem.Right() << "] from " << stem.Top() << " to "
                << stem.Bottom();
        }
    }
    EXPECT_EQ(ties, 2 * 3);
}

// A held note struck again under the next one, as Auto Layout writes it: a quaver tied to a
// head of a semiquaver chord whose other head carries a sign. The tie runs between the stem
// and the sign, and the two starts stand far enough apart for it. The quaver is beamed, as
// played quavers are: a flag's glyph would be measured as its whole box.
TEST_F(InkClearance, ATieIntoAChordWithASignRunsBetweenTheStemAndTheSign) {
    struct Case {
        const char* name;
        int heldTone;
        int otherTone;
        int otherSign;
        bool up;
        int flip;
    };
    const Case cases[] = {
        {"up stems, over E flat into a second whose D flat stands left", songs::Tone(2, 5), songs::Tone(1, 5),
         kFlatKind, true, 1},
        {"down stems, under D into a chord whose F sharp stands above it", songs::Tone(1, 4), songs::Tone(3, 4),
         kSharpKind, false, 0},
    };
    OneStaveSong piece("Piano", 2, 4);
    auto& song = piece.song;
    const ModelServices services = piece.Services();
    // Each case in a bar of its own, the rest of the bar in semiquavers, as tight as a line of
    // many bars sets them.
    constexpr int kBars = 8;
    for (int bar = 0; bar < kBars; ++bar) {
        const Case& each = cases[bar % 2];
        const int start = bar * 960;
        const auto before = song.AddNote(piece.track, piece.stave, start, each.heldTone, 120, each.up);
        const auto held = song.AddNote(piece.track, piece.stave, start + 120, each.heldTone, 120, each.up);
        song.Beam({before, held});
        const auto tied = song.AddNote(piece.track, piece.stave, start + 240, each.heldTone, 60, each.up);
        auto other = CreateNote(services, piece.track, piece.stave,
                                {.tick = start + 240, .tone = each.otherTone, .flags = {.m_sharpOrFlat = each.otherSign}},
                                {.duration = 60, .velocity = 100, .stemDirection = each.up ? Note::kStemUp : Note::kStemDown});
        song.GetSong()->GetNoteList()->Attach(other);
        song.Tie(held, tied);
        dynamic_cast<TieImpl&>(*held->GetTieRight()).SetFlip(each.flip);
        for (int tick = start + 300; tick < start + 960; tick += 60) song.AddNote(piece.track, piece.stave, tick, each.heldTone, 60, each.up);
    }
    const auto path = home / "tie-into-sign.ztw";
    ASSERT_TRUE(songs::SaveSong(*piece.world.context, path));
    const auto symbols = FirstPage(path);
    int ties = 0;
    for (const Symbol& tie : symbols) {
        if (tie.kind != SymbolKind::Curve) continue;
        ++ties;
        SCOPED_TRACE(cases[tie.tick / 960 % 2].name);
        for (const Symbol& other : symbols) {
            if (other.kind != SymbolKind::StemOrBeam && other.kind != SymbolKind::Accidental) continue;
            EXPECT_FALSE(layoutcheck::InksOverlap(tie, other, 0))
                << "the tie [" << tie.Left() << ", " << tie.Right() << "] runs into the "
                << layoutcheck::KindName(other.kind) << " [" << other.Left() << ", " << other.Right() << "] of tick "
                << other.tick;
        }
    }
    EXPECT_EQ(ties, kBars);
}

// A cluster of F4, G4 and A4 with its stem up sets the G right of the stem, under the flag
// that hangs from the stem's end down towards the A's head. A tie over the G, to the next G,
// starts past the flag rather than under its tip; for every flagged value.
TEST_F(InkClearance, ATieOverAHeadRightOfTheStemStartsPastTheFlag) {
    struct Case {
        const char* name;
        int value;
    };
    const Case cases[] = {{"quavers", 120}, {"semiquavers", 60}, {"demisemiquavers", 30}, {"64ths", 15}};
    constexpr int kBar = 240;
    OneStaveSong piece("Piano", 1, 4);
    auto& song = piece.song;
    const int g4 = songs::Tone(4, 4);
    constexpr int kBars = 8;
    for (int bar = 0; bar < kBars; ++bar) {
        const Case& each = cases[bar % 4];
        const int start = bar * kBar;
        const auto chord = song.AddChord(piece.track, piece.stave, start, {g4 - 1, g4, g4 + 1}, each.value);
        const auto next = song.AddNote(piece.track, piece.stave, start + each.value, g4, each.value);
        const auto held = std::find_if(chord.begin(), chord.end(), [g4](const auto& note) { return note->GetTone() == g4; });
        // As Auto Layout stores the side of the heads of a second.
        (*held)->SetHeadFlipped(true);
        song.Tie(*held, next);
        dynamic_cast<TieImpl&>(*(*held)->GetTieRight()).SetFlip(1);
        for (int tick = start + 2 * each.value; tick < start + kBar; tick += each.value)
            song.AddNote(piece.track, piece.stave, tick, g4, each.value);
    }
    const auto path = home / "tie-under-flag.ztw";
    ASSERT_TRUE(songs::SaveSong(*piece.world.context, path));
    const auto symbols = FirstPage(path);
    int ties = 0;
    for (const Symbol& tie : symbols) {
        if (tie.kind != SymbolKind::Curve || tie.ends.empty()) continue;
        ++ties;
        SCOPED_TRACE(cases[tie.ends.front().second / kBar % 4].name);
        for (const Symbol& flag : symbols) {
            if (flag.kind != SymbolKind::StemOrBeam) continue;
            EXPECT_FALSE(layoutcheck::InksOverlap(tie, flag, 0))
                << "the tie [" << tie.Left() << ", " << tie.Top() << " " << tie.Right() << ", " << tie.Bottom()
                << "] runs into the stem or flag [" << flag.Left() << ", " << flag.Top() << " " << flag.Right() << ", "
                << flag.Bottom() << "] of tick " << flag.tick;
        }
    }
    EXPECT_EQ(ties, kBars);
}

// Grace notes set two spacings before their notes, as Auto Layout writes them, on a treble and
// a bass stave: in the spaces just outside the stave they draw no ledger line, on the first
// ledger line one through their head, as full-size notes do.
TEST_F(InkClearance, AGraceNoteDrawsTheLedgerLinesOfItsStep) {
    struct Case {
        const char* name;
        int clef;
        int tone;
        bool ledger;
    };
    const Case cases[] = {
        {"treble, D4 under the stave", 0, songs::Tone(1, 4), false},
        {"treble, middle C", 0, songs::Tone(0, 4), true},
        {"treble, G5 over the stave", 0, songs::Tone(4, 5), false},
        {"treble, A5", 0, songs::Tone(5, 5), true},
        {"bass, F2 under the stave", 1, songs::Tone(3, 2), false},
        {"bass, E2", 1, songs::Tone(2, 2), true},
        {"bass, B3 over the stave", 1, songs::Tone(6, 3), false},
        {"bass, middle C", 1, songs::Tone(0, 4), true},
    };
    songs::SongWorld world;
    auto& context = *world.context;
    songs::SongBuilder song(context);
    const std::shared_ptr<Stave> staves[] = {song.AddStave("Treble", 0), song.AddStave("Bass", 1)};
    auto track = song.AddTrack("Piano", 0, 0, "Piano");
    song.AddTimeSignature(0, 4, 4);
    std::vector<int> graceIds;
    int tick = 0;
    for (const Case& each : cases) {
        const auto& stave = staves[each.clef];
        song.AddNote(track, stave, tick, each.tone, 240);
        const auto grace = song.AddNote(track, stave, tick, each.tone, 120);
        grace->SetGraceNote(1);
        grace->SetHorizontalOffset(-2 * context.GetWidth());
        graceIds.push_back(grace->GetId());
        tick += 480;
    }
    const auto path = home / "grace-ledgers.ztw";
    ASSERT_TRUE(songs::SaveSong(context, path));
    const auto symbols = FirstPage(path);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& each = cases[i];
        SCOPED_TRACE(each.name);
        const auto head = std::find_if(symbols.begin(), symbols.end(), [&](const Symbol& symbol) {
            return symbol.kind == SymbolKind::Head && symbol.tick == static_cast<int>(i) * 480 &&
                   symbol.Right() - symbol.Left() < 100;
        });
        ASSERT_NE(head, symbols.end()) << "no grace head";
        const double middle = (head->Top() + head->Bottom()) / 2;
        int ledgers = 0;
        for (const Symbol& line : symbols) {
            if (line.kind != SymbolKind::LedgerLine || line.tick != head->tick || line.Right() < head->Left() ||
                line.Left() > head->Right()) {
                continue;
            }
            ++ledgers;
            EXPECT_NEAR((line.Top() + line.Bottom()) / 2, middle, 10) << "a ledger line beside the head";
        }
        EXPECT_EQ(ledgers, each.ledger ? 1 : 0);
    }
}

// Grace notes, one with a sharp, before notes that follow a rest or a note with its stem up
// closely, many bars to a line: the bars make room for the grace notes as for accidentals,
// and nothing before them runs into their heads or signs.
TEST_F(InkClearance, GraceNotesKeepClearOfTheInkBeforeThem) {
    OneStaveSong piece("Violin", 2, 4);
    auto& song = piece.song;
    const ModelServices services = piece.Services();
    const int a4 = songs::Tone(5, 4);
    const int g4 = songs::Tone(4, 4);
    constexpr int kBars = 24;
    for (int bar = 0; bar < kBars; ++bar) {
        const int start = bar * 480;
        if (bar % 2 == 0) {
            CreateOrnament(services, piece.track, piece.stave, start, songs::Tone(6, 4), Ornament::RestGlyphFor(4, 0), 0)
                ->AddToSongList(0);
        } else {
            song.AddNote(piece.track, piece.stave, start, g4, 240, true);
        }
        song.AddNote(piece.track, piece.stave, start + 240, g4, 240, true);
        auto grace = CreateNote(services, piece.track, piece.stave,
                                {.tick = start + 240, .tone = a4, .flags = {.m_sharpOrFlat = bar % 4 < 2 ? kSharpKind : 0}},
                                {.duration = 120, .velocity = 100, .stemDirection = Note::kStemUp});
        song.GetSong()->GetNoteList()->Attach(grace);
        grace->SetGraceNote(1);
        grace->SetHorizontalOffset(-2 * piece.world.context->GetWidth());
    }
    const auto path = home / "graces.ztw";
    ASSERT_TRUE(songs::SaveSong(*piece.world.context, path));
    const auto symbols = FirstPage(path);
    int graces = 0;
    for (const Symbol& symbol : symbols) graces += symbol.kind == SymbolKind::Head && symbol.Right() - symbol.Left() < 100;
    EXPECT_GE(graces, 8) << "the page shows the grace notes of several bars";
    for (const auto& pair : layoutcheck::FindCollisions(symbols, 1)) ADD_FAILURE() << layoutcheck::FormatPair(pair);
}

// A note tied over a bar line where the metre and then the key change within the line: the tie
// comes in after the new signature, as it comes in after the signs that open a line, rather
// than through them.
TEST_F(InkClearance, ATieAcrossASignatureChangeStartsAfterTheSignature) {
    OneStaveSong piece("Piano", 4, 4);
    auto& song = piece.song;
    song.AddTimeSignature(960, 3, 4);
    song.AddKey(piece.stave, 960 + 720, 4);
    const int g4 = songs::Tone(4, 4);
    // Crotchets, the last of each bar tied to a minim that opens the next.
    const int changes[] = {960, 960 + 720};
    int start = 0;
    for (const int change : changes) {
        for (int tick = start; tick < change - 240; tick += 240) song.AddNote(piece.track, piece.stave, tick, g4, 240, true);
        song.Tie(song.AddNote(piece.track, piece.stave, change - 240, g4, 240, true), song.AddNote(piece.track, piece.stave, change, g4, 480, true));
        start = change + 480;
    }
    song.AddNote(piece.track, piece.stave, start, g4, 240, true);
    const auto path = home / "tie-across-signatures.ztw";
    ASSERT_TRUE(songs::SaveSong(*piece.world.context, path));
    const auto symbols = FirstPage(path);
    int ties = 0;
    int signs = 0;
    for (const Symbol& sign : symbols) {
        if (sign.kind != SymbolKind::ClefOrSignature || (sign.tick != changes[0] && sign.tick != changes[1])) continue;
        ++signs;
        for (const Symbol& tie : symbols) {
            if (tie.kind != SymbolKind::Curve) continue;
            ++ties;
            EXPECT_FALSE(layoutcheck::InksOverlap(tie, sign, 0))
                << "the tie [" << tie.Left() << ", " << tie.Right() << "] runs through the signature of tick "
                << sign.tick << " [" << sign.Left() << ", " << sign.Right() << "]";
        }
    }
    EXPECT_GE(signs, 2) << "a time and a key signature within the line";
    EXPECT_GE(ties, 2 * signs);
}

// A lower voice's minim on the second line tied under its head to the next, while the upper
// voice rests: the rests of the upper voice stand higher, clear of the tie, as they stand
// clear of the lower voice's heads and stems.
TEST_F(InkClearance, RestsOfTheUpperVoiceKeepClearOfTheLowerVoicesTie) {
    constexpr int kDemisemiquaverRest = 119;
    constexpr int kSemiquaverRest = 118;
    constexpr int kQuaverRest = 117;
    // Where songs store a rest shorter than a minim: its middle on the stave's middle line.
    constexpr int kRestPitch = 31;
    OneStaveSong piece("Strings", 4, 4);
    auto& song = piece.song;
    const auto& lower = piece.track;
    auto upper = song.AddTrack("Upper", 1, 0, "Strings");
    const ModelServices services = piece.Services();
    const int secondLine = songs::Tone(4, 4);
    constexpr int kBars = 4;
    for (int bar = 0; bar < kBars; ++bar) {
        const int start = bar * 960;
        const auto held = song.AddNote(lower, piece.stave, start, secondLine, 480, false);
        const auto tied = song.AddNote(lower, piece.stave, start + 480, secondLine, 480, false);
        song.Tie(held, tied);
        dynamic_cast<TieImpl&>(*held->GetTieRight()).SetFlip(0);
        song.AddNote(upper, piece.stave, start, songs::Tone(0, 5), 240, true);
        // Demisemiquaver, semiquaver and quaver rests as a played phrase leaves them.
        int tick = start + 240;
        for (const int glyph : {kDemisemiquaverRest, kDemisemiquaverRest, kSemiquaverRest, kQuaverRest}) {
            CreateOrnament(services, upper, piece.stave, tick, kRestPitch, glyph, 0)->AddToSongList(0);
            tick += glyph == kQuaverRest ? 120 : glyph == kSemiquaverRest ? 60 : 30;
        }
        song.AddNote(upper, piece.stave, tick, songs::Tone(0, 5), start + 960 - tick, true);
    }
    const auto path = home / "rests-over-tie.ztw";
    ASSERT_TRUE(songs::SaveSong(*piece.world.context, path));
    const auto symbols = FirstPage(path);
    int ties = 0;
    int rests = 0;
    for (const Symbol& tie : symbols) {
        if (tie.kind != SymbolKind::Curve) continue;
        ++ties;
        for (const Symbol& rest : symbols) {
            if (rest.kind != SymbolKind::Rest) continue;
            ++rests;
            EXPECT_FALSE(layoutcheck::InksOverlap(tie, rest, 0))
                << "the tie [" << tie.Left() << ", " << tie.Right() << "] from " << tie.Top() << " to " << tie.Bottom()
                << " runs into the rest of tick " << rest.tick << " [" << rest.Left() << ", " << rest.Right()
                << "] from " << rest.Top() << " to " << rest.Bottom();
        }
    }
    EXPECT_EQ(ties, kBars);
    EXPECT_GE(rests, kBars * 4 * kBars);
}

// Semiquavers going down under the treble stave, many short bars to a line: each head's
// ledger lines reach past it, and the line's bars are squeezed alike; the heads stand far
// enough apart that no ledger line runs into its neighbour's head.
TEST_F(InkClearance, LedgerLinesKeepClearOfTheNeighbouringHeads) {
    constexpr int kSemiquaver = 60;
    const ClearanceCase run{"semiquavers C4, A3, B3, F3, C4 and G3 under the stave",
                            {{0, 0, 4, kSemiquaver, true},
                             {60, 5, 3, kSemiquaver, true},
                             {120, 6, 3, kSemiquaver, true},
                             {180, 3, 3, kSemiquaver, true},
                             {240, 0, 4, kSemiquaver, true},
                             {300, 4, 3, kSemiquaver, true}}};
    const Bars bars{3, 8, 40};
    const auto symbols = FirstPage(SongOf(run, bars));
    int ledgers = 0;
    for (const Symbol& symbol : symbols) ledgers += symbol.kind == SymbolKind::LedgerLine ? 1 : 0;
    EXPECT_GT(ledgers, 30);
    for (const auto& pair : layoutcheck::FindCollisions(symbols, 1)) {
        ADD_FAILURE() << layoutcheck::FormatPair(pair);
    }
}

// Forty-four 64ths in a bar, as a timpani roll or a tremolo is written out: the line has no
// room for ledger lines of their full length between the heads, and they give way to each
// other and to the neighbouring heads, the heads themselves still apart.
TEST_F(InkClearance, LedgerLinesOfACrowdedRunGiveWayToTheNeighbouringHeads) {
    constexpr int kSixtyFourth = 15;
    struct Case {
        const char* name;
        int step;
        int octave;
    };
    const Case cases[] = {{"a roll on C4", 0, 4}, {"a roll on A3", 5, 3}, {"a tremolo on C6, over the stave", 0, 6}};
    const Bars bars{11, 16, 3};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ClearanceCase run{each.name, {}};
        for (int i = 0; i < 44; ++i) run.notes.push_back({i * kSixtyFourth, each.step, each.octave, kSixtyFourth, true});
        const auto symbols = FirstPage(SongOf(run, bars));
        int ledgers = 0;
        for (const Symbol& symbol : symbols) ledgers += symbol.kind == SymbolKind::LedgerLine ? 1 : 0;
        EXPECT_GT(ledgers, 100);
        // Unbeamed, their flags crowd the next heads: only the lines and the heads are asked.
        const auto asked = [](const Symbol& symbol) { return symbol.kind == SymbolKind::LedgerLine; };
        for (const auto& pair : layoutcheck::FindCollisions(symbols, 1)) {
            const bool heads = pair.first.kind == SymbolKind::Head && pair.second.kind == SymbolKind::Head;
            if (heads || asked(pair.first) || asked(pair.second)) ADD_FAILURE() << layoutcheck::FormatPair(pair);
        }
        frame.reset();
    }
}

// A bar of 4/2 filled with 64ths, a string tremolo written out, is far too wide for a line:
// it goes on over the next lines, and none of its heads, flags or ledger lines meet, where a
// line squeezing the whole bar drew its heads onto each other.
TEST_F(InkClearance, ABarTooWideForALineGoesOnWithItsInkApart) {
    constexpr int kSixtyFourth = 15;
    const Bars bars{4, 2, 2};
    ClearanceCase tremolo{"a tremolo between C4 and A3", {}};
    for (int i = 0; i < bars.Ticks() / kSixtyFourth; ++i) {
        tremolo.notes.push_back({i * kSixtyFourth, i % 2 == 0 ? 0 : 5, i % 2 == 0 ? 4 : 3, kSixtyFourth, true});
    }
    const auto symbols = FirstPage(SongOf(tremolo, bars));
    int heads = 0;
    for (const Symbol& symbol : symbols) heads += symbol.kind == SymbolKind::Head ? 1 : 0;
    EXPECT_GT(heads, bars.Ticks() / kSixtyFourth) << "the page holds the first bar whole and more";
    for (const auto& pair : layoutcheck::FindCollisions(symbols, 1)) ADD_FAILURE() << layoutcheck::FormatPair(pair);
}

// Chords of E4, G4 and A4 with their stems up: the A stands right of the stem, under the
// flag that hangs from the stem's end. The flag, of a chord's own notes or of a beam that
// joins the one chord, goes up with its stem clear of that head.
TEST_F(InkClearance, AFlagStandsClearOfTheHeadRightOfItsStem) {
    songs::SongWorld world;
    auto& context = *world.context;
    songs::SongBuilder song(context);
    auto stave = song.AddStave("Piano", 0);
    auto track = song.AddTrack("Piano", 0, 0, "Piano");
    song.AddTimeSignature(0, 4, 4);
    for (int beat = 0; beat < 4; ++beat) {
        const int length = beat < 2 ? 120 : 60;
        std::vector<std::shared_ptr<Note>> chord;
        for (const int step : {2, 4, 5}) chord.push_back(song.AddNote(track, stave, beat * 240, songs::Tone(step, 4), length, true));
        if (beat % 2 == 0) song.Beam(chord);
    }
    const auto path = home / "flags.ztw";
    ASSERT_TRUE(songs::SaveSong(context, path));
    const auto symbols = FirstPage(path);
    int flags = 0;
    for (const Symbol& flag : symbols) {
        if (flag.kind != SymbolKind::StemOrBeam || flag.line) continue;
        ++flags;
        for (const Symbol& head : symbols) {
            if (head.kind != SymbolKind::Head) continue;
            EXPECT_FALSE(layoutcheck::InksOverlap(flag, head, 0))
                << "the flag at " << flag.Left() << " reaches down to " << flag.Bottom() << " into the head at tick "
                << head.tick << " from " << head.Top();
        }
    }
    EXPECT_EQ(flags, 4);
}

// A slur arches over the notes of its phrase, as an engraver draws it: over a high note between
// low ends its crown rises, over a high note beside an end that end rises, over stems, a dot
// and a staccato and under a low note between high ends likewise; a tie clears a note of
// another voice struck under it.
TEST_F(InkClearance, SlursAndTiesArchClearOfTheNotesBetweenTheirEnds) {
    OneStaveSong piece("Piano", 4, 4);
    auto& song = piece.song;
    struct Phrase {
        const char* name;
        // The first and last notes are the curve's ends.
        std::vector<CaseNote> notes;
        bool tie = false;
    };
    const Phrase phrases[] = {
        {"a high note between low ends", {{0, 2, 4, 240, false}, {240, 0, 6, 240, false}, {480, 3, 4, 240, false}}},
        {"a high note beside the start",
         {{0, 2, 4, 120, false}, {120, 1, 6, 120, false}, {240, 4, 5, 240, false}, {480, 5, 4, 240, false}}},
        {"stems rising between", {{0, 2, 4, 240, false}, {240, 6, 4, 240, true}, {480, 0, 5, 240, true}, {720, 3, 4, 240, false}}},
        {"a dotted note with a staccato between", {{0, 2, 4, 240, false}, {240, 1, 5, 360, false}, {600, 2, 4, 360, false}}},
        {"a low note between high ends, under", {{0, 2, 5, 240, true}, {240, 4, 4, 240, true}, {480, 2, 5, 240, true}}},
        {"a tie over a note of another voice", {{0, 2, 4, 480, false}, {240, 3, 4, 240, false}, {480, 2, 4, 480, false}}, true},
    };
    const auto other = song.AddTrack("Alto", 1, 0, "Piano");
    for (std::size_t i = 0; i < std::size(phrases); ++i) {
        const auto& phrase = phrases[i];
        const int bar = static_cast<int>(i) * 960;
        std::vector<std::shared_ptr<Note>> notes;
        for (const CaseNote& note : phrase.notes) {
            const bool between = &note != &phrase.notes.front() && &note != &phrase.notes.back();
            notes.push_back(song.AddNote(phrase.tie && between ? other : piece.track, piece.stave, bar + note.tick,
                                         songs::Tone(note.step, note.octave), note.duration, note.stemUp));
        }
        if (std::string(phrase.name).find("staccato") != std::string::npos) notes[1]->SetArticulation(Note::kStaccato);
        if (phrase.tie) {
            song.Tie(notes.front(), notes.back());
        } else {
            song.Slur(notes.front(), notes.back());
        }
    }
    const auto path = home / "phrases.ztw";
    ASSERT_TRUE(songs::SaveSong(*piece.world.context, path));
    const auto symbols = FirstPage(path);

    int measured = 0;
    for (const Symbol& curve : symbols) {
        if (curve.kind != SymbolKind::Curve || curve.ends.empty()) continue;
        const int bar = curve.ends.front().second / 960;
        ASSERT_LT(bar, static_cast<int>(std::size(phrases)));
        SCOPED_TRACE(phrases[bar].name);
        for (const Symbol& ink : symbols) {
            const bool noteInk = ink.kind == SymbolKind::Head || ink.kind == SymbolKind::StemOrBeam ||
                                 ink.kind == SymbolKind::Accidental || ink.kind == SymbolKind::Dot ||
                                 ink.kind == SymbolKind::Ornament;
            if (!noteInk || !layoutcheck::PairCounts(curve, ink)) continue;
            ++measured;
            EXPECT_FALSE(layoutcheck::InksOverlap(curve, ink, 0))
                << "the curve [" << curve.Top() << ", " << curve.Bottom() << "] runs through the "
                << layoutcheck::KindName(ink.kind) << " at tick " << ink.tick << " [" << ink.Top() << ", "
                << ink.Bottom() << "]";
        }
    }
    EXPECT_GE(measured, 6 * 10);
}

// Octave lines, an ending's bracket and a pedal mark placed on the stave's outer line, over and
// under high and low notes with ledger lines, stems, beams, articulations and a slur: each is
// drawn beyond that ink, on its side of the stave, and one placed clear already stays put.
TEST_F(InkClearance, RegionMarksStandClearOfTheMusicUnderThem) {
    songs::SongWorld world;
    auto& context = *world.context;
    songs::SongBuilder song(context);
    auto treble = song.AddStave("Right", 0);
    auto bass = song.AddStave("Left", 1, true);
    auto track = song.AddTrack("Piano", 0, 0, "Piano");
    song.AddTimeSignature(0, 4, 4);
    const ModelServices services{&context, song.GetSong(), context.GetNotifier(), context.GetUndoManager()};
    const int bar = 960;
    // Bar 1: beamed quavers on ledger lines, stems down, the highest with a staccato over it.
    std::vector<std::shared_ptr<Note>> beamed;
    for (int i = 0; i < 4; ++i) beamed.push_back(song.AddNote(track, treble, i * 120, songs::Tone(5 + i % 2 * 2, 5), 120, false));
    song.Beam(beamed);
    beamed[1]->SetArticulation(Note::kStaccato);
    // Bar 2: a stem up from a high E, a marcato over a stem down, slurred.
    const auto high = song.AddNote(track, treble, bar, songs::Tone(2, 6), 480, true);
    const auto accented = song.AddNote(track, treble, bar + 480, songs::Tone(0, 6), 480, false);
    accented->SetArticulation(Note::kMarcato);
    song.Slur(high, accented);
    // Under the bass stave: a staccato under a low C, stems going down from low Es.
    song.AddNote(track, bass, 0, songs::Tone(0, 2), 480, true)->SetArticulation(Note::kStaccato);
    song.AddNote(track, bass, 480, songs::Tone(2, 2), 480, false);
    song.AddNote(track, bass, bar, songs::Tone(2, 2), bar, false);
    // Bar 3 holds middle notes under an octave line placed high.
    song.AddNote(track, treble, 2 * bar, songs::Tone(6, 4), bar, false);
    song.AddNote(track, bass, 2 * bar, songs::Tone(1, 3), bar, true);

    // A region's place is a display pitch, read as on a treble stave whatever the clef.
    const int topLine = songs::Tone(3, 5);
    const int bottomLine = songs::Tone(2, 4);
    const int placedHigh = songs::Tone(0, 7);
    CreateHighOctaveRegion(services, track, treble, 0, bar - 1, topLine)->AddToSongList(0);
    CreateRepeatRegion(services, track, treble, bar, 2 * bar - 1, topLine, 1)->AddToSongList(2);
    CreateHighOctaveRegion(services, track, treble, 2 * bar, 3 * bar - 1, placedHigh)->AddToSongList(0);
    CreatePedalRegion(services, track, bass, 0, bar - 1, bottomLine)->AddToSongList(0);
    CreateLowOctaveRegion(services, track, bass, bar, 2 * bar - 1, bottomLine)->AddToSongList(0);
    const auto path = home / "regions.ztw";
    ASSERT_TRUE(songs::SaveSong(context, path));

    const auto symbols = FirstPage(path);
    int regions = 0;
    for (const Symbol& region : symbols) {
        if (region.kind != SymbolKind::Region) continue;
        ++regions;
        for (const Symbol& other : symbols) {
            if (other.kind == SymbolKind::Region || other.kind == SymbolKind::Text) continue;
            EXPECT_FALSE(layoutcheck::InksOverlap(region, other, 0))
                << "the region at tick " << region.tick << " [" << region.Top() << ", " << region.Bottom()
                << "] meets " << layoutcheck::KindName(other.kind) << " at tick " << other.tick << " ["
                << other.Top() << ", " << other.Bottom() << "]";
        }
    }
    EXPECT_GE(regions, 5);

    // Each mark on its side of its stave: beyond the outer line it was placed on.
    auto* view = Context().GetPageView();
    const auto line = view ? view->FindLine(0) : nullptr;
    ASSERT_TRUE(line);
    const auto* list = Song()->GetNoteList();
    int checked = 0;
    list->ForEachNearTicks(0, 3 * bar, [&](const NoteList::Entry& entry) {
        const auto* region = dynamic_cast<const RegionImpl*>(entry.get());
        if (!region) return;
        const auto parts = region->Parts();
        ASSERT_FALSE(parts.empty());
        const int anchor = parts.front().placement.anchor.y;
        const int stored = line->DisplayPitchToY(region->GetStave(), region->GetTone(), -1);
        SCOPED_TRACE(region->GetClassName());
        ++checked;
        if (region->GetTone() == placedHigh) {
            EXPECT_EQ(anchor, stored);
        } else if (region->GetTone() == topLine) {
            EXPECT_LT(anchor, stored - 2 * context.GetWidth());
        } else {
            EXPECT_GT(anchor, stored + context.GetWidth());
        }
    });
    EXPECT_EQ(checked, 5);
}

}  // namespace
}  // namespace zt::test
