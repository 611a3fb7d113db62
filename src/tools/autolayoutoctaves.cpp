// Auto Layout's octave lines: a run of notes far above a treble stave or far below a bass stave,
// where no other clef would help, is written an octave nearer the stave under an 8va or 8vb
// line, and sounds as before.

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/isong.h"
#include "core/cleftype.h"
#include "core/isong.h"
#include "core/keyspelling.h"
#include "core/ledgerlines.h"
#include "core/logsource.h"
#include "core/modelservices.h"
#include "core/tones.h"
#include "notation/highoctaveregion.h"
#include "notation/lowoctaveregion.h"
#include "notes/note.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/octavelines.h"
#include "song/stave.h"
#include "song/track.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

constexpr int kTrebleMiddle = 2 * ClefOffset(ClefType::Treble) + 35;
constexpr int kBassMiddle = 2 * ClefOffset(ClefType::Bass) + 35;
// Steps from the middle line to the first ledger line beyond the stave.
constexpr int kFirstLedgerSteps = kStepsToOuterLine + 2;
// Where the line's anchor starts, in the treble positions regions are placed by; the page moves
// it clear of the notes: just over the top line, or just under the bottom line.
constexpr int kOverTheStave = 47;
constexpr int kUnderTheStave = 35;

// The notes of one stave struck at one tick, whatever their track.
struct Onset {
    int tick = 0;
    int end = 0;
    int highest = 0;
    int lowest = 0;
    std::vector<Note*> notes;
};

// One side of a stave a line can serve: over a treble stave (8va) or under a bass stave (8vb).
struct Side {
    int middle;
    // +1 over the stave, -1 under it.
    int direction;
    int SoundingShift() const { return 12 * direction; }
    // Steps from the middle line outwards.
    int Out(int tone) const { return (tone - middle) * direction; }
    int Farthest(const Onset& onset) const { return direction > 0 ? onset.highest : onset.lowest; }
    int Nearest(const Onset& onset) const { return direction > 0 ? onset.lowest : onset.highest; }
    // Beyond three ledger lines, and written an octave nearer no note goes beyond one ledger line
    // on the stave's other side.
    bool IsFar(const Onset& onset) const {
        return Out(Farthest(onset)) >= kStepsBeyondThreeLedgerLines &&
               Out(Nearest(onset)) - kStepsPerOctave >= -kFirstLedgerSteps;
    }
    // High (or low) enough to stay under a line that covers its neighbours: on the outer line or
    // beyond, so that written an octave nearer it still stands on the stave.
    bool GoesOn(const Onset& onset) const { return Out(Nearest(onset)) >= kStepsToOuterLine; }
    // What the onset's heads beyond three ledger lines on this side weigh. A line over notes
    // that weigh less than a passage (kFarWeightOfAPassage) costs more reading than the ledger
    // lines it spares; a chord is as many notes as it has heads out there, octaves as their
    // nearer heads (FarChordWeight).
    int FarWeight(const Onset& onset) const {
        std::vector<int> steps;
        steps.reserve(onset.notes.size());
        for (const Note* note : onset.notes) steps.push_back(std::max(0, Out(note->GetTone())));
        return FarChordWeight(steps);
    }
    // Worth starting or ending the line on: on a ledger line as written.
    bool IsOnLedgerLines(const Onset& onset) const { return Out(Farthest(onset)) >= kFirstLedgerSteps; }
    bool IsOnTwoLedgerLines(const Onset& onset) const { return Out(Farthest(onset)) >= kFirstLedgerSteps + 2; }
};

std::optional<Side> SideOf(int middle) {
    if (middle == kTrebleMiddle) return Side{middle, 1};
    if (middle == kBassMiddle) return Side{middle, -1};
    return std::nullopt;
}

bool TiedOn(const Onset& onset) {
    return std::any_of(onset.notes.begin(), onset.notes.end(), [](const Note* note) { return note->GetTieRight(); });
}

bool TiedFrom(const Onset& onset) {
    return std::any_of(onset.notes.begin(), onset.notes.end(), [](const Note* note) { return note->GetTieLeft(); });
}

// A stretch of a stave under a line written by this run.
struct Written {
    int start;
    int end;
    int shift;
};

