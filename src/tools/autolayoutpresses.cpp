// Auto Layout's keys struck again inside a held chord: a line moving over a chord the same hand
// holds strikes the chord's keys again while they are held. A file's note-offs do not say which
// press of a key each of them ends, and the import ends the earlier press first: the held chord
// then ends at the line's first release and the line's notes stretch to the chord's end, a
// tangle no voice can take, written as chains of tied semiquavers. Paired the other way, the
// press struck last let go first, each of the line's notes ends where it was let go and the
// chord is held to where its other keys end: a held chord under a line, as a pianist plays it.
// A melody doubled on one channel by the repeated chords under it strikes its key again with
// each chord: there each note-off of the key ends every press of it sounding, and the chords are
// written as struck, the melody's note one of their keys.

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "notes/note.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

struct KeyPress {
    Note* note;
    int start;  // heard
    int end;    // heard, as the import paired it
};

// Each press of a cluster (presses of one key that overlap) paired with the note-off of the
// last one struck and still down: ends before starts at one tick, so that a key let go as it is
// struck again ends the earlier press. Answers the heard end of each press, in the cluster's order.
std::vector<int> LastStruckFirstLetGo(const std::vector<KeyPress>& cluster) {
    std::vector<std::pair<int, int>> events;  // time, press (-1 for a note-off)
    for (std::size_t k = 0; k < cluster.size(); ++k) {
        events.emplace_back(cluster[k].start, static_cast<int>(k));
        events.emplace_back(cluster[k].end, -1);
    }
    std::ranges::sort(events);
    std::vector<int> ends(cluster.size(), -1);
    std::vector<int> down;
    for (const auto& [time, press] : events) {
        if (press >= 0) {
            down.push_back(press);
        } else if (!down.empty()) {
            ends[static_cast<std::size_t>(down.back())] = time;
            down.pop_back();
        }
    }
    return ends;
}

// The presses heard while another press on their step, or on a step beside it, is down: only
// those can share a key with another press. A note's key asks the signs written earlier in its
// bar, which a dense score makes dear to ask of every note.
std::vector<KeyPress> PressesBesideOthers(std::vector<KeyPress> presses) {
    std::ranges::sort(presses, {}, &KeyPress::start);
    std::vector<bool> beside(presses.size(), false);
    std::vector<std::size_t> down;
    for (std::size_t k = 0; k < presses.size(); ++k) {
        std::erase_if(down, [&](std::size_t d) { return presses[d].end <= presses[k].start; });
        for (const std::size_t d : down) {
            if (std::abs(presses[d].note->GetTone() - presses[k].note->GetTone()) > 1) continue;
            beside[d] = true;
            beside[k] = true;
        }
        down.push_back(k);
    }
    std::vector<KeyPress> kept;
    for (std::size_t k = 0; k < presses.size(); ++k)
        if (beside[k]) kept.push_back(presses[k]);
    return kept;
}

// Each run of presses, sorted by start, that overlap one another (each struck before the run so
// far has ended), handed to `visit` in order.
template <typename Press, typename Visit>
void ForEachOverlappingRun(std::span<Press> presses, Visit visit) {
    for (std::size_t first = 0, next = 0; first < presses.size(); first = next) {
        int reach = presses[first].end;
        for (next = first + 1; next < presses.size() && presses[next].start < reach; ++next)
            reach = std::max(reach, presses[next].end);
        visit(presses.subspan(first, next - first));
    }
}

// The presses of each key that overlap as heard, clusters of two or more.
std::vector<std::vector<KeyPress>> OverlappingPresses(AutoLayout::Walk notes,
                                                      const std::unordered_set<const Note*>& fixed) {
    std::vector<KeyPress> presses;
    for (Note* note : notes) {
        if (fixed.contains(note) || note->GetTieLeft() || note->GetTieRight() || note->GetTripletNote() != 0) continue;
        presses.push_back({note, note->GetTick() + note->GetPlayStartOffset(), HeardEndOf(*note)});
    }
    std::map<int, std::vector<KeyPress>> byKey;
    for (const KeyPress& press : PressesBesideOthers(std::move(presses))) byKey[press.note->GetPitch()].push_back(press);
    std::vector<std::vector<KeyPress>> clusters;
    for (auto& [key, presses] : byKey) {
        std::ranges::sort(presses, {}, &KeyPress::start);
        ForEachOverlappingRun(std::span<const KeyPress>(presses), [&](std::span<const KeyPress> run) {
            if (run.size() >= 2) clusters.emplace_back(run.begin(), run.end());
        });
    }
    return clusters;
}

int WrittenEndOfPiece(const Note& note) {
    return note.GetTick() + note.GetDuration();
}

