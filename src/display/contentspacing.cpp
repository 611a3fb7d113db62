#include "display/contentspacing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/notelengths.h"
#include "core/tones.h"
#include "core/objecttypes.h"
#include "notation/lyric.h"
#include "notes/beam.h"
#include "notes/chordlayout.h"
#include "notes/note.h"
#include "notes/tieimpl.h"
#include "song/globallist.h"
#include "song/iglyphobject.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"

namespace {

// More accidentals than this before one chord stand in columns that overlap.
constexpr int kMostAccidentalColumns = 3;
// Keys of neighbouring ticks interleave by up to this many ticks (a stave step is at most a
// few hundred, a tick 200 keys).
constexpr int kKeySpreadTicks = 4;
// The share of a beat's width the shortest stretch of a bar gets, and what each doubling of a
// stretch's length adds to it, as a share of that.
constexpr double kShortestShare = 0.5;
constexpr double kGrowthPerDoubling = 0.6;
// The shortest stretch spacing is measured against: a demisemiquaver, an eighth of a crotchet.
constexpr int kShortestMeasureParts = 8;
// The longest stretch spacing is measured against: a quaver. A bar of crotchets and minims is
// spaced as if beside quavers, as engravers do, so that its crotchets get two or three heads'
// widths, not one and a half.
constexpr int kLongestMeasureParts = 2;
// The stretches at least as short as the bar's measure cover this share of the bar at the
// least: a lone short note (a dotted rhythm's semiquaver) does not widen the whole bar; it
// takes less room than the measure, in proportion, and never less than its ink.
constexpr double kCommonShare = 0.25;

bool IsRest(const zt::IPersistable& entry) {
    if (entry.GetObjectType() != zt::OrnamentObjectType) return false;
    const auto* glyph = dynamic_cast<const zt::IGlyphObject*>(&entry);
    return glyph && zt::IsRestGlyph(glyph->GetGlyphCode());
}

// Its own sign, or the one a line starting inside its bar restates.
bool ShowsAccidental(const Note& note, const std::unordered_map<const MusicObjectImpl*, int>& restated) {
    const int sign = note.GetSharpOrFlat();
    return note.DrawsAccidental() && (IsWrittenAccidental(sign) || restated.contains(&note));
}

// Stave steps (half spacings) that the parts of a note's ink take above and below its head's
// step: its head, an accidental.
constexpr int kHeadSteps = 1;
constexpr int kAccidentalSteps = 3;

// Both ranges of steps hold a step and share one.
bool Meets(int low, int high, int otherLow, int otherHigh) {
    return low <= high && otherLow <= otherHigh && low <= otherHigh && otherLow <= high;
}

// The step of a treble stave's middle line; a clef moves it two steps for each step of its
// offset.
constexpr int kMiddleLineStep = 35;

// Whether the start's ledger lines meet a head between the steps: a head touches the lines
// a step over and under it.
bool LedgersMeetHeads(const ContentSpacing::StartInk& ink, int headLow, int headHigh) {
    if (headLow > headHigh) return false;
    return Meets(ink.ledgersOverLow, ink.ledgersOverHigh, headLow - kHeadSteps, headHigh + kHeadSteps) ||
           Meets(ink.ledgersUnderLow, ink.ledgersUnderHigh, headLow - kHeadSteps, headHigh + kHeadSteps);
}

// A head set a head's width right beside another of its key (two voices in unison whose heads
// look different) stands, with its stem, where the next start's heads would be: it reaches as
// far right as dots would. Heads of a second stand apart in height, and the stretches keep them
// clear. `shifted` holds each such head's step and its stem's length in steps.
void ReachBesideUnisons(ContentSpacing::StartInk& ink, const std::vector<std::pair<int, int>>& shifted,
                        const std::vector<int>& steps) {
    for (const auto& [step, stem] : shifted) {
        if (std::count(steps.begin(), steps.end(), step) < 2) continue;
        const bool none = ink.reachLow > ink.reachHigh;
        ink.reachLow = none ? step : std::min(ink.reachLow, step);
        ink.reachHigh = none ? step + stem : std::max(ink.reachHigh, step + stem);
    }
}

// Whether an open head of one start meets a head of the other in height: an open head is taller
// than a space, so that it meets one a third from it.
bool OpenHeadsMeet(const ContentSpacing::StartInk& ink, const ContentSpacing::StartInk& next) {
    if (ink.headSpread == 0 && next.headSpread == 0) return false;
    const int rise = kHeadSteps + 1;
    return Meets(ink.headLow - rise, ink.headHigh + rise, next.headLow, next.headHigh);
}

// The step of the dot beside a head: lines fall on odd steps.
int DotStep(int step) {
    return ((step % 2) + 2) % 2 == 1 ? step + 1 : step;
}

struct NoteInk {
    bool whole = false;
    bool stem = false;
    bool flagUp = false;
    // An upward flag whose tail hangs down near its head's height: a semiquaver's and shorter.
    bool flagToHead = false;
    int dots = 0;
    // How many steps the stem runs from the head.
    int stemSteps = 0;
    // How far an open semibreve's or breve's head reaches past a black head on either side.
    int headSpread = 0;
};

NoteInk InkOf(const Note& note, int spacing) {
    const auto length = note.GetNoteValue(note.GetDuration(), note.AllowDoubleDots());
    NoteInk ink;
    ink.whole = length.value == kSemibreveValue || length.value == kBreveValue;
    ink.stem = !ink.whole;
    ink.headSpread = notes::WholeHeadSpread(length.value, spacing);
    // A beam of one chord draws its stem with the chord's flag.
    const auto* beam = dynamic_cast<const Beam*>(note.GetBeam().get());
    const bool unbeamed = !note.GetBeam() || (beam && beam->IsOneChord());
    const bool flagged = length.value >= 0 && length.value <= kQuaverValue && unbeamed && !note.IsTailHidden();
    ink.flagUp = flagged && note.HasTail();
    ink.flagToHead = ink.flagUp && length.value <= kSemiQuaverValue;
    ink.dots = length.dots;
    if (ink.stem && spacing > 0) {
        ink.stemSteps = (2 * std::abs(note.GetStemLength(note.AllowDoubleDots())) + spacing - 1) / spacing;
    }
    return ink;
}

// How far right of its tick a note's ink reaches.
int ReachOf(const ContentSpacing::Metrics& metrics, const NoteInk& ink) {
    return ContentSpacing::NoteReach(metrics, ink.flagUp, ink.dots, ink.whole);
}

// The width of the stretches from one start to another.
double Span(const std::vector<double>& widths, std::size_t from, std::size_t to) {
    double span = 0;
    for (std::size_t k = from; k < to && k < widths.size(); ++k) span += widths[k];
    return span;
}

// Widens the stretches from one start to another (to widths.size(): the bar's end) in
// proportion to their widths, so that together they span at least the distance.
void Widen(std::vector<double>& widths, std::size_t from, std::size_t to, double distance) {
    if (from >= to) return;
    const double span = Span(widths, from, to);
    if (span >= distance) return;
    if (span <= 0) {
        widths[to - 1] += distance - span;
        return;
    }
    for (std::size_t k = from; k < to; ++k) widths[k] *= distance / span;
}

}  // namespace