// Writes the onsets an octave nearer the stave under a line of the side from start to end, and
// keeps the sound of every note of the stave in the bars it touches: a note moved off a step no
// longer carries that step's sign to the later notes of its bar, nor takes the sign of the step
// it comes to, so a note that would sound otherwise takes its sign written out.
void WriteOctaveLine(const ISong& song, const ModelServices& services, Stave& stave, const Side& side,
                     std::span<Onset* const> onsets, int start, int end, std::vector<Written>& written,
                     const OctaveLines& existing) {
    const NoteList& list = *song.GetNoteList();
    const GlobalList& globals = *song.GetGlobalList();
    const KeySigList& keys = *song.GetKeySigList();
    const int crotchet = song.GetCrotchetDuration();
    const auto self = std::static_pointer_cast<Stave>(stave.GetSelf());
    const auto shiftOf = [&](const Note& note) {
        for (const Written& line : written) {
            if (line.start <= note.GetTick() && note.GetTick() < line.end) return line.shift;
        }
        return existing.ShiftAt(stave, note.GetTick());
    };
    const int barStart = globals.BarToTime(globals.TimeToBar(start, crotchet), crotchet);
    const int barEnd = globals.BarToTime(globals.TimeToBar(end - 1, crotchet) + 1, crotchet);
    // Only the moved notes, and the notes on a step one of them leaves or comes to (whose carried
    // sign may change), can sound otherwise: no other note's pitch is asked, each asking scans its bar.
    std::unordered_set<const Note*> moved;
    std::unordered_set<int> steps;
    for (const Onset* onset : onsets) {
        for (const Note* note : onset->notes) {
            moved.insert(note);
            steps.insert(note->GetTone());
            steps.insert(note->GetTone() - side.direction * kStepsPerOctave);
        }
    }
    // The stave's own chords in time order: a step's notes come in the order they sound, which
    // is all the rewriting below needs (a walk of the list would pass every stave's objects).
    std::vector<std::pair<Note*, int>> heard;
    list.ForEachNoteTick(stave, barStart, barEnd - 1, false, [&](int tick) {
        list.ForEachNoteAt(tick, stave, [&](const NoteList::Entry& entry) {
            auto* note = static_cast<Note*>(entry.get());
            if (moved.contains(note) || steps.contains(note->GetTone()))
                heard.emplace_back(note, note->GetPitch() + shiftOf(*note));
            return true;
        });
        return true;
    });
    for (const Onset* onset : onsets) {
        for (Note* note : onset->notes)
            note->SetTone(static_cast<std::int16_t>(note->GetTone() - side.direction * kStepsPerOctave));
    }
    written.push_back({start, end, side.SoundingShift()});
    for (const auto& [note, pitch] : heard) {
        const int shift = shiftOf(*note);
        if (note->GetPitch() + shift == pitch) continue;
        const int sign = KeySpelling::SignOfPitch(keys.GetKeyAt(note->GetTick(), self), note->GetTone(), pitch - shift);
        if (sign != kNotAnAccidentalKind) note->SetToneAndSharpOrFlat(ToneAndSharpOrFlat(note->GetTone(), sign));
    }
    const auto track = onsets.front()->notes.front()->GetTrackLink();
    if (side.direction > 0)
        CreateHighOctaveRegion(services, track, self, start, end, kOverTheStave)->AddToSongList(0);
    else
        CreateLowOctaveRegion(services, track, self, start, end, kUnderTheStave)->AddToSongList(0);
}

}  // namespace

namespace {

// The passages of a stretch of onsets, first to last: far onsets in a row that weigh a passage
// together, as the count of passages finds them; the first such onset and the last. Far notes
// spread among notes on the stave, each weighing less than a passage, keep their ledger lines.
std::optional<std::pair<std::size_t, std::size_t>> PassagesWithin(std::span<const FarOnset> weights,
                                                                  std::size_t first, std::size_t last) {
    std::optional<std::pair<std::size_t, std::size_t>> passages;
    for (std::size_t n = first; n <= last;) {
        if (weights[n].weight == 0) {
            ++n;
            continue;
        }
        std::size_t end = n;
        int weight = weights[n].weight;
        while (end < last && weights[end + 1].weight > 0) weight += weights[++end].weight;
        if (weight >= kFarWeightOfAPassage) passages = std::pair(passages ? passages->first : n, end);
        n = end + 1;
    }
    return passages;
}

// Whether every note of the onsets may be changed: a line over a locked track's note would
// change what it plays.
bool AllEditable(std::span<Onset* const> onsets) {
    return std::all_of(onsets.begin(), onsets.end(), [](const Onset* onset) {
        return std::all_of(onset->notes.begin(), onset->notes.end(), [](const Note* note) {
            const auto track = note->GetTrack();
            return !track || track->IsEditable();
        });
    });
}

}  // namespace

