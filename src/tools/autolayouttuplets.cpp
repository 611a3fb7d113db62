// Auto Layout's tuplets that hold rests: a triplet whose first places are silent opens with
// triplet rests, and an empty place inside a triplet is a triplet rest, so that the notes
// stand at their places and the bracket spans the group as an engraver writes it.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/isong.h"
#include "core/logsource.h"
#include "notation/ornament.h"
#include "notes/note.h"
#include "notes/triplet.h"
#include "song/iglyphobject.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/track.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

// The ratio a tuplet of count places is heard in when no span was given: three in the time of
// two, five, six or seven in the time of four.
int PlainSpan(int count) {
    int span = 1;
    while (span * 2 < count) span *= 2;
    return span;
}

// Where the tuplet ends in time: after its last note as the note is heard, or after its last
// rest at the tuplet's ratio. A last note held on past its value at the ratio ends the tuplet
// there all the same: what it sounds beyond is no time of the bar to fill with rests.
int TupletEnd(const Triplet& tuplet, const MusicObjectImpl& last, int crotchet) {
    const int count = std::max(tuplet.GetCount(), 1);
    const int span = tuplet.GetSpan().value_or(PlainSpan(count));
    if (last.IsNote()) {
        const int heard = last.GetDuration() + last.GetDurationOffset();
        return last.GetTick() + std::min(heard, last.GetDuration() * span / count);
    }
    const auto* rest = dynamic_cast<const Ornament*>(&last);
    const int written = rest ? RestGlyphLength(rest->GetGlyph(), crotchet) : 0;
    return last.GetTick() + written * span / count;
}

bool IsRest(const MusicObjectImpl& object) {
    const auto* rest = dynamic_cast<const Ornament*>(&object);
    return rest && IsRestGlyph(rest->GetGlyph());
}

}  // namespace

int AutoLayout::LastTickOfTupletHolding(const TupletSpans& spans, const MusicObjectImpl& object) {
    if (spans.empty()) return -1;
    const auto voice = spans.find({object.GetStave().get(), object.GetTrack().get()});
    if (voice == spans.end()) return -1;
    const int tick = object.GetTick();
    const auto after = voice->second.upper_bound(tick);
    if (after == voice->second.begin()) return -1;
    const TupletSpan& span = std::prev(after)->second;
    return tick <= span.last ? span.last : -1;
}

bool AutoLayout::OpensWithRests(const std::vector<TupletPlace>& placed, int beatStart, int silentFrom, int unit,
                                int units, std::size_t heldOver) const {
    if (!m_restCreator || silentFrom > beatStart + unit / 2) return false;
    const int beatEnd = beatStart + units * unit;
    // No note on the beat confirms the tuplet: its notes must stand close to their places, or
    // an off-beat swung at three fifths of the beat would read as a triplet's last note.
    const int closeness = m_crotchet / 24;
    const auto past = std::ranges::count_if(placed, [beatEnd, unit](const TupletPlace& place) {
        const Note& note = *place.note;
        return note.GetTick() + note.GetPlayStartOffset() + note.GetDuration() + note.GetDurationOffset() >
               beatEnd + unit / 2;
    });
    return static_cast<std::size_t>(past) == heldOver &&
           std::ranges::none_of(placed, [beatStart, unit, closeness](const TupletPlace& place) {
               const Note& note = *place.note;
               return std::abs(note.GetTick() + note.GetPlayStartOffset() - (beatStart + place.at * unit)) > closeness;
           });
}