ContentSpacing::ContentSpacing(const zt::IContext& context, const ISong& song)
    : m_context(&context),
      m_song(&song),
      m_metrics{context.GetCrotchetDuration(), context.GetWidth(), context.GetHorizontalScale()} {}

bool ContentSpacing::SpacesFor(const zt::IPersistable& entry) {
    return entry.GetObjectType() == zt::NoteObjectType || IsRest(entry);
}

int ContentSpacing::NoteReach(const Metrics& metrics, bool flagUp, int dots, bool whole) {
    const int s = metrics.staveSpacing;
    const int w = metrics.headWidth;
    // A semibreve's head is wider than a spacing's width more than a crotchet's.
    int reach = whole ? s : w / 2;
    // An upward flag stands out from the stem at the head's right side by about a head's width
    // less a spacing's fifth: ink to w + s/4 of the tick.
    if (flagUp) reach = std::max(reach, w + s / 4);
    if (dots < 1) return reach;
    // The first dot's place is at the heads' right side, or at an upward flag's tip; its glyph
    // is drawn a head's width left of that place and inks to about two spacings right of that,
    // the second dot two thirds of a spacing further.
    const int place = flagUp ? w / 2 + notes::TailInkRight(s) : w / 2;
    const int moreDots = dots >= 2 ? 2 * s / 3 : 0;
    return std::max(reach, (whole ? s / 2 : 0) + place - w + 2 * s + s / 20 + moreDots);
}

void ContentSpacing::BeginBar(int start, int end) {
    m_start = start;
    m_end = std::max(start + 1, end);
    m_lead = 0;
    m_starts.clear();
    m_syllables.clear();
    m_points.clear();
}

void ContentSpacing::AddStart(int tick, const StartInk& ink) {
    if (tick < m_start || tick >= m_end) return;
    m_starts.push_back({tick, ink});
    m_starts.back().ink.reach = std::max(ink.reach, m_metrics.headWidth / 2);
}

void ContentSpacing::AddStart(int tick, int accidentalColumns, bool second) {
    StartInk ink;
    ink.accidentalColumns = accidentalColumns;
    ink.second = second;
    AddStart(tick, ink);
}

void ContentSpacing::AddSyllable(int tick, std::uintptr_t row, int left, int right) {
    if (tick < m_start || tick >= m_end || right <= left) return;
    m_syllables.push_back({tick, row, left, right});
}

void ContentSpacing::StartBar(int start, int end, double beatWidth) {
    BeginBar(start, end);
    if (m_song) {
        if (const auto* global = m_song->GetGlobalList())
            SetBeatTicks(global->GetBeatLengthAt(m_start, m_metrics.crotchetTicks));
        Gather(m_start, m_end);
    }
    FinishBar(beatWidth);
}