// The written end of a heard end: the nearest semiquaver, a demisemiquaver where the note stands
// between semiquavers, and never before one such step after its start.
int WrittenEndAt(const Note& note, int heardEnd, int crotchet) {
    const int step = note.GetTick() % (crotchet / 4) == 0 ? crotchet / 4 : crotchet / 8;
    const int end = (heardEnd - note.GetPlayStartOffset() + step / 2) / step * step;
    return std::max(end, note.GetTick() + step);
}

}  // namespace

std::vector<AutoLayout::Repaired> FindPressesNestedInHeldChords(AutoLayout::Walk notes,
                                                                const std::unordered_set<const Note*>& fixed,
                                                                int crotchet) {
    std::vector<AutoLayout::Repaired> repaired;
    const int shortest = crotchet / 8;
    const int semiquaver = crotchet / 4;
    if (shortest <= 0) return repaired;
    const auto clusters = OverlappingPresses(notes, fixed);
    // Every cluster's pairing proposed first: the keys of one chord are judged together.
    std::unordered_map<const Note*, int> proposed;
    std::vector<std::vector<int>> pairings;
    for (const auto& cluster : clusters) {
        pairings.push_back(LastStruckFirstLetGo(cluster));
        for (std::size_t k = 0; k < cluster.size(); ++k) proposed[cluster[k].note] = pairings.back()[k];
    }
    const auto endOf = [&proposed](const Note& note) {
        const auto found = proposed.find(&note);
        return found != proposed.end() ? found->second : HeardEndOf(note);
    };
    for (std::size_t c = 0; c < clusters.size(); ++c) {
        const auto& cluster = clusters[c];
        const auto& ends = pairings[c];
        bool changed = false;
        bool fits = true;
        for (std::size_t k = 0; k < cluster.size() && fits; ++k) {
            const KeyPress& press = cluster[k];
            fits = ends[k] - press.start >= shortest;
            changed = changed || ends[k] != press.end;
            // A press held over a later one is held with a chord struck with it: another key of
            // the walk, struck at its written place, ends within a semiquaver of it.
            const bool holds = std::ranges::any_of(cluster, [&](const KeyPress& other) {
                return other.start > press.start && other.start < ends[k];
            });
            if (!fits || !holds) continue;
            fits = std::ranges::any_of(notes, [&](const Note* mate) {
                return mate->GetTick() == press.note->GetTick() && mate->GetPitch() != press.note->GetPitch() &&
                       std::abs(endOf(*mate) - ends[k]) <= semiquaver;
            });
        }
        if (!fits || !changed) continue;
        // The written lengths follow: each of the line's notes within the held one, in order.
        std::vector<AutoLayout::Repaired> run;
        for (std::size_t k = 0; k < cluster.size(); ++k) {
            Note& note = *cluster[k].note;
            run.push_back({&note, WrittenEndAt(note, ends[k], crotchet) - note.GetTick(), ends[k]});
        }
        for (std::size_t k = 0; k < cluster.size() && fits; ++k) {
            const int end = cluster[k].note->GetTick() + run[k].duration;
            for (std::size_t j = 0; j < cluster.size() && fits; ++j) {
                const Note& other = *cluster[j].note;
                // A later press starts after this one's written end, or within it and ends in it.
                if (j == k || other.GetTick() < cluster[k].note->GetTick()) continue;
                const int otherEnd = other.GetTick() + run[j].duration;
                fits = other.GetTick() >= end || (other.GetTick() > cluster[k].note->GetTick() && otherEnd <= end);
            }
        }
        if (fits) repaired.insert(repaired.end(), run.begin(), run.end());
    }
    return repaired;
}