bool AutoLayout::PlaysOffBeatsSwung(ISong& song) {
    // Each beat of a voice counts once, by where its notes after the beat's first place are
    // struck: at a third (a triplet's middle place, where swing puts nothing), at the half (a
    // straight off-beat), or at two thirds with neither of those (a swung off-beat, or a
    // triplet's last place after a rest). Swing plays every off-beat at two thirds: a piece is
    // swung where such beats outnumber the others more than four to one. One triplet fill in a
    // swung piece leaves it swung; straight quavers, or triplets that sound their middle place,
    // beside a few triplets that open with rests make it straight. A piece with nothing else
    // to tell is read as swung: its notes keep the straight writing.
    if (m_crotchet % 12 != 0) return false;
    const int c = m_crotchet;
    const int closeness = c / 24;
    int thirds = 0;
    int halves = 0;
    int twoThirds = 0;
    // The beats still to count are no more than the notes still to read: once those could not
    // tip the balance, the answer stands (in straight music, after its first few quavers).
    std::size_t unread = 0;
    ForEachWalk(song, [&unread](Walk notes) { unread += notes.size(); });
    const auto decided = [&] {
        return 4 * static_cast<std::size_t>(thirds + halves) > static_cast<std::size_t>(twoThirds) + unread;
    };
    ForEachWalk(song, [&](Walk notes) {
        if (decided()) return;
        int beat = std::numeric_limits<int>::min();
        std::array<bool, 3> struck{};
        const auto count = [&] {
            thirds += struck[0];
            halves += struck[1];
            twoThirds += struck[2] && !struck[0] && !struck[1];
            struck = {};
        };
        for (const Note* note : notes) {
            --unread;
            const int onset = note->GetTick() + note->GetPlayStartOffset();
            const int start = CrotchetStartOf(onset);
            if (start == std::numeric_limits<int>::min()) continue;
            if (start != beat) {
                count();
                if (decided()) return;
            }
            beat = start;
            const int into = onset - start;
            for (const auto& [at, place] : {std::pair{c / 3, 0}, std::pair{c / 2, 1}, std::pair{2 * c / 3, 2}}) {
                if (std::abs(into - at) <= closeness) struck[static_cast<std::size_t>(place)] = true;
            }
        }
        count();
    });
    return twoThirds > 4 * (thirds + halves);
}

void AutoLayout::FindTupletSpans() {
    m_tupletSpans.clear();
    const auto song = LockSong(zt::ThisLine());
    const NoteList* extras = song ? song->GetExtrasList() : nullptr;
    if (!extras) return;
    for (const auto& [key, entry] : *extras) {
        if (entry->GetKind() != Triplet::kKind) continue;
        const auto* tuplet = dynamic_cast<const Triplet*>(entry.get());
        const auto* first = tuplet ? AsNotationObject(tuplet->GetFromNote().get()) : nullptr;
        const auto* last = tuplet ? AsNotationObject(tuplet->GetToNote().get()) : nullptr;
        if (!first || !last || last->GetTick() < first->GetTick()) continue;
        m_tupletSpans[{first->GetStave().get(), first->GetTrack().get()}][first->GetTick()] = {
            last->GetTick(), TupletEnd(*tuplet, *last, m_crotchet)};
    }
}

int AutoLayout::EndOfTupletHolding(const MusicObjectImpl& object) const {
    const auto voice = m_tupletSpans.find({object.GetStave().get(), object.GetTrack().get()});
    if (voice == m_tupletSpans.end()) return -1;
    const auto after = voice->second.upper_bound(object.GetTick());
    if (after == voice->second.begin()) return -1;
    const TupletSpan& span = std::prev(after)->second;
    return object.GetTick() <= span.last ? span.end : -1;
}

bool AutoLayout::IsInTuplet(const MusicObjectImpl& object) const {
    return LastTickOfTupletHolding(m_tupletSpans, object) >= 0;
}

MusicObjectImpl* AutoLayout::MadeRestAt(const ISong& song, const Track* track, const Stave* stave, int tick,
                                        int glyph) const {
    const NoteList* notes = song.GetNoteList();
    if (!notes) return nullptr;
    for (const auto& entry : notes->EntriesInTickRange(tick, tick)) {
        auto* rest = dynamic_cast<Ornament*>(entry.get());
        // Made this run, so marked; the working set's older rests there were taken out first.
        if (rest && rest->GetGlyph() == glyph && (rest->GetMarkWord() & 1) != 0 && !rest->GetTripletRight() &&
            !rest->GetTripletLeft() && rest->GetTrack().get() == track && rest->GetStave().get() == stave)
            return rest;
    }
    return nullptr;
}