ContentSpacing::Chord& ContentSpacing::Chords::At(const ChordKey& key) {
    // A bar's objects come in the order of their ticks: a new key most often goes last.
    auto at = m_keys.end();
    if (!m_keys.empty() && !(m_keys.back().first < key)) {
        at = std::lower_bound(m_keys.begin(), m_keys.end(), key,
                              [](const auto& filed, const ChordKey& wanted) { return filed.first < wanted; });
        if (at != m_keys.end() && at->first == key) return m_pool[at->second];
    }
    if (m_used == m_pool.size()) {
        m_pool.emplace_back();
    } else {
        // A chord of an earlier bar, made new with its lists' room.
        Chord& reused = m_pool[m_used];
        Chord fresh;
        fresh.shifted.swap(reused.shifted);
        fresh.tiesLeaving.swap(reused.tiesLeaving);
        fresh.tiesComing.swap(reused.tiesComing);
        fresh.steps.swap(reused.steps);
        fresh.downSteps.swap(reused.downSteps);
        fresh.shifted.clear();
        fresh.tiesLeaving.clear();
        fresh.tiesComing.clear();
        fresh.steps.clear();
        fresh.downSteps.clear();
        reused = std::move(fresh);
    }
    m_keys.insert(at, {key, m_used});
    return m_pool[m_used++];
}