void AutoLayout::WriteOctaveLines() {
    const auto song = LockSong(zt::ThisLine());
    const NoteList* list = song ? song->GetNoteList() : nullptr;
    const GlobalList* globals = song ? song->GetGlobalList() : nullptr;
    const KeySigList* keys = song ? song->GetKeySigList() : nullptr;
    if (!song || !list || !globals || !keys) return;
    // Notes already under a line stay as they are written: a second run adds no line.
    const OctaveLines existing(*list);
    std::unordered_map<const Stave*, std::vector<Written>> written;
    std::vector<std::pair<Stave*, std::map<int, Onset>>> staves;
    std::unordered_map<const Stave*, std::size_t> staveIndex;
    // Sorted and searched: a hash set of every note of a score takes longer to fill than the
    // searches take.
    std::vector<const Note*> laidOut;
    ForEachWalk(*song, [&](Walk notes) {
        for (Note* note : notes) {
            Stave* stave = note->GetStave().get();
            if (!stave) continue;
            laidOut.push_back(note);
            const auto [at, added] = staveIndex.try_emplace(stave, staves.size());
            if (added) staves.emplace_back(stave, std::map<int, Onset>{});
            auto [place, first] = staves[at->second].second.try_emplace(note->GetTick());
            Onset& onset = place->second;
            onset.tick = note->GetTick();
            onset.end = first ? note->GetEndTick() : std::max(onset.end, note->GetEndTick());
            onset.highest = first ? note->GetTone() : std::max<int>(onset.highest, note->GetTone());
            onset.lowest = first ? note->GetTone() : std::min<int>(onset.lowest, note->GetTone());
            onset.notes.push_back(note);
        }
    });
    std::sort(laidOut.begin(), laidOut.end());
    // The ticks of each stave's notes the run does not lay out, found once: a line may not cover one.
    std::unordered_map<const Stave*, std::vector<int>> leftOut;
    for (const auto& [key, entry] : *list) {
        if (entry->GetKind() != Note::kKind) continue;
        const auto* note = static_cast<const Note*>(entry.get());
        if (std::binary_search(laidOut.begin(), laidOut.end(), note)) continue;
        if (const auto stave = note->GetStave()) leftOut[stave.get()].push_back(note->GetTick());
    }
    for (auto& [stave, ticks] : leftOut) std::sort(ticks.begin(), ticks.end());
    const int crotchet = m_crotchet;
    const auto barLengthAt = [&](int tick) {
        const int bar = globals->TimeToBar(tick, crotchet);
        return globals->BarToTime(bar + 1, crotchet) - globals->BarToTime(bar, crotchet);
    };
    for (auto& [stave, byTick] : staves) {
        std::vector<Onset*> onsets;
        for (auto& [tick, onset] : byTick) onsets.push_back(&onset);
        // The line's notes are every note of the stave that starts under it: one the run does
        // not lay out would change its sound.
        const auto* staveLeftOut = leftOut.contains(stave) ? &leftOut.at(stave) : nullptr;
        const auto onlyLaidOut = [&](int start, int end) {
            if (!staveLeftOut) return true;
            const auto after = std::lower_bound(staveLeftOut->begin(), staveLeftOut->end(), start);
            return after == staveLeftOut->end() || *after >= end;
        };
        // Which side each onset could be written from, and whether it may stand under a line.
        const auto sideAt = [&](const Onset& onset) -> std::optional<Side> {
            if (existing.ShiftAt(*stave, onset.tick) != 0) return std::nullopt;
            return SideOf(MiddleLine(*stave, onset.tick));
        };
        // What each onset's heads beyond three ledger lines weigh on the side it could be written
        // from, its sweep's pace counted as the count of passages counts it.
        std::vector<FarOnset> weights(onsets.size());
        for (std::size_t n = 0; n < onsets.size(); ++n) {
            const Onset& onset = *onsets[n];
            const auto side = sideAt(onset);
            weights[n] = {onset.tick, onset.highest, onset.lowest,
                          side && side->IsFar(onset) ? side->FarWeight(onset) : 0};
        }
        WeighSweeps(weights, crotchet);
        std::size_t i = 0;
        while (i < onsets.size()) {
            const auto side = sideAt(*onsets[i]);
            if (!side || !side->IsFar(*onsets[i])) {
                ++i;
                continue;
            }
            // Out from the far onset both ways over the onsets that may stand under the line,
            // never across a bar of silence or another clef.
            const auto joins = [&](const Onset& earlier, const Onset& later) {
                const auto laterSide = sideAt(later);
                const auto earlierSide = sideAt(earlier);
                return laterSide && earlierSide && laterSide->middle == side->middle &&
                       earlierSide->middle == side->middle && later.tick - earlier.end < barLengthAt(earlier.end) &&
                       (side->IsFar(later) || side->GoesOn(later)) && (side->IsFar(earlier) || side->GoesOn(earlier));
            };
            std::size_t first = i;
            std::size_t last = i;
            while (first > 0 && joins(*onsets[first - 1], *onsets[first])) --first;
            while (last + 1 < onsets.size() && joins(*onsets[last], *onsets[last + 1])) ++last;
            const std::size_t next = last + 1;
            const auto passages = PassagesWithin(weights, first, last);
            if (!passages) {
                i = std::max(next, i + 1);
                continue;
            }
            const auto [from, to] = *passages;
            // The line takes the passages' far notes and what lies between them. Notes on ledger
            // lines that run straight into the first, as a line climbs into the passage, come
            // under it too; after the last, those that finish its beat or stand on two ledger
            // lines or more, as the music stays up there. A note across a rest, or one near the
            // stave that starts the next beat after the passage, keeps its place. A tie stays
            // whole under the line or outside it.
            const auto beatOf = [&](int tick) {
                const int barStart = globals->BarToTime(globals->TimeToBar(tick, crotchet), crotchet);
                return barStart + (tick - barStart) / crotchet * crotchet;
            };
            const auto leadsIn = [&](const Onset& near, const Onset& later) {
                return side->IsOnLedgerLines(near) && near.end >= later.tick;
            };
            const auto leadsOut = [&](const Onset& earlier, const Onset& near, const Onset& far) {
                return side->IsOnLedgerLines(near) && earlier.end >= near.tick &&
                       (beatOf(near.tick) == beatOf(far.tick) || side->IsOnTwoLedgerLines(near));
            };
            const std::size_t joinedFirst = first;
            const std::size_t joinedLast = last;
            first = from;
            last = to;
            // Right after another line, a lead-in would set this line's mark against that one's
            // hook: the line then starts at its far notes.
            const auto& before = written[stave];
            const bool justAfterALine = !before.empty() && before.back().shift == side->SoundingShift() &&
                                        onsets[joinedFirst]->tick - before.back().end < crotchet;
            while (first > joinedFirst &&
                   (TiedFrom(*onsets[first]) || (!justAfterALine && leadsIn(*onsets[first - 1], *onsets[first]))))
                --first;
            while (last < joinedLast &&
                   (TiedOn(*onsets[last]) || leadsOut(*onsets[last], *onsets[last + 1], *onsets[to])))
                ++last;
            // A line starting where a key signature or clef changes would set its mark over the
            // sign: it starts from the stretch's first note on ledger lines before the change.
            const auto self = std::static_pointer_cast<Stave>(stave->GetSelf());
            const int opening = onsets[first]->tick;
            const KeySigInfo key = keys->GetNextKeySigInfo(opening - 1, self);
            const ClefInfo clef = keys->GetNextClef(opening - 1, self);
            if (first > joinedFirst && ((key.valid && key.tick == opening) || (clef.valid && clef.tick == opening))) {
                std::size_t earlier = joinedFirst;
                while (earlier < first && (!side->IsOnLedgerLines(*onsets[earlier]) || TiedFrom(*onsets[earlier])))
                    ++earlier;
                first = earlier;
            }
            const int start = onsets[first]->tick;
            const int end = last + 1 < onsets.size() ? std::min(onsets[last]->end, onsets[last + 1]->tick)
                                                      : onsets[last]->end;
            const std::span<Onset* const> under(onsets.data() + first, last - first + 1);
            if (end > start && AllEditable(under) && !TiedFrom(*onsets[first]) &&
                !TiedOn(*onsets[last]) && onlyLaidOut(start, end)) {
                const ModelServices services{stave->GetContext(), m_song, stave->GetNotifier(),
                                             stave->GetUndoManager()};
                WriteOctaveLine(*song, services, *stave, *side, under, start, end, written[stave], existing);
            }
            i = std::max(next, i + 1);
        }
    }
}

}  // namespace zt