void AutoLayout::LinkTupletWithRests(const std::vector<TupletPlace>& placed, int beatStart, int unit, int units,
                                     int restGlyph, std::int16_t restPitch) {
    const auto song = LockSong(zt::ThisLine());
    if (!song || placed.empty() || units <= 0) return;
    const auto track = placed.front().note->GetTrack();
    const auto stave = placed.front().note->GetStave();
    // What each place holds: the first object that starts there, and whether a note sounds in it.
    std::vector<MusicObjectImpl*> starts(static_cast<std::size_t>(units), nullptr);
    std::vector<bool> taken(static_cast<std::size_t>(units), false);
    for (const auto& [note, at, length] : placed) {
        for (int place = at; place < std::min(units, at + length); ++place) taken[static_cast<std::size_t>(place)] = true;
        if (!starts[static_cast<std::size_t>(at)]) starts[static_cast<std::size_t>(at)] = note;
    }
    const int beatEnd = beatStart + units * unit;
    if (m_restCreator && restGlyph != 0 && std::ranges::find(taken, false) != taken.end()) {
        // The rests the voice had in the beat gave way to the tuplet's.
        if (const NoteList* notes = song->GetNoteList()) {
            for (const auto& entry : notes->EntriesInTickRange(beatStart, beatEnd - 1)) {
                auto* rest = AsNotationObject(entry.get());
                if (rest && IsRest(*rest) && (rest->GetMarkWord() & 1) != 0 && rest->GetTrack() == track &&
                    rest->GetStave() == stave && !IsInTuplet(*rest))
                    RemoveObject(*rest);
            }
        }
        for (int place = 0; place < units; ++place) {
            if (taken[static_cast<std::size_t>(place)]) continue;
            const int tick = beatStart + place * unit;
            m_restCreator(track, stave, tick, restPitch, restGlyph);
            starts[static_cast<std::size_t>(place)] = MadeRestAt(*song, track.get(), stave.get(), tick, restGlyph);
        }
    }
    const auto first = std::ranges::find_if(starts, [](const MusicObjectImpl* object) { return object != nullptr; });
    const auto last = std::ranges::find_if(starts.rbegin(), starts.rend(),
                                           [](const MusicObjectImpl* object) { return object != nullptr; });
    if (first == starts.end() || *first == *last) return;
    (*first)->TupletTo((*last)->GetSelf(), static_cast<std::int16_t>(units));
    if (auto tuplet = std::dynamic_pointer_cast<MusicObjectImpl>((*first)->GetTripletRight())) tuplet->SetFlagBits();
    m_tupletSpans[{stave.get(), track.get()}][(*first)->GetTick()] = {(*last)->GetTick(), beatEnd};
}

void AutoLayout::FillVoiceGapAroundTuplets(int start, int end, const Note& next) {
    const auto voice = m_tupletSpans.find({next.GetStave().get(), next.GetTrack().get()});
    if (voice != m_tupletSpans.end()) {
        // The tuplets that reach into the gap hold their own rests.
        auto span = voice->second.upper_bound(start);
        if (span != voice->second.begin() && std::prev(span)->second.end > start) --span;
        for (; span != voice->second.end() && span->first < end && start < end; ++span) {
            if (span->first > start) FillVoiceGap(start, span->first, next);
            start = std::max(start, span->second.end);
        }
    }
    if (start < end) FillVoiceGap(start, end, next);
}

const ITieable* AutoLayout::FirstNoteOfTuplet(const ISong& song, const MusicObjectImpl& tuplet) const {
    const auto* connector = dynamic_cast<const Triplet*>(&tuplet);
    const auto from = connector ? connector->GetFromNote() : nullptr;
    const auto to = connector ? connector->GetToNote() : nullptr;
    const auto* first = AsNotationObject(from.get());
    if (!first || first->IsNote() || !to) return from.get();
    // A tuplet that opens with rests takes its side from its first note.
    const NoteList* notes = song.GetNoteList();
    if (!notes) return nullptr;
    for (const auto& entry : notes->EntriesInTickRange(first->GetTick(), to->GetTick())) {
        const auto* note = dynamic_cast<const Note*>(entry.get());
        if (note && note->GetTrack() == first->GetTrack() && note->GetStave() == first->GetStave()) return note;
    }
    return nullptr;
}

}  // namespace zt