// The starts of notes and rests on the shown staves; per start and stave the accidentals and
// the steps of the chord, so that a second among them is seen.
void ContentSpacing::Gather(int start, int end) {
    const auto* notes = m_song->GetNoteList();
    const auto* staves = m_song->GetStaveList();
    if (!notes || !staves) return;
    const auto restated = RestatedSigns(*m_song, start, end);
    m_chords.Clear();
    const auto last = zt::MakeSortKey(static_cast<std::int64_t>(end) + kKeySpreadTicks, 0);
    for (auto it = notes->FromTick(start); it != notes->end() && it->first < last; ++it) {
        const auto& entry = it->second;
        if (!entry) continue;
        const int type = entry->GetObjectType();
        if (type == zt::LyricObjectType) {
            if (const auto* lyric = dynamic_cast<const Lyric*>(entry.get()); lyric && lyric->GetTick() < end)
                GatherSyllable(*lyric);
            continue;
        }
        if (!SpacesFor(*entry)) continue;
        const auto* object = AsNotationObject(entry.get());
        // A hidden note, heard only, takes no room.
        if (!object || (type == zt::NoteObjectType && !object->IsVisible())) continue;
        const int tick = object->GetTick();
        if (tick < start || tick >= end) continue;
        const auto stave = object->GetStave();
        if (!stave || !staves->IsShown(*stave)) continue;
        Chord& chord = m_chords.At({tick, stave->GetNumber(), stave.get()});
        // The kind names the class: no cast across the hierarchy for each of the bar's notes.
        const auto* note = type == zt::NoteObjectType && entry->GetKind() == Note::kKind
                               ? static_cast<const Note*>(object)
                               : nullptr;
        if (object->IsGraceNote() != 0) {
            if (note) GatherGrace(chord.graceRoom, chord.graceLow, chord.graceHigh, *note, ShowsAccidental(*note, restated));
            continue;
        }
        if (!note) {
            // A rest is placed in height apart from its step: its ink meets anything. Its glyph
            // is drawn from its tick's x rightwards, a head wide or more (a 64th's hooks, a
            // dotted rest's dot); a bar's rest stands in the middle of the bar's room.
            chord.rest = true;
            const auto* glyph = dynamic_cast<const zt::IGlyphObject*>(entry.get());
            const int code = glyph ? glyph->GetGlyphCode() : 0;
            // A semibreve rest at the bar's start holds the whole bar, whatever its length.
            const bool wholeBar = code == zt::kSemibreveRestGlyph && tick == start;
            const auto drawn = zt::RestGlyphInkOf(code);
            chord.reach = std::max({chord.reach, m_metrics.headWidth,
                                    drawn && !wholeBar ? drawn->right * m_metrics.staveSpacing / 100 : 0});
            const int rest = wholeBar ? end - start : zt::RestGlyphLength(code, m_metrics.crotchetTicks);
            chord.end = std::max(chord.end, tick + rest);
            continue;
        }
        if (ShowsAccidental(*note, restated)) ++chord.accidentals;
        chord.end = std::max(chord.end, tick + std::max(0, note->GetDuration()));
        const NoteInk ink = InkOf(*note, m_metrics.staveSpacing);
        // The upper voice of two whose heads meet stands a head's width right, with its dots.
        const int shift = note->GetVoiceShift();
        chord.reach = std::max(chord.reach, ReachOf(m_metrics, ink) + shift);
        chord.flagUp = chord.flagUp || ink.flagUp;
        chord.flagToHead = chord.flagToHead || ink.flagToHead;
        chord.dots = chord.dots || ink.dots > 0;
        chord.mostDots = std::max(chord.mostDots, ink.dots);
        chord.shift = std::max(chord.shift, shift);
        if (shift > 0) chord.shifted.emplace_back(object->GetTone(), ink.stem ? ink.stemSteps : 0);
        chord.stemUp = chord.stemUp || (ink.stem && note->HasTail());
        chord.stemDown = chord.stemDown || (ink.stem && !note->HasTail());
        chord.tailUp = chord.tailUp || note->HasTail();
        if (const auto* tie = dynamic_cast<const TieImpl*>(note->GetTieRight().get()))
            chord.tiesLeaving.emplace_back(object->GetTone(), tie->CurvesOver());
        if (const auto* tie = dynamic_cast<const TieImpl*>(note->GetTieLeft().get()))
            chord.tiesComing.emplace_back(object->GetTone(), tie->CurvesOver());
        if (!note->HasTail()) chord.downSteps.push_back(object->GetTone());
        chord.stemSteps = std::max(chord.stemSteps, ink.stemSteps);
        chord.headSpread = std::max(chord.headSpread, ink.headSpread);
        chord.steps.push_back(object->GetTone());
    }
    const auto holdsSecond = [](std::vector<int>& steps) {
        std::sort(steps.begin(), steps.end());
        return std::adjacent_find(steps.begin(), steps.end(), [](int a, int b) { return b - a == 1; }) != steps.end();
    };
    for (const auto& [where, index] : m_chords.Keys()) {
        Chord& chord = m_chords.Get(index);
        // Grace notes alone stand in the room of a start that is not there.
        if (!chord.rest && chord.steps.empty()) continue;
        const bool second = holdsSecond(chord.steps);
        StartInk ink;
        ink.accidentalColumns = std::min(chord.accidentals, kMostAccidentalColumns);
        // The head across the stem of a second stands left of a downward stem; right of an
        // upward one, and right where two voices share the second.
        ink.secondLeft = holdsSecond(chord.downSteps);
        ink.second = second && (chord.tailUp || !ink.secondLeft);
        // Every dot of a chord stands past the chord's upward flag, whichever note bears it.
        ink.reach = std::max(chord.reach, NoteReach(m_metrics, chord.flagUp, chord.mostDots, false) + chord.shift);
        ink.stave = std::get<1>(where);
        ink.end = chord.end;
        ink.rest = chord.rest;
        if (!chord.rest && !chord.steps.empty()) {
            const int low = chord.steps.front();
            const int high = chord.steps.back();
            // Dots stand in the spaces beside the heads (a head on a line has its dot in the
            // space above); an upward flag runs from the top head up along the stem, a
            // semiquaver's and shorter (their flags stacked) down to the head's own height.
            ink.reachLow = chord.dots ? DotStep(low) : high + kHeadSteps;
            ink.reachHigh = chord.dots ? DotStep(high) : high;
            if (chord.flagUp) ink.reachHigh = std::max(ink.reachHigh, high + chord.stemSteps);
            if (chord.flagToHead) ink.reachLow = std::min(ink.reachLow, high);
            ReachBesideUnisons(ink, chord.shifted, chord.steps);
            // Heads, their accidentals, and a downward stem at the heads' left side.
            const int signs = chord.accidentals > 0 ? kAccidentalSteps : kHeadSteps;
            ink.leftLow = low - std::max(signs, chord.stemDown ? chord.stemSteps : 0);
            ink.leftHigh = high + signs;
            ink.graceRoom = chord.graceRoom;
            if (chord.graceLow <= chord.graceHigh) {
                ink.leftLow = std::min(ink.leftLow, chord.graceLow);
                ink.leftHigh = std::max(ink.leftHigh, chord.graceHigh);
            }
            // An upward stem rises from the lowest head at the heads' right side.
            if (chord.stemUp) {
                ink.stemLow = low;
                ink.stemHigh = high + chord.stemSteps;
            }
            ink.headLow = low;
            ink.headHigh = high;
            ink.headSpread = chord.headSpread;
            // A stem starts at the middle of the head farthest from its end: only a tie curving
            // away from the stem there misses it (one under the lowest head of an upward stem,
            // one over the highest of a downward stem).
            ink.tieLeavesPastStem =
                chord.stemUp && std::any_of(chord.tiesLeaving.begin(), chord.tiesLeaving.end(),
                                            [low](const auto& tie) { return tie.first != low || tie.second; });
            ink.tieComesBeforeStem =
                chord.stemDown && std::any_of(chord.tiesComing.begin(), chord.tiesComing.end(),
                                              [high](const auto& tie) { return tie.first != high || !tie.second; });
            // Ledger lines from the stave's outer lines (two steps from its middle line's
            // fourth) to the farthest head.
            const int middle = 2 * std::get<2>(where)->GetClefOffsetAt(std::get<0>(where)) + kMiddleLineStep;
            if (high > middle + 4) {
                ink.ledgersOverLow = middle + 6;
                ink.ledgersOverHigh = high;
            }
            if (low < middle - 4) {
                ink.ledgersUnderLow = low;
                ink.ledgersUnderHigh = middle - 6;
            }
        }
        AddStart(std::get<0>(where), ink);
    }
}

// A grace note stands its offset left of its main note, at half size: its head and its sign
// reach that far left of the main note's x, past the main heads' left side by the room given.
void ContentSpacing::GatherGrace(int& room, int& low, int& high, const Note& grace, bool sign) const {
    const int w = m_metrics.headWidth;
    const int reach = -grace.GetXOffset() + w / 4 + (sign ? (3 * m_metrics.staveSpacing / 2) / 2 : 0);
    if (reach <= w / 2) return;
    room = std::max(room, reach - w / 2);
    const int steps = sign ? kAccidentalSteps : kHeadSteps;
    const int step = grace.GetTone();
    low = low <= high ? std::min(low, step - steps) : step - steps;
    high = std::max(high, step + steps);
}