AutoLayout::StruckInChords FindKeysStruckAgainInChords(AutoLayout::Walk notes,
                                                       const std::unordered_set<const Note*>& fixed, int crotchet) {
    AutoLayout::StruckInChords found;
    const int shortest = crotchet / 8;
    const int semiquaver = crotchet / 4;
    if (shortest <= 0) return found;
    // A press: a note struck, with the pieces tied on from it (the quantising cuts a note at a
    // bar line or at the middle of a bar), heard from its start to its last piece's end.
    struct Press {
        std::vector<Note*> pieces;
        int tick;  // written
        int start;
        int end;
    };
    std::map<int, std::vector<Press>> byKey;
    std::map<int, std::vector<const Note*>> struckAt;
    std::unordered_map<const Note*, int> heardEnds;
    for (Note* note : notes) {
        if (fixed.contains(note) || note->IsGraceNote() || note->GetTripletNote() != 0) continue;
        if (note->GetTieLeft()) continue;
        struckAt[note->GetTick()].push_back(note);
        Press press{{note}, note->GetTick(), note->GetTick() + note->GetPlayStartOffset(), 0};
        // A chain is a few pieces; the bound guards against a tie that leads back.
        for (Note* next = TiedPieceAfter(*note); next && press.pieces.size() < 64; next = TiedPieceAfter(*next)) {
            if (next->GetTick() <= press.pieces.back()->GetTick() || fixed.contains(next)) break;
            press.pieces.push_back(next);
        }
        press.end = HeardEndOf(*press.pieces.back());
        heardEnds.emplace(note, press.end);
        if (press.pieces.back()->GetTieRight()) continue;
        byKey[note->GetPitch()].push_back(std::move(press));
    }
    for (auto& [key, presses] : byKey) {
        std::ranges::stable_sort(presses, {}, &Press::start);
        ForEachOverlappingRun(std::span<const Press>(presses), [&](std::span<const Press> cluster) {
            // Struck again and again: a press held over one later press of its key is a held note
            // with a line passing through it, the voices' to write. Presses written at one place
            // were struck together, however a player spread them.
            std::set<int> places;
            for (const Press& press : cluster) places.insert(press.tick);
            if (places.size() < 3) return;
            const int firstTick = *places.begin();
            std::vector<int> offs;
            for (const Press& press : cluster) offs.push_back(press.end);
            std::ranges::sort(offs);
            std::vector<Note*> struckFirst;
            for (const Press& press : cluster) {
                if (press.tick == firstTick) struckFirst.push_back(press.pieces.front());
            }
            AutoLayout::StruckInChords run;
            bool changed = false;
            for (const Press& press : cluster) {
                Note& head = *press.pieces.front();
                // The key's next press, and its first note-off after this press.
                const auto later =
                    std::ranges::find_if(cluster, [&press](const Press& other) { return other.tick > press.tick; });
                const int struckAgain = later != cluster.end() ? later->start : std::numeric_limits<int>::max();
                // A note-off within a demisemiquaver of the press is an earlier press's, let go
                // as a player spread the presses of one place.
                const auto off = std::ranges::lower_bound(offs, press.start + shortest);
                const int end = std::min(struckAgain, off != offs.end() ? *off : struckAgain);
                if (end == std::numeric_limits<int>::max() || end - press.start < shortest) break;
                // The other keys struck with it, one chord let go where the press now ends.
                std::vector<const Note*> mates;
                for (const Note* other : struckAt[head.GetTick()]) {
                    if (other->GetPitch() != head.GetPitch()) mates.push_back(other);
                }
                const int chordEnd = mates.empty() ? 0 : WrittenEndOfPiece(*mates.front());
                const bool inChord = !mates.empty() && std::ranges::all_of(mates, [&](const Note* mate) {
                    return !mate->GetTieRight() && WrittenEndOfPiece(*mate) == chordEnd &&
                           std::abs(HeardEndOf(*mate) - end) <= semiquaver;
                });
                // A melody's note struck alone before the chords take up its key ends where they
                // strike it; a note held with others struck with it is a held chord's.
                const bool leads = press.tick == firstTick && struckFirst.size() == 1 &&
                                   std::ranges::none_of(mates, [&](const Note* mate) {
                                       return std::abs(heardEnds.at(mate) - press.end) <= semiquaver;
                                   });
                if (!inChord && !leads) break;
                int writtenEnd = inChord ? chordEnd : later->pieces.front()->GetTick();
                if (!inChord && end != struckAgain)
                    writtenEnd = std::min(writtenEnd, WrittenEndAt(head, end, crotchet));
                if (writtenEnd <= head.GetTick() ||
                    (later != cluster.end() && writtenEnd > later->pieces.front()->GetTick()))
                    break;
                // The piece the new end falls in is the press's last.
                const auto last = std::ranges::find_if(
                    press.pieces, [writtenEnd](const Note* piece) { return WrittenEndOfPiece(*piece) >= writtenEnd; });
                if (last == press.pieces.end() || (*last)->GetTick() >= writtenEnd) break;
                changed = changed || last + 1 != press.pieces.end() || WrittenEndOfPiece(**last) != writtenEnd ||
                          end != press.end;
                run.rewritten.push_back({*last, writtenEnd - (*last)->GetTick(), end});
                if (last + 1 != press.pieces.end()) run.cut.push_back(*last);
            }
            if (run.rewritten.size() != cluster.size() || !changed) return;
            found.rewritten.insert(found.rewritten.end(), run.rewritten.begin(), run.rewritten.end());
            found.cut.insert(found.cut.end(), run.cut.begin(), run.cut.end());
            for (std::size_t k = 1; k < struckFirst.size(); ++k)
                found.doubled.emplace_back(struckFirst.front(), struckFirst[k]);
        });
    }
    return found;
}

}  // namespace zt
