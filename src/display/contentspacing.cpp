#include "display/contentspacing.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/objecttypes.h"
#include "notes/note.h"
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

bool IsRest(const zt::IPersistable& entry) {
    if (entry.GetObjectType() != zt::OrnamentObjectType) return false;
    const auto* glyph = dynamic_cast<const zt::IGlyphObject*>(&entry);
    return glyph && zt::IsRestGlyph(glyph->GetGlyphCode());
}

bool ShowsAccidental(const Note& note) {
    const int sign = note.GetSharpOrFlat();
    return note.GetShowAccidental() && sign >= 2 && sign <= 6;
}

}  // namespace

ContentSpacing::ContentSpacing(const zt::IContext& context, const ISong& song)
    : m_context(&context),
      m_song(&song),
      m_metrics{context.GetCrotchetDuration(), context.GetWidth(), context.GetHorizontalScale()} {}

void ContentSpacing::BeginBar(int start, int end) {
    m_start = start;
    m_end = std::max(start + 1, end);
    m_lead = 0;
    m_starts.clear();
    m_points.clear();
}

void ContentSpacing::AddStart(int tick, int accidentalColumns, bool second) {
    if (tick < m_start || tick >= m_end) return;
    m_starts.push_back({tick, accidentalColumns, second});
}

void ContentSpacing::StartBar(int start, int end, double beatWidth) {
    BeginBar(start, end);
    if (m_song) Gather(m_start, m_end);
    FinishBar(beatWidth);
}

// The starts of notes and rests on the shown staves; per start and stave the accidentals and
// the steps of the chord, so that a second among them is seen.
void ContentSpacing::Gather(int start, int end) {
    const auto* notes = m_song->GetNoteList();
    const auto* staves = m_song->GetStaveList();
    if (!notes || !staves) return;
    struct Chord {
        int accidentals = 0;
        std::vector<int> steps;
    };
    std::map<std::pair<int, const Stave*>, Chord> chords;
    const auto last = zt::MakeSortKey(static_cast<std::int64_t>(end) + kKeySpreadTicks, 0);
    for (auto it = notes->FromTick(start); it != notes->end() && it->first < last; ++it) {
        const auto& entry = it->second;
        if (!entry) continue;
        const int type = entry->GetObjectType();
        if (type != zt::NoteObjectType && !IsRest(*entry)) continue;
        const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
        if (!object || object->IsGraceNote() != 0) continue;
        const int tick = object->GetTick();
        if (tick < start || tick >= end) continue;
        const auto stave = object->GetStave();
        if (!stave || !staves->IsShown(*stave)) continue;
        Chord& chord = chords[{tick, stave.get()}];
        if (type != zt::NoteObjectType) continue;
        const auto* note = dynamic_cast<const Note*>(object);
        if (note && ShowsAccidental(*note)) ++chord.accidentals;
        chord.steps.push_back(object->GetTone());
    }
    for (auto& [where, chord] : chords) {
        std::sort(chord.steps.begin(), chord.steps.end());
        const bool second = std::adjacent_find(chord.steps.begin(), chord.steps.end(),
                                               [](int a, int b) { return b - a == 1; }) != chord.steps.end();
        AddStart(where.first, std::min(chord.accidentals, kMostAccidentalColumns), second);
    }
}

double ContentSpacing::StretchWidth(int ticks, int shortest, double beatWidth) const {
    // The bar's shortest stretch (a crotchet at the longest) gets half a beat's width, and each
    // doubling of length a little more than half that again.
    // Played music puts starts a tick or two apart: measured against such a stretch, a crotchet
    // would take many times its room, so nothing shorter than a demisemiquaver is the measure.
    const int reference = std::clamp(shortest, std::max(1, m_metrics.crotchetTicks / kShortestMeasureParts),
                                     std::max(1, m_metrics.crotchetTicks));
    const double doublings = std::log2(std::max(1.0, static_cast<double>(ticks) / reference));
    const double width = beatWidth * kShortestShare * (1 + kGrowthPerDoubling * doublings);
    // A head and half a spacing of air: no two heads come closer than a head's width.
    const double least = m_metrics.headWidth + m_metrics.staveSpacing / 2;
    return std::max(least, width);
}

void ContentSpacing::FinishBar(double beatWidth) {
    m_points.clear();
    m_lead = 0;
    if (m_starts.empty()) return;
    // The starts of all staves merged: per tick the most accidental columns, and any second.
    std::sort(m_starts.begin(), m_starts.end(), [](const Start& a, const Start& b) { return a.tick < b.tick; });
    std::vector<Start> merged;
    for (const auto& start : m_starts) {
        if (merged.empty() || merged.back().tick != start.tick) {
            merged.push_back(start);
            continue;
        }
        merged.back().accidentalColumns = std::max(merged.back().accidentalColumns, start.accidentalColumns);
        merged.back().second = merged.back().second || start.second;
    }
    const int s = m_metrics.staveSpacing;
    // A sign and half a spacing before the head it belongs to.
    const auto accidentalRoom = [s](const Start& start) { return start.accidentalColumns * ((3 * s) / 2); };
    if (merged.front().tick == m_start) {
        m_lead = accidentalRoom(merged.front());
    } else {
        merged.insert(merged.begin(), Start{m_start, 0, false});
    }
    int shortest = m_end - merged.back().tick;
    for (std::size_t i = 1; i < merged.size(); ++i) shortest = std::min(shortest, merged[i].tick - merged[i - 1].tick);
    double x = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        m_points.push_back({merged[i].tick, x});
        const bool last = i + 1 == merged.size();
        const int next = last ? m_end : merged[i + 1].tick;
        x += StretchWidth(next - merged[i].tick, shortest, beatWidth);
        // The head that stands beside the stem takes a head's width more.
        if (merged[i].second) x += m_metrics.headWidth;
        if (!last) x += accidentalRoom(merged[i + 1]);
    }
    m_points.push_back({m_end, x});
}

double ContentSpacing::OffsetOf(int tick) const {
    if (m_points.empty() || tick <= m_start) return 0;
    if (tick >= m_end) return m_points.back().x;
    const auto after = std::upper_bound(m_points.begin(), m_points.end(), tick,
                                        [](int t, const Point& point) { return t < point.tick; });
    const auto before = std::prev(after);
    if (after == m_points.end() || after->tick == before->tick) return before->x;
    const double share = static_cast<double>(tick - before->tick) / (after->tick - before->tick);
    return before->x + share * (after->x - before->x);
}