// A syllable's ink as drawn: its text's extent placed by its alignment, moved by its offset.
void ContentSpacing::GatherSyllable(const Lyric& lyric) {
    const auto stave = lyric.GetStave();
    const auto* staves = m_song->GetStaveList();
    if (!stave || !staves || !staves->IsShown(*stave) || lyric.GetText().empty()) return;
    // The box a click hits keeps a spacing of margin on either side of the text.
    const auto box = lyric.GetBoundingRect();
    const int margin = m_metrics.staveSpacing;
    const int offset = lyric.GetXOffset();
    // Rows in page order whatever the staves' addresses: the order they are spaced in counts.
    const auto row = (static_cast<std::uintptr_t>(stave->GetNumber()) << 16) +
                     static_cast<std::uint16_t>(lyric.GetTone());
    AddSyllable(lyric.GetTick(), row, box.left + margin + offset, box.right - margin + offset);
}

double ContentSpacing::StretchWidth(int ticks, int shortest, double beatWidth) const {
    // The bar's common shortest stretch (a quaver at the longest) gets half a beat's width,
    // and each doubling of length a little more than half that again; a shorter stretch less,
    // half of it and the rest in proportion to its length.
    // Played music puts starts a tick or two apart: measured against such a stretch, a crotchet
    // would take many times its room, so nothing shorter than a demisemiquaver is the measure.
    const int reference = std::clamp(shortest, std::max(1, m_metrics.crotchetTicks / kShortestMeasureParts),
                                     std::max(1, m_metrics.crotchetTicks / kLongestMeasureParts));
    const double ratio = static_cast<double>(ticks) / reference;
    const double shares = ratio < 1 ? (1 + ratio) / 2 : 1 + kGrowthPerDoubling * std::log2(ratio);
    const double width = beatWidth * kShortestShare * shares;
    // A head and half a spacing of air: no two heads come closer than a head's width. A bar
    // wider than its line is measured at the beat width 0 and keeps an eighth of a spacing.
    const double air = beatWidth > 0 ? m_metrics.staveSpacing / 2.0 : m_metrics.staveSpacing / 8.0;
    const double least = m_metrics.headWidth + air;
    return std::max(least, width);
}

std::vector<ContentSpacing::Start> ContentSpacing::MergedStarts() const {
    // The starts of all staves merged: per tick the most accidental columns, any second, the
    // farthest ink.
    std::vector<Start> sorted = m_starts;
    std::sort(sorted.begin(), sorted.end(), [](const Start& a, const Start& b) { return a.tick < b.tick; });
    std::vector<Start> merged;
    for (const auto& start : sorted) {
        if (merged.empty() || merged.back().tick != start.tick) {
            merged.push_back(start);
            continue;
        }
        StartInk& ink = merged.back().ink;
        ink.accidentalColumns = std::max(ink.accidentalColumns, start.ink.accidentalColumns);
        ink.second = ink.second || start.ink.second;
        ink.secondLeft = ink.secondLeft || start.ink.secondLeft;
        ink.reach = std::max(ink.reach, start.ink.reach);
        ink.graceRoom = std::max(ink.graceRoom, start.ink.graceRoom);
        ink.end = ink.end < 0 || start.ink.end < 0 ? -1 : std::max(ink.end, start.ink.end);
    }
    return merged;
}

int ContentSpacing::BeatAtOrAfter(int tick) const {
    return m_start + (tick - m_start + m_beatTicks - 1) / m_beatTicks * m_beatTicks;
}

std::vector<ContentSpacing::Start> ContentSpacing::WithBeatsOfEmptyTime(const std::vector<Start>& merged) const {
    if (m_beatTicks <= 0 || m_starts.empty()) return merged;
    std::vector<Start> filled;
    int covered = m_start;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        filled.push_back(merged[i]);
        const int next = i + 1 < merged.size() ? merged[i + 1].tick : m_end;
        covered = std::max(covered, merged[i].ink.end < 0 ? next : merged[i].ink.end);
        if (covered >= next) continue;
        // Time that nothing fills, up to the next start, and that holds a beat: the place where
        // the filled time ends, where the next note would go, gets a start's room, and so does
        // each beat after it.
        if (BeatAtOrAfter(covered) >= next) continue;
        Start empty{covered, {}};
        empty.ink.reach = m_metrics.headWidth / 2;
        if (covered > merged[i].tick) filled.push_back(empty);
        for (int beat = BeatAtOrAfter(covered + 1); beat < next; beat += m_beatTicks) {
            empty.tick = beat;
            filled.push_back(empty);
        }
    }
    return filled;
}

// The shortest stretch length whose stretches, with the shorter ones, cover a share of the bar.
int ContentSpacing::CommonShortest(const std::vector<Start>& starts, int end) {
    std::vector<int> lengths;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        lengths.push_back((i + 1 < starts.size() ? starts[i + 1].tick : end) - starts[i].tick);
    }
    std::sort(lengths.begin(), lengths.end());
    const double bar = end - starts.front().tick;
    double covered = 0;
    for (const int length : lengths) {
        covered += length;
        if (covered >= kCommonShare * bar) return length;
    }
    return lengths.back();
}

