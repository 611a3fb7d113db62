// Lines spaced after what their bars hold: dense bars wider than sparse ones, heads never
// closer than a head's width, room for accidentals and seconds, and long bars sharing lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "display/contentspacing.h"
#include "notation/doublebar.h"
#include "notation/endofsong.h"
#include "notation/jumpimpl.h"
#include "notation/lyric.h"
#include "notation/ornament.h"
#include "notation/repeatend.h"
#include "notation/sharedfont.h"
#include "notation/timesig.h"
#include "notes/beam.h"
#include "notes/chordlayout.h"
#include "notes/note.h"
#include "notes/tie.h"
#include "song/globallist.h"
#include "song/song.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/layout_world.h"

using namespace zt::test;

namespace {

constexpr int kCrotchet = 240;
constexpr int kSemiquaver = kCrotchet / 4;
constexpr int kQuaver = kCrotchet / 2;
constexpr int kHeadWidth = 130;
constexpr int kSharp = 3;
constexpr int kCentred = 6;
constexpr int kSpacing = 100;

std::vector<int> BarTicksOf(const Ruler& line) {
    std::vector<int> ticks;
    for (const auto& mark : line.GetMarks()) {
        if (mark.kind == MarkType::Bar) ticks.push_back(mark.tick);
    }
    return ticks;
}

class SpacedLineTest : public ::testing::Test {
protected:
    explicit SpacedLineTest(const std::string& settings = "") : world(settings) {
        stave = world.AddStave("Piano");
        track =
            MakeTrack(world.Services(), "Piano", 0, 0, "Grand Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
    }
    void AddTimeSig(int tick, int numerator, int denominator) {
        world.song->AddToList(CreateTimeSig(world.Services(), tick, numerator, denominator, false));
    }
    void AddNote(int tick, int duration, int tone = 35, int sharpOrFlat = 1, int stem = Note::kStemUp) {
        world.song->GetNoteList()->Attach(CreateNote(world.Services(), track, stave,
                                                     {.tick = tick, .tone = tone, .flags = {.m_sharpOrFlat = sharpOrFlat}},
                                                     {.duration = duration, .stemDirection = stem}));
    }
    std::shared_ptr<Lyric> AddLyric(int tick, const std::string& text) {
        LOGFONTA font{};
        font.lfHeight = -12;
        std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Times New Roman");
        auto lyric = CreateLyric(world.Services(), track, stave, tick, 25, 0, text, SharedFont(font), kCentred);
        world.song->GetNoteList()->Attach(lyric);
        return lyric;
    }
    void AddRest(int tick, int glyph) {
        world.song->GetNoteList()->Attach(CreateOrnament(world.Services(), track, stave, tick, 31, glyph, 0));
    }
    void AddRun(int from, int to, int duration) {
        for (int tick = from; tick < to; tick += duration) AddNote(tick, duration);
    }
    // Bar widths from bar line to bar line, of the bars the line holds whole.
    static int BarWidth(const Ruler& line, int barTick) {
        return line.TickToX(barTick + 1, 1) >= 0 ? NextBarX(line, barTick) - line.TickToX(barTick, 13) : -1;
    }
    static int NextBarX(const Ruler& line, int barTick) {
        for (const auto& mark : line.GetMarks()) {
            if (mark.kind == MarkType::Bar && mark.tick > barTick) return mark.x;
        }
        return -1;
    }
    // The smallest distance between two starts that follow each other on the line.
    static int ClosestStarts(const Ruler& line, const std::vector<int>& starts) {
        int closest = 1 << 30;
        for (std::size_t i = 1; i < starts.size(); ++i) {
            if (starts[i - 1] < line.GetStartTick()) continue;
            if (starts[i] >= line.GetEndTick()) break;
            closest = std::min(closest, line.TickToX(starts[i], 1) - line.TickToX(starts[i - 1], 1));
        }
        return closest;
    }

    LayoutWorld world;
    std::shared_ptr<Stave> stave;
    std::shared_ptr<Track> track;
};

TEST_F(SpacedLineTest, ADenseBarIsWiderThanASparseOneOnTheSameLine) {
    AddTimeSig(0, 2, 4);
    AddNote(0, 480);
    AddRun(480, 960, kSemiquaver);  // bar 2: eight semiquavers
    AddNote(960, 480);              // bar 3: one minim
    AddRun(1440, 1920, kSemiquaver);
    const auto line = world.Line(0);
    ASSERT_GE(line->GetEndTick(), 1920);
    EXPECT_GT(BarWidth(*line, 480), 2 * BarWidth(*line, 960));
    EXPECT_NEAR(BarWidth(*line, 480), BarWidth(*line, 1440), 1) << "bars that hold the same are as wide";
}

TEST_F(SpacedLineTest, HeadsOfDenseBarsNeverComeCloserThanAHeadsWidth) {
    AddTimeSig(0, 2, 4);
    std::vector<int> starts;
    // Twelve bars of semiquavers, as a study's pages hold them; some of them demisemiquavers.
    for (int tick = 0; tick < 12 * 480; tick += kSemiquaver) {
        const bool fast = (tick / 480) % 3 == 2;
        const int step = fast ? kSemiquaver / 2 : kSemiquaver;
        for (int t = tick; t < tick + kSemiquaver; t += step) {
            AddNote(t, step);
            starts.push_back(t);
        }
    }
    for (int start = 0, lines = 0; start < 12 * 480 && lines < 12; ++lines) {
        const auto line = world.Line(start);
        ASSERT_GT(line->GetEndTick(), start);
        EXPECT_GE(ClosestStarts(*line, starts), kHeadWidth) << "line from tick " << start;
        start = line->GetEndTick();
    }
}

// A harp's arpeggio of held notes as a plain import writes it: breves a demisemiquaver apart,
// a third above each other, so many that their bar is squeezed to its least. Their heads, as
// wide as they are drawn, stay clear of each other.
TEST_F(SpacedLineTest, HeldArpeggioBrevesStandAsFarApartAsTheirHeadsAreWide) {
    constexpr int kBreve = 8 * kCrotchet;
    constexpr int kDemisemiquaver = kCrotchet / 8;
    AddTimeSig(0, 4, 2);
    std::vector<int> starts;
    for (int i = 0; i < 24; ++i) {
        AddNote(i * kDemisemiquaver, kBreve, 21 + 2 * i);
        starts.push_back(i * kDemisemiquaver);
    }
    const int apart = kHeadWidth + 2 * notes::WholeHeadSpread(7, kSpacing) + kSpacing / 4;
    for (int start = 0, lines = 0; start < starts.back() && lines < 4; ++lines) {
        const auto line = world.Line(start);
        ASSERT_GT(line->GetEndTick(), start);
        EXPECT_GE(ClosestStarts(*line, starts), apart) << "line from tick " << start;
        start = line->GetEndTick();
    }
}

// A fugue's bars: sixteen semiquavers (stems down, no flag reaching right), every eighth with
// a sharp, as a voice moves through a key. Two such bars fit a line when their accidentals
// stand in the air between the heads and the line squeezes its bars alike: one bar alone
// would be stretched to twice its width.
TEST_F(SpacedLineTest, DenseBarsWithAccidentalsShareALine) {
    AddTimeSig(0, 4, 4);
    std::vector<int> starts;
    for (int tick = 0; tick < 6 * 960; tick += kSemiquaver) {
        const bool sharp = (tick / kSemiquaver) % 8 == 7;
        AddNote(tick, kSemiquaver, sharp ? 36 : 35, sharp ? kSharp : 1, Note::kStemDown);
        starts.push_back(tick);
    }
    for (int start = 0, lines = 0; start < 6 * 960 && lines < 4; ++lines) {
        const auto line = world.Line(start);
        SCOPED_TRACE("line from tick " + std::to_string(start));
        ASSERT_GE(line->GetEndTick(), std::min(6 * 960, start + 2 * 960)) << "two bars at the least";
        EXPECT_GE(ClosestStarts(*line, starts), kHeadWidth);
        // The sign and air between each sharp's head and the head before it.
        for (int tick = start + 7 * kSemiquaver; tick < line->GetEndTick(); tick += 8 * kSemiquaver) {
            EXPECT_GE(line->TickToX(tick, 1) - line->TickToX(tick - kSemiquaver, 1), kHeadWidth + 150) << tick;
        }
        start = line->GetEndTick();
    }
}

TEST_F(SpacedLineTest, AccidentalsAndSecondsGetRoomOfTheirOwn) {
    AddTimeSig(0, 4, 4);
    // Bar 1 plain quavers (stems down: no flag reaching right); bar 2 the same with a sharp on
    // its third quaver; bar 3 the same with a second on its second quaver, its upper head left
    // of the stem. A quaver's air is too little for the sharp.
    for (int bar = 0; bar < 3; ++bar) {
        for (int note = 0; note < 8; ++note) {
            const int tick = bar * 960 + note * kQuaver;
            AddNote(tick, kQuaver, 35, bar == 1 && note == 2 ? kSharp : 1, Note::kStemDown);
            if (bar == 2 && note == 1) AddNote(tick, kQuaver, 36, 1, Note::kStemDown);
        }
    }
    const auto line = world.Line(0);
    ASSERT_GE(line->GetEndTick(), 2880);
    const auto gap = [&line](int tick) { return line->TickToX(tick + kQuaver, 1) - line->TickToX(tick, 1); };
    EXPECT_GT(gap(960 + kQuaver), gap(kQuaver)) << "room before the sharp";
    EXPECT_NEAR(gap(960 + 2 * kQuaver), gap(2 * kQuaver), 2) << "and none after it (justified: each end rounded)";
    EXPECT_GT(gap(1920), gap(0)) << "room for the head left of the downward stem";
}

// A crotchet's air holds the sharp before the next crotchet: no room beyond it.
TEST_F(SpacedLineTest, ASharpStandsInTheAirOfTheCrotchetBeforeIt) {
    AddTimeSig(0, 4, 4);
    for (int tick = 0; tick < 1920; tick += kCrotchet) AddNote(tick, kCrotchet, 35, tick == 960 + 2 * kCrotchet ? kSharp : 1);
    const auto line = world.Line(0);
    ASSERT_GE(line->GetEndTick(), 1920);
    const auto gap = [&line](int tick) { return line->TickToX(tick + kCrotchet, 1) - line->TickToX(tick, 1); };
    EXPECT_NEAR(gap(960 + kCrotchet), gap(kCrotchet), 1);
    EXPECT_GE(gap(960 + kCrotchet), kHeadWidth + 150 + kSpacing / 4) << "heads, the sharp and air";
}

TEST_F(SpacedLineTest, TheHeadLeftOfADownwardStemGetsRoomBeforeItsChord) {
    AddTimeSig(0, 4, 4);
    // Bar 1 plain crotchets, stems down; bar 2 the same with a second on its second crotchet,
    // whose upper head stands left of the stem, over the room before it.
    for (int bar = 0; bar < 2; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            const int tick = bar * 960 + beat * kCrotchet;
            AddNote(tick, kCrotchet, 38, 1, Note::kStemDown);
            if (bar == 1 && beat == 1) AddNote(tick, kCrotchet, 39, 1, Note::kStemDown);
        }
    }
    const auto line = world.Line(0);
    ASSERT_GE(line->GetEndTick(), 1920);
    const auto gap = [&line](int tick) { return line->TickToX(tick + kCrotchet, 1) - line->TickToX(tick, 1); };
    EXPECT_GE(gap(960), gap(0) + kHeadWidth - 1) << "a head's width more before the chord";
    EXPECT_NEAR(gap(960 + kCrotchet), gap(kCrotchet), 1) << "and nothing more after it";
}

// Rests as Auto Layout writes them: a crotchet and a minim rest after a crotchet, and a bar of
// rest, each beside the same bar of notes of their values.
TEST_F(SpacedLineTest, RestsTakeNoMoreRoomThanNotesOfTheirValues) {
    constexpr int kCrotchetRest = 116;
    constexpr int kMinimRest = 114;
    constexpr int kBarRest = 115;
    AddNote(0, kCrotchet);
    AddNote(240, kCrotchet);
    AddNote(480, 480);
    AddNote(960, kCrotchet);
    AddRest(1200, kCrotchetRest);
    AddRest(1440, kMinimRest);
    AddNote(1920, 960);
    AddRest(2880, kBarRest);
    AddNote(3840, kCrotchet);
    const auto line = world.Line(0);
    ASSERT_GE(line->GetEndTick(), 3840);
    EXPECT_LE(BarWidth(*line, 960), BarWidth(*line, 0) + 1) << "crotchet and minim rests";
    EXPECT_LE(BarWidth(*line, 2880), BarWidth(*line, 1920) + 1) << "a whole bar's rest";
}

TEST_F(SpacedLineTest, AnAccidentalAtTheBarsStartStandsClearOfTheBarLine) {
    AddNote(0, kCrotchet);
    AddNote(960, kCrotchet, 35, kSharp);
    AddNote(1920, kCrotchet);
    const auto line = world.Line(0);
    const int plain = line->TickToX(1920, 1) - line->TickToX(1920, 13);
    EXPECT_GE(line->TickToX(960, 1) - line->TickToX(960, 13), plain + 150);
}

TEST_F(SpacedLineTest, LongCompoundBarsShareTheirLine) {
    AddTimeSig(0, 9, 8);
    for (int tick = 0; tick < 6 * 1080; tick += kQuaver) AddNote(tick, kQuaver);
    const auto line = world.Line(0);
    EXPECT_GE(BarTicksOf(*line).size(), 3u) << "at least two whole 9/8 bars on the line";
    // Justified, the bars still fill the line from the stave start to its end.
    EXPECT_EQ(line->GetMarks().back().x, LayoutWorld::kStaveEnd);
}

TEST_F(SpacedLineTest, EmptyBarsKeepTheirEvenDivisions) {
    AddNote(960, kCrotchet);
    const auto line = world.Line(0);
    EXPECT_NEAR(line->TickToX(480, 10) - line->TickToX(240, 10), line->TickToX(720, 10) - line->TickToX(480, 10), 1);
    EXPECT_NE(BarWidth(*line, 0), BarWidth(*line, 960)) << "a bar with a note is spaced after it";
}

// A bar written only in part, as a hand writes it note by note, keeps the room its beats need:
// its empty beats stand as far apart as the crotchets of a full bar beside it, where the notes
// placed on them will stand, not crowded before the bar line, where a click meant for one lands
// in the next bar.
TEST(ContentSpacingByHand, ABarWrittenInPartKeepsRoomForItsEmptyBeats) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> written;  // tick, length
        int firstEmptyBeat;
    };
    const Case cases[] = {
        {"a crotchet", {{0, kCrotchet}}, 1},
        {"a dotted crotchet", {{0, 3 * kQuaver}}, 2},
        {"a minim", {{0, 480}}, 2},
        {"the first and third beats", {{0, kCrotchet}, {480, kCrotchet}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutWorld world;
        const auto stave = world.AddStave("Piano");
        auto track = MakeTrack(world.Services(), "Piano", 0, 0, "Grand Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
        auto written = c.written;
        for (int tick = 960; tick < 1920; tick += kCrotchet) written.emplace_back(tick, kCrotchet);
        for (const auto& [tick, length] : written) {
            world.song->GetNoteList()->Attach(
                CreateNote(world.Services(), track, stave, {.tick = tick, .tone = 35}, {.duration = length}));
        }
        const auto line = world.Line(0);
        ASSERT_GE(line->GetEndTick(), 1920);
        const auto x = [&line](int tick) { return line->TickToX(tick, 1); };
        // The full bar's first three crotchets, from bar line to bar line.
        const double full = (x(1680) - x(960)) / 3.0;
        for (int beat = c.firstEmptyBeat; beat < 3; ++beat) {
            EXPECT_NEAR(x((beat + 1) * kCrotchet) - x(beat * kCrotchet), full, 0.15 * full) << "beat " << beat + 1;
        }
    }
}

// The ticks within a bar's last note, where another voice's quavers go, spread over its room up
// to the bar line as those within its other notes do, not crowded before the room the bar line
// takes, where a click cannot part them from the note.
TEST_F(SpacedLineTest, TheTicksWithinABarsLastNoteSpreadLikeThoseWithinItsOthers) {
    AddRun(0, 3 * 960, kCrotchet);
    // Between the divisions, and on them when the grid is the quaver's.
    for (const int perDivision : {kCrotchet, kQuaver}) {
        SCOPED_TRACE(perDivision);
        world.context.SetTicksPerDivision(perDivision);
        const auto line = world.Line(0);
        ASSERT_GE(line->GetEndTick(), 1920);
        for (const int bar : {0, 960}) {
            const int within = line->TickToX(bar + 600, 1) - line->TickToX(bar + 480, 1);
            EXPECT_NEAR(line->TickToX(bar + 840, 1) - line->TickToX(bar + 720, 1), within, within / 4) << bar;
            EXPECT_LT(line->TickToX(bar + 840, 1), line->TickToX(bar + 960, 13)) << "before the bar line";
        }
    }
}

// Syllables under quavers, under crotchets with a syllable between each two (as a click
// between two notes places one), and in a bar without notes.
TEST_F(SpacedLineTest, LyricSyllablesKeepClearOfEachOther) {
    std::vector<std::shared_ptr<Lyric>> syllables;
    for (int tick = 0; tick < 3 * 960; tick += kQuaver) {
        if (tick < 960 || (tick < 1920 && tick % kCrotchet == 0)) AddNote(tick, tick < 960 ? kQuaver : kCrotchet);
        syllables.push_back(AddLyric(tick, tick % 240 == 0 ? "Hallelujah," : "sing-"));
    }
    for (int start = 0, lines = 0; start < 2880 && lines < 6; ++lines) {
        const auto line = world.Line(start);
        ASSERT_GT(line->GetEndTick(), start);
        for (std::size_t i = 1; i < syllables.size(); ++i) {
            const auto& before = *syllables[i - 1];
            const auto& after = *syllables[i];
            if (before.GetTick() < start || after.GetTick() >= line->GetEndTick()) continue;
            // The ink of the text: the box a click hits less its spacing of margin on either side.
            const int right = line->TickToX(before.GetTick(), 1) + before.GetBoundingRect().right - kSpacing;
            const int left = line->TickToX(after.GetTick(), 1) + after.GetBoundingRect().left + kSpacing;
            EXPECT_GE(left - right, kSpacing / 2) << "syllables at " << before.GetTick() << " and " << after.GetTick();
        }
        start = line->GetEndTick();
    }
}

// An upward quaver's flag stands right of its head; the next head must start after it where
// the two meet in height, and may come as close as heads do where they do not.
TEST_F(SpacedLineTest, TheNextHeadStartsAfterAnUpwardFlagItWouldMeet) {
    struct Case {
        const char* name;
        int nextTone;
    };
    const Case cases[] = {{"a third up, in the flag's height", 33}, {"an octave down", 24}};
    const int flagRight = ContentSpacing::NoteReach(ContentSpacing::Metrics{}, true, 0, false);
    // One bar for each case, quavers up and down in turn.
    for (int bar = 0; bar < 2; ++bar) {
        const Case& each = cases[bar];
        for (int tick = bar * 960; tick < (bar + 1) * 960; tick += 2 * kQuaver) {
            AddNote(tick, kQuaver, 31);
            AddNote(tick + kQuaver, kQuaver, each.nextTone, 1, Note::kStemDown);
        }
    }
    const auto line = world.Line(0);
    ASSERT_GE(line->GetEndTick(), 1920);
    const auto step = [&line](int tick) { return line->TickToX(tick + kQuaver, 1) - line->TickToX(tick, 1); };
    EXPECT_GE(step(0) - kHeadWidth / 2, flagRight) << cases[0].name;
    EXPECT_LT(step(960), step(0)) << cases[1].name << ": no room for a flag it does not meet (justified)";
    EXPECT_GE(step(960), kHeadWidth) << "heads never closer than a head's width";
}

// Lines as their bars space them, not stretched to the page's width.
class UnstretchedLineTest : public SpacedLineTest {
protected:
    UnstretchedLineTest() : SpacedLineTest("Debug { ResizeRulers false }") {}
};

// A bar of 64ths with a 64th rest among them: the head after the rest keeps its air from the
// rest's glyph, whose hooks reach past a head's width.
TEST_F(UnstretchedLineTest, AHeadAfterARestStandsClearOfTheRestsGlyph) {
    constexpr int kHemidemisemiquaver = kCrotchet / 16;
    constexpr int kHemidemisemiquaverRest = 120;
    AddTimeSig(0, 2, 4);
    AddRun(0, 150, kHemidemisemiquaver);
    AddRest(150, kHemidemisemiquaverRest);
    AddRun(165, 240, kHemidemisemiquaver);
    AddNote(240, kCrotchet);
    const auto line = world.Line(0);
    ASSERT_GE(line->GetEndTick(), 480);
    // The rest's glyph (1.67 spacings), air, and half the next head.
    EXPECT_GE(line->TickToX(165, 1) - line->TickToX(150, 1), 167 + kSpacing / 4 + kHeadWidth / 2);
}

// A bar's last dots keep half a spacing of air from the bar line's ink. A final, double or
// repeat bar line draws its thin line (or its dots) left of the bar line's x, in the room the
// line gives before the bar line: the dots must keep their air from that ink. Bars of 7/8 in
// double-dotted quavers, whose last stretch is narrower than its dots.

TEST_F(UnstretchedLineTest, TheLastDotsOfABarKeepClearOfTheBarLineThatClosesIt) {
    AddTimeSig(0, 7, 8);
    constexpr int kBar = 7 * kQuaver;
    constexpr int kDoubleDotted = 7 * kQuaver / 4;
    for (int tick = 0; tick < 4 * kBar; tick += kDoubleDotted) AddNote(tick, kDoubleDotted, 31, 1, Note::kStemDown);
    struct Case {
        const char* name;
        std::shared_ptr<MusicObjectImpl> mark;
    };
    const Case cases[] = {{"plain bar line", nullptr},
                          {"double bar", CreateDoubleBar(world.Services(), 2 * kBar)},
                          {"end repeat", CreateRepeatEnd(world.Services(), 3 * kBar)},
                          {"end of song", CreateEndOfSong(world.Services(), 4 * kBar)}};
    for (const Case& each : cases) {
        if (each.mark) world.song->AddToList(each.mark);
    }
    const auto line = world.Line(0);
    ASSERT_EQ(line->GetEndTick(), 4 * kBar);
    const ContentSpacing::Metrics metrics{kCrotchet, kSpacing, kHeadWidth};
    const int dots = ContentSpacing::NoteReach(metrics, false, 2, false);
    for (int bar = 1; bar <= 4; ++bar) {
        const Case& each = cases[bar - 1];
        const int end = bar * kBar;
        const int inkLeft = each.mark ? jump::InkLeftOf(*jump::StyleOfKind(each.mark->GetKind()), kSpacing) : 0;
        const int barX = line->TickToX(end, static_cast<int>(MarkType::Bar));
        ASSERT_GT(barX, 0) << each.name;
        EXPECT_GE(barX - inkLeft - (line->TickToX(end - kDoubleDotted, 1) + dots), kSpacing / 2) << each.name;
    }
}

// A minim held under beamed quavers that strike its key with it: the two voices' heads look
// different, so the up-stem quaver stands a head's width right of the minim, and the next
// start's head (a third above, in the quaver's stem's height) keeps clear of it as of any head,
// though no flag or dot reaches there. A full line of such bars gives no more than the ink asks.
TEST_F(SpacedLineTest, AHeadSetBesideTheOtherVoicesKeepsTheNextStartClear) {
    AddTimeSig(0, 2, 4);
    std::vector<std::shared_ptr<Note>> beside;
    for (int bar = 0; bar < 16 * 480; bar += 480) {
        AddNote(bar, 2 * kCrotchet, 31, 1, Note::kStemDown);
        std::vector<std::shared_ptr<Note>> quavers;
        for (int tick = bar; tick < bar + 480; tick += kQuaver) {
            auto note = CreateNote(world.Services(), track, stave, {.tick = tick, .tone = tick == bar ? 31 : 33},
                                   {.duration = kQuaver, .stemDirection = Note::kStemUp});
            world.song->GetNoteList()->Attach(note);
            quavers.push_back(note);
        }
        auto beam = CreateBeam(world.Services(), track, stave, 0, 0, Note::kStemUp);
        beam->AddToSongList(0);
        for (const auto& note : quavers) note->JoinBeam(beam);
        beam->SetStemDirection(Note::kStemUp);
        beside.push_back(quavers.front());
    }
    const auto line = world.Line(0);
    ASSERT_GE(line->GetEndTick(), 960);
    for (const auto& note : beside) {
        const int tick = note->GetTick();
        if (tick >= line->GetEndTick()) break;
        const int shift = note->GetVoiceShift();
        ASSERT_GT(shift, 0) << "bar at " << tick;
        EXPECT_GE(line->TickToX(tick + kQuaver, 1) - line->TickToX(tick, 1), shift + kHeadWidth) << "bar at " << tick;
    }
}

// A tie between two chords whose end would cross a stem (an upward stem at the right of the
// first chord's heads, a downward one at the left of the next's) runs between the chords, and
// the two stand far enough apart for it; a tie curving away from the stem's head misses the
// stem and takes no room.
TEST_F(SpacedLineTest, ChordsTiedPastAStemStandApartForTheTie) {
    struct Case {
        const char* name;
        int stem;
        bool fromUpperHead;
        bool over;
        bool needsRoom;
    };
    const Case cases[] = {
        {"up stems, a tie from the upper head", Note::kStemUp, true, false, true},
        {"up stems, a tie under the lower head", Note::kStemUp, false, false, false},
        {"down stems, a tie under the lower head", Note::kStemDown, false, false, true},
        {"down stems, a tie over the upper head", Note::kStemDown, true, true, false},
    };
    AddTimeSig(0, 4, 4);
    // Each case four bars of its own.
    int start = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Chords of a third a quaver apart; crotchets, so that no flag takes room.
        std::vector<std::shared_ptr<Note>> heads;
        for (int tick = start; tick < start + 4 * 960; tick += kQuaver) {
            for (const int tone : {35, 37}) {
                auto note = CreateNote(world.Services(), track, stave, {.tick = tick, .tone = tone},
                                       {.duration = kCrotchet, .stemDirection = each.stem});
                world.song->GetNoteList()->Attach(note);
                heads.push_back(note);
            }
        }
        // The first chord tied to the second.
        const std::size_t head = each.fromUpperHead ? 1 : 0;
        auto tie = CreateTie(world.Services(), track, stave, heads[head], heads[head + 2], each.over ? 1 : 0, 0, 0, 10);
        heads[head]->SetTieRight(tie);
        heads[head + 2]->SetTieLeft(tie);
        const auto line = world.Line(start);
        const auto step = [&line](int tick) { return line->TickToX(tick + kQuaver, 1) - line->TickToX(tick, 1); };
        const int untied = step(start + 2 * kQuaver);
        ASSERT_LT(untied, kHeadWidth + kSpacing) << "chords closer than a tie between them needs";
        if (each.needsRoom) {
            EXPECT_GE(step(start), kHeadWidth + kSpacing);
        } else {
            EXPECT_NEAR(step(start), untied, 1);
        }
        start += 4 * 960;
    }
}

// A dotted note whose stem goes up, tied over its head to the next (the upper of two voices):
// the tie starts past the dot, and the next note stands far enough on for a tie a reader sees
// as one, not a dash or a cap between the dot and the next head.
TEST_F(SpacedLineTest, ADottedNoteTiedOverItsUpwardStemLeavesRoomPastItsDot) {
    AddTimeSig(0, 4, 4);
    std::vector<std::shared_ptr<Note>> notes;
    for (int tick = 0; tick < 4 * 960; tick += kQuaver) {
        auto note = CreateNote(world.Services(), track, stave, {.tick = tick, .tone = 39},
                               {.duration = kCrotchet + kQuaver, .stemDirection = Note::kStemUp});
        world.song->GetNoteList()->Attach(note);
        notes.push_back(note);
    }
    auto tie = CreateTie(world.Services(), track, stave, notes[0], notes[1], 1, 0, 0, 10);
    notes[0]->SetTieRight(tie);
    notes[1]->SetTieLeft(tie);
    const auto line = world.Line(0);
    const auto step = [&line](int tick) { return line->TickToX(tick + kQuaver, 1) - line->TickToX(tick, 1); };
    // The dot inks to two spacings (and a twentieth) right of the head's left side; a quarter of
    // a spacing on, a tie a spacing and a half long, and a quarter before the next head.
    const int dot = 2 * kSpacing + kSpacing / 20 - kHeadWidth / 2;
    EXPECT_GE(step(0), dot + kSpacing / 4 + 3 * kSpacing / 2 + kSpacing / 4 + kHeadWidth / 2);
    EXPECT_LT(step(2 * kQuaver), step(0)) << "untied, the dotted notes stand closer";
}

TEST(ContentSpacing, StretchesGrowWithTheLengthOfTheirNotesButLessThanInProportion) {
    ContentSpacing spacing(ContentSpacing::Metrics{});
    spacing.BeginBar(0, 960);
    for (int tick : {0, 60, 120, 180, 240, 480}) spacing.AddStart(tick, 0, false);
    spacing.FinishBar(390);
    const double semiquaver = spacing.OffsetOf(60);
    const double crotchet = spacing.OffsetOf(480) - spacing.OffsetOf(240);
    const double minim = spacing.Width() - spacing.OffsetOf(480);
    EXPECT_GE(semiquaver, 130 + 50) << "a head and air at the least";
    EXPECT_GT(crotchet, semiquaver);
    EXPECT_LT(crotchet, 4 * semiquaver) << "less than in proportion to its length";
    EXPECT_GT(minim, crotchet);
    EXPECT_LT(minim, 2 * crotchet);
    EXPECT_DOUBLE_EQ(spacing.OffsetOf(360), spacing.OffsetOf(240) + crotchet / 2) << "between starts: evenly";
    EXPECT_EQ(spacing.Lead(), 0);
}

// Played music puts a chord's notes a tick or two apart: its crotchets must not grow as if
// measured against a one-tick note.
TEST(ContentSpacing, StartsATickApartDoNotWidenTheRestOfTheBar) {
    const auto crotchetWidth = [](std::initializer_list<int> ticks) {
        ContentSpacing spacing(ContentSpacing::Metrics{});
        spacing.BeginBar(0, 960);
        for (int tick : ticks) spacing.AddStart(tick, 0, false);
        spacing.FinishBar(390);
        return spacing.OffsetOf(720) - spacing.OffsetOf(480);
    };
    const double demisemiquavers = crotchetWidth({0, 30, 60, 240, 480, 720});
    EXPECT_LE(crotchetWidth({0, 1, 2, 240, 480, 720}), demisemiquavers + 1e-6);
    EXPECT_LT(demisemiquavers, 3 * 390) << "a crotchet beside demisemiquavers takes no more than three beats";
}

// A bar wider than the room its line has gives up its air, not the room its ink needs: each
// dotted quaver's dot still ends clear of the semiquaver after it, where squeezing the whole
// bar alike would run them together.
TEST(ContentSpacing, ABarWiderThanItsRoomGivesUpItsAirBeforeItsInkRoom) {
    const ContentSpacing::Metrics metrics;
    ContentSpacing spacing(metrics);
    spacing.BeginBar(0, 1920);
    ContentSpacing::StartInk dotted;
    dotted.stave = 1;
    dotted.reach = ContentSpacing::NoteReach(metrics, true, 1, false);
    dotted.reachLow = dotted.reachHigh = 34;  // the dot in the space of the head
    dotted.leftLow = 33;
    dotted.leftHigh = 35;
    ContentSpacing::StartInk after = dotted;
    after.reach = kHeadWidth / 2;
    after.reachLow = after.reachHigh = 36;
    after.leftLow = 34;  // a head on the line above the dot
    after.leftHigh = 36;
    for (int tick = 0; tick < 1920; tick += kCrotchet) {
        spacing.AddStart(tick, dotted);
        spacing.AddStart(tick + 180, after);
    }
    spacing.FinishBar(390);
    const double natural = spacing.Width();
    const double room = 0.8 * natural;
    // The dot, air and half the next head.
    const double inkRoom = dotted.reach + kSpacing / 4 + kHeadWidth / 2;
    ASSERT_GE(spacing.OffsetOf(180), inkRoom);
    ASSERT_LT(0.8 * spacing.OffsetOf(180), inkRoom) << "squeezing the bar alike would not do";

    spacing.FitWidth(room);
    EXPECT_NEAR(spacing.Width(), room, 1);
    for (int tick = 0; tick < 1920; tick += kCrotchet) {
        EXPECT_GE(spacing.OffsetOf(tick + 180) - spacing.OffsetOf(tick), inkRoom - 0.5) << "dot at " << tick;
        EXPECT_GE(spacing.OffsetOf(tick + kCrotchet) - spacing.OffsetOf(tick + 180), kHeadWidth) << "at " << tick;
    }
    spacing.FitWidth(2 * natural);
    EXPECT_NEAR(spacing.Width(), room, 1) << "a bar that fits keeps its spacing";
}

// A plain head on the stave at the step, with its accidentals.
ContentSpacing::StartInk PlainInk(int stave, int step, int accidentals) {
    ContentSpacing::StartInk ink;
    ink.stave = stave;
    ink.accidentalColumns = accidentals;
    ink.reachLow = step + 1;  // no ink right of the head
    ink.reachHigh = step;
    ink.leftLow = step - (accidentals > 0 ? 3 : 1);
    ink.leftHigh = step + (accidentals > 0 ? 3 : 1);
    return ink;
}

// Played music starts a chord's notes a tick or two apart: a sharp two ticks after a head at
// its height keeps clear of it, though a head of another height starts between them, also on
// a line that squeezes its bars to their least.
TEST(ContentSpacing, ASharpKeepsClearOfAnEarlierHeadItMeetsNotOnlyTheLastStart) {
    ContentSpacing spacing(ContentSpacing::Metrics{});
    spacing.SetAirKept(0);
    spacing.BeginBar(0, 960);
    spacing.AddStart(0, PlainInk(1, 30, 0));
    spacing.AddStart(1, PlainInk(1, 45, 0));
    spacing.AddStart(2, PlainInk(1, 31, 1));
    spacing.AddStart(240, PlainInk(1, 31, 0));
    spacing.FinishBar(390);
    EXPECT_GE(spacing.OffsetOf(2) - spacing.OffsetOf(0), kHeadWidth + 150 + kSpacing / 4);
}

// A sharp needs room from the head before it on its own stave where the two meet in height;
// a semiquaver of another stave, or one far below, between them takes none of it.
TEST(ContentSpacing, AnAccidentalWidensOnlyTheRoomFromItsOwnStavesHeadBefore) {
    struct Case {
        const char* name;
        int staveBefore;
        int stepBefore;
        bool widened;
    };
    const Case cases[] = {
        {"its own stave, a step below", 1, 34, true},
        {"another stave", 2, 34, false},
        {"its own stave, an octave below", 1, 28, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ContentSpacing spacing(ContentSpacing::Metrics{});
        spacing.BeginBar(0, 240);
        spacing.AddStart(0, PlainInk(1, 20, 0));
        spacing.AddStart(0, PlainInk(2, 20, 0));
        spacing.AddStart(60, PlainInk(each.staveBefore, each.stepBefore, 0));
        spacing.AddStart(120, PlainInk(1, 35, 1));
        spacing.AddStart(180, PlainInk(1, 35, 0));
        spacing.FinishBar(390);
        const double before = spacing.OffsetOf(120) - spacing.OffsetOf(60);
        const double semiquaver = spacing.OffsetOf(180) - spacing.OffsetOf(120);
        if (each.widened) {
            EXPECT_GE(before, kHeadWidth + 150 + kSpacing / 4) << "half of each head, the sharp and air";
        } else {
            EXPECT_NEAR(before, semiquaver, 0.5);
        }
        EXPECT_GE(spacing.OffsetOf(120), kHeadWidth + 150 + kSpacing / 4) << "clear of its own stave's head";
    }
}

// Open heads are wider than the black head the stretches are measured by, and taller than a
// space: on a bar squeezed to its least, an open head keeps clear of the heads a third or less
// from it and of their ledger lines, and leaves black heads and heads far apart as they were.
TEST(ContentSpacing, OpenHeadsKeepClearOfTheHeadsTheyMeet) {
    constexpr int kSemibreve = 6;
    constexpr int kBreve = 7;
    constexpr int kBlack = 0;
    struct Case {
        const char* name;
        int value;
        int step;
        int nextValue;
        int nextStep;
        // The least distance from head to head, air included; 0: no more than black heads a
        // step apart get.
        int least;
    };
    const int semibreve = notes::WholeHeadSpread(kSemibreve, kSpacing);
    const int breve = notes::WholeHeadSpread(kBreve, kSpacing);
    const int air = kSpacing / 4;
    const int ledgerAir = kSpacing / 8;
    const Case cases[] = {
        {"semibreves a third apart", kSemibreve, 33, kSemibreve, 35, kHeadWidth + 2 * semibreve + air},
        {"breves a third apart", kBreve, 33, kBreve, 35, kHeadWidth + 2 * breve + air},
        {"a breve, a black head a step down", kBreve, 33, kBlack, 32, kHeadWidth + breve + air},
        {"a black head, a breve a third up", kBlack, 33, kBreve, 35, kHeadWidth + breve + air},
        // Its ledger lines reach a spacing past its middle and as much further as it is wide.
        {"a breve under the stave, a head on its ledger line", kBreve, 20, kBlack, 25,
         kSpacing + breve + ledgerAir + kHeadWidth / 2},
        {"black heads a third apart", kBlack, 33, kBlack, 35, 0},
        {"breves an octave apart", kBreve, 28, kBreve, 35, 0},
    };
    const auto inkOf = [](int value, int step) {
        ContentSpacing::StartInk ink = PlainInk(1, step, 0);
        ink.headLow = ink.headHigh = step;
        ink.headSpread = notes::WholeHeadSpread(value, kSpacing);
        // Ledger lines under a treble stave from its lowest line's below.
        if (step < 29) {
            ink.ledgersUnderLow = step;
            ink.ledgersUnderHigh = 29;
        }
        return ink;
    };
    const auto distance = [&](const ContentSpacing::StartInk& ink, const ContentSpacing::StartInk& next) {
        ContentSpacing spacing(ContentSpacing::Metrics{});
        spacing.SetAirKept(0);
        spacing.BeginBar(0, 240);
        for (int tick = 0; tick < 240; tick += 60) spacing.AddStart(tick, tick % 120 == 0 ? ink : next);
        spacing.FinishBar(0);
        return std::min(spacing.OffsetOf(60) - spacing.OffsetOf(0), spacing.OffsetOf(180) - spacing.OffsetOf(120));
    };
    const double black = distance(inkOf(kBlack, 33), inkOf(kBlack, 32));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const double apart = distance(inkOf(each.value, each.step), inkOf(each.nextValue, each.nextStep));
        if (each.least == 0) {
            EXPECT_NEAR(apart, black, 0.5);
        } else {
            EXPECT_GE(apart, each.least);
            EXPECT_GT(apart, black);
        }
    }
}

// On a bar squeezed to its least, the head after a flag or a rest keeps its air from them with
// its whole width: a semibreve's head reaches further left than a black one, and its ledger
// lines further still. A rest is drawn from its tick rightwards at whatever height clears the
// notes: a held top note on its ledger lines over the stave right after a semiquaver rest (a
// harp's sweep) keeps half a spacing of air from the rest, else the rest reads as drawn under
// it, struck with it.
TEST(ContentSpacing, AnOpenHeadAfterARestOrAFlagKeepsItsAirWithItsWholeWidth) {
    constexpr int kSemibreve = 6;
    const ContentSpacing::Metrics metrics;
    const int semibreve = notes::WholeHeadSpread(kSemibreve, kSpacing);
    const int flag = ContentSpacing::NoteReach(metrics, true, 0, false);
    ContentSpacing::StartInk rest;
    rest.stave = 1;
    rest.rest = true;
    rest.reach = kHeadWidth;
    ContentSpacing::StartInk flagged = PlainInk(1, 45, 0);
    flagged.reach = flag;
    flagged.reachLow = 45;
    flagged.reachHigh = 52;
    struct Case {
        const char* name;
        ContentSpacing::StartInk ink;
        int nextStep;
        // From the tick of the first to the next head's middle.
        int least;
    };
    const Case cases[] = {
        {"a flag, a semibreve beside it", flagged, 46, flag + kSpacing / 4 + kHeadWidth / 2 + semibreve},
        {"a rest, a semibreve in the stave", rest, 40, kHeadWidth + kSpacing / 4 + kHeadWidth / 2 + semibreve},
        {"a rest, a semibreve on ledger lines", rest, 48, kHeadWidth + kSpacing / 2 + kSpacing + semibreve},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ContentSpacing::StartInk next = PlainInk(1, each.nextStep, 0);
        next.headLow = next.headHigh = each.nextStep;
        next.headSpread = semibreve;
        // Ledger lines over a treble stave from the one above its top line.
        if (each.nextStep >= 47) {
            next.ledgersOverLow = 47;
            next.ledgersOverHigh = each.nextStep;
        }
        ContentSpacing spacing(metrics);
        spacing.SetAirKept(0);
        spacing.BeginBar(0, 240);
        spacing.AddStart(0, each.ink);
        spacing.AddStart(60, next);
        spacing.FinishBar(0);
        EXPECT_GE(spacing.OffsetOf(60) - spacing.OffsetOf(0), each.least - 0.5);
    }
}

// A line squeezes its bars by keeping a share of each stretch's air: between the least that
// keeps the ink apart and the natural spacing.
TEST(ContentSpacing, ABarKeepsTheShareOfItsAirItIsGiven) {
    const auto widthWith = [](double airKept, double beatWidth) {
        ContentSpacing spacing(ContentSpacing::Metrics{});
        spacing.SetAirKept(airKept);
        spacing.BeginBar(0, 960);
        for (int tick = 0; tick < 960; tick += kQuaver) spacing.AddStart(tick, tick == 480 ? 1 : 0, false);
        spacing.FinishBar(beatWidth);
        return spacing.Width();
    };
    const double natural = widthWith(1, 390);
    const double least = widthWith(1, 0);
    ASSERT_LT(least, natural);
    EXPECT_NEAR(widthWith(0.3, 390), least + 0.3 * (natural - least), 1);
    EXPECT_NEAR(widthWith(0, 390), least, 1);
}

TEST(ContentSpacing, ABarWithoutStartsHasNoContentAndALeadOnlyForItsFirstAccidentals) {
    ContentSpacing spacing(ContentSpacing::Metrics{});
    spacing.BeginBar(0, 960);
    spacing.AddStart(960, 1, false);  // the next bar's: not this one's
    spacing.FinishBar(390);
    EXPECT_FALSE(spacing.HasContent());
    EXPECT_EQ(spacing.OffsetOf(480), 0);

    spacing.BeginBar(0, 960);
    spacing.AddStart(0, 2, false);
    spacing.AddStart(0, 1, false);  // another stave's chord at the same start
    spacing.FinishBar(390);
    EXPECT_EQ(spacing.Lead(), 2 * 150) << "the widest column count of the start's chords";
}

// Each stave's flags widen the stretches up to its next head, and the widening of one stave
// changes what the next one still needs: an upper semiquaver's flag from the beat, a lower one's
// from a semiquaver later, each meeting a sharpened head a quaver after the beat. The staves
// are allocated in either order and appended in the same page order: the line is spaced alike,
// as it must be in every process whatever addresses its staves get.
TEST(ContentSpacingOrder, TheLineIsSpacedAlikeWhereverItsStavesLieInMemory) {
    const auto spaced = [](bool lowerAllocatedFirst) {
        LayoutWorld world;
        std::shared_ptr<Stave> upper;
        std::shared_ptr<Stave> lower;
        if (lowerAllocatedFirst) lower = ::MakeStave(world.Services(), {}, "Lower", 0);
        upper = ::MakeStave(world.Services(), {}, "Upper", 0);
        if (!lower) lower = ::MakeStave(world.Services(), {}, "Lower", 0);
        world.song->GetStaveList()->AppendStave(upper);
        world.song->GetStaveList()->AppendStave(lower);
        auto track = MakeTrack(world.Services(), "Piano", 0, 0, "Grand Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
        const auto add = [&](const std::shared_ptr<Stave>& stave, int tick, int duration, int tone, int sign, int stem) {
            world.song->GetNoteList()->Attach(CreateNote(world.Services(), track, stave,
                                                         {.tick = tick, .tone = tone, .flags = {.m_sharpOrFlat = sign}},
                                                         {.duration = duration, .stemDirection = stem}));
        };
        for (int beat = 0; beat < 1920; beat += kCrotchet) {
            add(upper, beat, kSemiquaver, 31, 1, Note::kStemUp);
            add(lower, beat + kSemiquaver, kSemiquaver, 31, 1, Note::kStemUp);
            for (const auto& stave : {upper, lower}) add(stave, beat + kQuaver, kQuaver, 33, kSharp, Note::kStemDown);
        }
        const auto line = world.Line(0);
        std::vector<std::pair<int, int>> marks;
        for (const auto& mark : line->GetMarks()) marks.emplace_back(mark.tick, mark.x);
        return marks;
    };
    EXPECT_EQ(spaced(false), spaced(true));
}

// A stave title over or under the song's first line runs on past a narrow first bar into the
// bar line after it (which crosses the gap between joined staves) and into that bar's number:
// the first bar takes the room the widest title needs, its notes spaced out evenly across it.
// Other lines, and titles in a column of their own or not shown, leave the bars as they were.
TEST_F(SpacedLineTest, TheFirstBarMakesRoomForTheTitlesOverItsStaves) {
    AddTimeSig(0, 2, 4);
    for (int bar = 0; bar < 6; ++bar) AddRun(bar * 2 * kCrotchet, (bar + 1) * 2 * kCrotchet, kCrotchet);
    constexpr int kTitleWidth = 2500;
    RulerBuilder titled(&world.context, [] { return kTitleWidth; }, [] { return 200; });
    const auto lineFrom = [&](const RulerBuilder& builder, int startTick) {
        auto line = std::make_shared<Ruler>(&world.context, nullptr, nullptr);
        builder.ConstructRuler(line, startTick, LayoutWorld::kStaveStart, LayoutWorld::kStaveEnd);
        return line;
    };
    const int titleEnd = LayoutWorld::kStaveStart + kSpacing + kTitleWidth;
    ASSERT_LT(NextBarX(*world.Line(0), 0), titleEnd) << "the first bar is narrower than the title";
    for (const int position : {0, 1}) {
        SCOPED_TRACE(position);
        world.context.SetStaveTitlePosition(position);
        const auto line = lineFrom(titled, 0);
        EXPECT_GE(NextBarX(*line, 0), titleEnd + 2 * kSpacing);
        const int first = line->TickToX(0, 1);
        const int second = line->TickToX(kCrotchet, 1);
        EXPECT_NEAR(second - first, NextBarX(*line, 0) - second, 2 * kSpacing) << "the room is shared by the notes";
        EXPECT_EQ(lineFrom(titled, 4 * kCrotchet)->GetMarks(), world.Line(4 * kCrotchet)->GetMarks());
    }
    for (const int position : {2, 3}) {
        world.context.SetStaveTitlePosition(position);
        EXPECT_EQ(lineFrom(titled, 0)->GetMarks(), world.Line(0)->GetMarks()) << position;
    }
}

}  // namespace