std::size_t ContentSpacing::StartIndexOf(const std::vector<Start>& starts, int tick) {
    const auto after =
        std::upper_bound(starts.begin(), starts.end(), tick, [](int t, const Start& start) { return t < start.tick; });
    return after == starts.begin() ? 0 : static_cast<std::size_t>(std::prev(after) - starts.begin());
}

namespace {

// Where a tick stands among the stretches: in the stretch from its start, at a share of it.
struct Place {
    std::size_t stretch = 0;
    double share = 0;
};

// The distance from one place to a later one, with the stretches as wide as they are.
double Distance(const std::vector<double>& widths, const Place& from, const Place& to) {
    double distance = -from.share * widths[from.stretch];
    for (std::size_t k = from.stretch; k < to.stretch && k < widths.size(); ++k) distance += widths[k];
    if (to.stretch < widths.size()) distance += to.share * widths[to.stretch];
    return distance;
}

// Widens the stretches between two places in proportion, so that they stand at least the
// distance apart; places at one tick cannot be parted.
void Part(std::vector<double>& widths, const Place& from, const Place& to, double distance) {
    double now = Distance(widths, from, to);
    if (now >= distance) return;
    const std::size_t last = std::min(widths.size(), to.stretch + (to.share > 0 ? 1 : 0));
    // A stretch of no width (a bar's last, whose room the bar line gives) grows from a unit.
    if (now <= 0) {
        for (std::size_t k = from.stretch; k < last; ++k) widths[k] = std::max(widths[k], 1.0);
        now = Distance(widths, from, to);
        if (now <= 0) return;
    }
    for (std::size_t k = from.stretch; k < last; ++k) widths[k] *= distance / now;
}

}  // namespace

void ContentSpacing::MakeRoomForSyllables(std::vector<double>& widths, const std::vector<Start>& starts) {
    if (m_syllables.empty()) return;
    std::vector<Syllable> syllables = m_syllables;
    std::stable_sort(syllables.begin(), syllables.end(), [](const Syllable& a, const Syllable& b) {
        return a.row != b.row ? a.row < b.row : a.tick < b.tick;
    });
    // A syllable between two starts stands where its tick falls between their marks.
    const auto placeOf = [&starts, this](int tick) {
        const std::size_t at = StartIndexOf(starts, tick);
        const int from = starts[at].tick;
        const int to = at + 1 < starts.size() ? starts[at + 1].tick : m_end;
        return Place{at, to > from ? static_cast<double>(tick - from) / (to - from) : 0.0};
    };
    const Place barStart{0, 0};
    const Place barEnd{widths.size(), 0};
    const double gap = m_metrics.staveSpacing / 2.0;
    for (std::size_t i = 0; i < syllables.size(); ++i) {
        const Syllable& syllable = syllables[i];
        const Place at = placeOf(syllable.tick);
        const bool firstOfRow = i == 0 || syllables[i - 1].row != syllable.row;
        const bool lastOfRow = i + 1 == syllables.size() || syllables[i + 1].row != syllable.row;
        if (firstOfRow) {
            // Before the bar's first start the bar line's room and the lead; the syllable of the
            // bar before keeps to its own side of the bar line.
            const double need = gap / 2 - syllable.left - m_roomAfterBar;
            if (at.stretch == 0 && at.share == 0) {
                m_lead = std::max(m_lead, static_cast<int>(std::ceil(need)));
            } else {
                Part(widths, barStart, at, need - m_lead);
            }
        }
        if (lastOfRow) {
            Part(widths, at, barEnd, syllable.right + gap / 2 + m_closingBarInk - m_roomBeforeBar);
            continue;
        }
        const Syllable& next = syllables[i + 1];
        Part(widths, at, placeOf(next.tick), syllable.right + gap - next.left);
    }
}

int ContentSpacing::RoomBefore(const Start& start) const {
    // A sign and half a spacing before the head it belongs to, and a head's width for a head
    // left of a downward stem; or the grace notes before them, where they reach farther.
    return std::max(start.ink.accidentalColumns * ((3 * m_metrics.staveSpacing) / 2) +
                        (start.ink.secondLeft ? m_metrics.headWidth : 0),
                    start.ink.graceRoom);
}

double ContentSpacing::AccidentalClearDistance(const Start& start, const Start& next) const {
    if (next.ink.accidentalColumns == 0 && next.ink.graceRoom == 0) return 0;
    const int room = RoomBefore(next);
    // From head to head: half of each, the head beside the stem, the signs and air on both sides.
    return m_metrics.headWidth + (start.ink.second ? m_metrics.headWidth : 0) + room + m_metrics.staveSpacing / 4;
}

double ContentSpacing::HeadClearDistance(int reach, const Start& next) const {
    // A quarter spacing of air between a flag, a dot or a rest and the next head (or its
    // accidentals); an open head reaches further left than a black one.
    return reach + m_metrics.staveSpacing / 4 + m_metrics.headWidth / 2 + next.ink.headSpread + RoomBefore(next);
}

double ContentSpacing::ClearDistance(const StartInk& ink, int reach, const Start& next) const {
    const int air = m_metrics.staveSpacing / 4;
    const int w = m_metrics.headWidth;
    double distance = 0;
    // A head's width and air between the heads the stretches give anyway.
    if (Meets(ink.reachLow, ink.reachHigh, next.ink.leftLow, next.ink.leftHigh))
        distance = HeadClearDistance(reach, next);
    // An upward stem's left side stands a sixteenth of a head inside the head's right side:
    // dots or a flag beside a lower head of the next start must end short of it.
    if (Meets(ink.reachLow, ink.reachHigh, next.ink.stemLow, next.ink.stemHigh))
        distance = std::max(distance, static_cast<double>(reach + air - (w / 2 - w / 16)));
    // A ledger line reaches a spacing from its head's middle, past the head: neither start's
    // ledger lines may run into the other's heads or signs, an eighth of a spacing apart
    // (less than the stretches give anyway, so that only a squeezed bar widens). The signs
    // stand in their room before the heads, from its left side.
    // An open head's ledger lines are as much longer as its head is wider.
    const int ledgerReach = m_metrics.staveSpacing + ink.headSpread;
    const int nextLedgerReach = m_metrics.staveSpacing + next.ink.headSpread;
    const int ledgerAir = m_metrics.staveSpacing / 8;
    if (LedgersMeetHeads(ink, next.ink.headLow, next.ink.headHigh))
        distance = std::max(distance, static_cast<double>(ledgerReach + ledgerAir + w / 2 + next.ink.headSpread));
    if (next.ink.accidentalColumns > 0 &&
        LedgersMeetHeads(ink, next.ink.headLow - kAccidentalSteps, next.ink.headHigh + kAccidentalSteps))
        distance = std::max(distance, static_cast<double>(ledgerReach + ledgerAir + RoomBefore(next)));
    if (LedgersMeetHeads(next.ink, ink.headLow, ink.headHigh))
        distance = std::max(distance, static_cast<double>(w / 2 + ink.headSpread + (ink.second ? w : 0) + ledgerAir +
                                                          nextLedgerReach));
    // Nor over a rest's glyph, which stands at whatever height clears the notes: the longer
    // ledger lines of an open head (a harp's held top note) right after a rest keep a head's air
    // from it, else the rest reads as drawn under the held note, struck with it.
    const bool nextLedgers =
        next.ink.ledgersOverLow <= next.ink.ledgersOverHigh || next.ink.ledgersUnderLow <= next.ink.ledgersUnderHigh;
    if (ink.rest && next.ink.headSpread > 0 && nextLedgers)
        distance = std::max(distance, static_cast<double>(reach + m_metrics.staveSpacing / 2 + nextLedgerReach));
    // The stretches keep a black head's width between two starts; open heads are wider (a harp's
    // arpeggio of held notes written as breves and semibreves a few ticks apart).
    if (OpenHeadsMeet(ink, next.ink))
        distance = std::max(distance, static_cast<double>(w + ink.headSpread + next.ink.headSpread + air));
    return distance;
}

void ContentSpacing::MakeRoomForInk(std::vector<double>& widths, const std::vector<Start>& merged) const {
    std::vector<Start> own = m_starts;
    std::stable_sort(own.begin(), own.end(), [](const Start& a, const Start& b) {
        return a.ink.stave != b.ink.stave ? a.ink.stave < b.ink.stave : a.tick < b.tick;
    });
    for (std::size_t i = 0; i < own.size(); ++i) {
        const StartInk& ink = own[i].ink;
        // The head beside the stem carries the dots and the flag a head's width further.
        const int reach = ink.reach + (ink.second ? m_metrics.headWidth : 0);
        const std::size_t from = StartIndexOf(merged, own[i].tick);
        // Half a spacing of air before the bar line's ink, which the line's room before the bar
        // line gives, but for what a closing bar line's thin line or dots take of it.
        Widen(widths, from, widths.size(), reach + m_metrics.staveSpacing / 2 + m_closingBarInk - m_roomBeforeBar);
        // Not only the next start: played music starts notes of other heights a few ticks
        // apart, and a start after them may stand at the height of these dots or this flag.
        // None needs more room than a head with the most accidentals.
        Start widest;
        widest.ink.accidentalColumns = kMostAccidentalColumns;
        widest.ink.secondLeft = true;
        const double enough = std::max(HeadClearDistance(reach, widest), AccidentalClearDistance(own[i], widest));
        for (std::size_t j = i + 1; j < own.size() && own[j].ink.stave == ink.stave; ++j) {
            const std::size_t to = StartIndexOf(merged, own[j].tick);
            if (Span(widths, from, to) >= enough) break;
            double distance = ClearDistance(ink, reach, own[j]);
            // A later start's accidentals and grace notes stand in the air between it and this
            // stave's heads and stems before it, as engravers set them: the stretches widen only
            // as far as they need beyond their air, and only where they meet in height (another
            // stave's need none).
            const StartInk& next = own[j].ink;
            if (Meets(ink.leftLow, ink.leftHigh, next.leftLow, next.leftHigh) ||
                Meets(ink.stemLow, ink.stemHigh, next.leftLow, next.leftHigh)) {
                distance = std::max(distance, AccidentalClearDistance(own[i], own[j]));
            }
            // A tie between chords runs from a quarter of a spacing past the heads and stem of
            // one to as far before the next's, half a spacing long at the least, and before the
            // next's accidentals, which stand in its way. Past dots or a flag that reach further
            // than the heads, it starts past them, and is a spacing and a half long at the least:
            // shorter, between a dot and the next head, it would read as a cap, not a tie.
            if (j == i + 1 && (ink.tieLeavesPastStem || next.tieComesBeforeStem)) {
                const int w = m_metrics.headWidth;
                const int past = ink.tieLeavesPastStem ? std::max(w / 2, reach) : w / 2;
                const int longer = past > w / 2 ? m_metrics.staveSpacing : 0;
                distance = std::max(
                    distance, static_cast<double>(past + w / 2 + m_metrics.staveSpacing + longer + RoomBefore(own[j])));
            }
            if (distance > 0) Widen(widths, from, to, distance);
        }
    }
}

std::vector<ContentSpacing::Start> ContentSpacing::SpacedStarts() {
    std::vector<Start> merged = MergedStarts();
    if (!merged.empty() && merged.front().tick == m_start) {
        m_lead = RoomBefore(merged.front());
    } else {
        Start bare{m_start, {}};
        bare.ink.reach = m_metrics.headWidth / 2;
        // Nothing is written from the bar's start to its first start.
        bare.ink.end = m_start;
        merged.insert(merged.begin(), bare);
    }
    return WithBeatsOfEmptyTime(merged);
}

std::vector<double> ContentSpacing::WidthsFor(const std::vector<Start>& merged, double beatWidth) {
    const int shortest = CommonShortest(merged, m_end);
    std::vector<double> widths;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        const bool last = i + 1 == merged.size();
        const int next = last ? m_end : merged[i + 1].tick;
        double width = StretchWidth(next - merged[i].tick, shortest, beatWidth);
        // The last note's room reaches to where the next bar's first note would stand: the bar
        // line stands in it, and the line's room before the bar line is part of it.
        if (last) width = std::max(0.0, width - m_roomBeforeBar);
        // The head that stands beside the stem takes a head's width more.
        if (merged[i].ink.second) width += m_metrics.headWidth;
        // So does the next head that stands left of its stem.
        if (!last && merged[i + 1].ink.secondLeft) width += m_metrics.headWidth;
        widths.push_back(width);
    }
    MakeRoomForInk(widths, merged);
    MakeRoomForSyllables(widths, merged);
    return widths;
}

void ContentSpacing::SetPoints(const std::vector<Start>& merged, const std::vector<double>& widths) {
    m_points.clear();
    double x = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        m_points.push_back({merged[i].tick, x});
        x += widths[i];
    }
    m_points.push_back({m_end, x});
}

void ContentSpacing::FinishBar(double beatWidth) {
    m_points.clear();
    m_lead = 0;
    m_air = 0;
    // A bar of syllables alone is spaced for them too.
    if (m_starts.empty() && m_syllables.empty()) return;
    const std::vector<Start> merged = SpacedStarts();
    std::vector<double> widths = WidthsFor(merged, beatWidth);
    const std::vector<double> least = WidthsFor(merged, 0);
    for (std::size_t i = 0; i < widths.size() && i < least.size(); ++i) {
        const double air = std::max(0.0, widths[i] - least[i]);
        m_air += air;
        widths[i] = least[i] + m_airKept * air;
    }
    SetPoints(merged, widths);
}

void ContentSpacing::FitWidth(double most) {
    if (m_points.empty() || Width() <= most) return;
    std::vector<double> natural;
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) natural.push_back(m_points[i + 1].x - m_points[i].x);
    m_lead = 0;
    const std::vector<Start> merged = SpacedStarts();
    // Each stretch at the least that keeps heads, flags, dots and syllables apart; both this
    // and the natural spacing keep every ink clear, and so does any blend of the two.
    const std::vector<double> least = WidthsFor(merged, 0);
    if (least.size() != natural.size()) return;
    double leastWidth = 0;
    for (const double width : least) leastWidth += width;
    const double share = std::clamp((most - leastWidth) / (Width() - leastWidth), 0.0, 1.0);
    std::vector<double> widths;
    for (std::size_t i = 0; i < least.size(); ++i) widths.push_back(least[i] + share * (natural[i] - least[i]));
    SetPoints(merged, widths);
}

int ContentSpacing::NextStartAfter(int tick) const {
    const auto after = std::upper_bound(m_points.begin(), m_points.end(), tick,
                                        [](int t, const Point& point) { return t < point.tick; });
    return after == m_points.end() ? std::numeric_limits<int>::max() : after->tick;
}

double ContentSpacing::OffsetOf(int tick) const {
    if (m_points.empty() || tick <= m_start) return 0;
    if (tick >= m_end) return m_points.back().x;
    const auto after = std::upper_bound(m_points.begin(), m_points.end(), tick,
                                        [](int t, const Point& point) { return t < point.tick; });
    const auto before = std::prev(after);
    if (after == m_points.end() || after->tick == before->tick) return before->x;
    const double share = static_cast<double>(tick - before->tick) / (after->tick - before->tick);
    // The last note's room runs on past the bar's end to the bar line: the ticks within it
    // spread over all of it, as those within the other notes over theirs.
    const double room = std::next(after) == m_points.end() ? m_roomBeforeBar : 0;
    return before->x + share * (after->x - before->x + room);
}
