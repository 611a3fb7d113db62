#include "io/handsplit.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <queue>
#include <set>
#include <utility>

namespace zt::io {

namespace {

// Key numbers: D3 hangs four ledger lines under a treble stave, B4 stands four over a bass
// stave.
constexpr int kFarBelowTreble = 50;
constexpr int kFarAboveBass = 71;
constexpr int kOctave = 12;
// A tenth: what one hand spans.
constexpr int kHandReach = 16;
// Four far notes make a passage; fewer are a clef change's business, not a second stave's.
constexpr int kFarNotesForTwoStaves = 4;
// The onsets at which the hands sound apart, one in so many at least.
constexpr int kWideOnsetsShare = 5;
// E4 and A3: a bass stave's second ledger line above, a treble stave's second below.
constexpr int kBassComfortTop = 64;
constexpr int kTrebleComfortBottom = 57;
// Where the hands start: a bass line's top and a melody's foot in their staves' middles.
constexpr int kLowerHandStart = 55;
constexpr int kUpperHandStart = 64;
// In semitones of a hand's move: a hand that plays on in the group's rhythm left out of it, a
// chord's notes given to both hands, and a note given to the hand whose rhythm it breaks while
// it goes on in the other's (a left hand's broken chord in quavers climbing into the right
// hand's range under its semiquavers).
constexpr double kLeftOutCost = 5;
// More for leaving out the upper hand where the group's top note is a step from its last.
constexpr double kSteppedOnCost = 3;
constexpr double kTornChordCost = 3;
constexpr double kOtherHandsRhythmCost = 4;
// How far a line moves from one note to its next: a step or a small leap.
constexpr int kLineStep = 5;
// A line moved to the other hand where every line goes on from one onset to the next.
constexpr double kMovedLineCost = 3;

std::vector<std::size_t> ByOnset(std::span<const HandNote> notes) {
    std::vector<std::size_t> order(notes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return notes[a].tick != notes[b].tick ? notes[a].tick < notes[b].tick : notes[a].pitch < notes[b].pitch;
    });
    return order;
}

// The onsets at which the notes sounding span more than a hand reaches.
int WideOnsets(std::span<const HandNote> notes, const std::vector<std::size_t>& order, int* onsets) {
    using Ending = std::pair<int, int>;  // end, pitch
    std::priority_queue<Ending, std::vector<Ending>, std::greater<>> ending;
    std::multiset<int> sounding;
    int wide = 0;
    *onsets = 0;
    for (std::size_t i = 0; i < order.size();) {
        const int tick = notes[order[i]].tick;
        while (!ending.empty() && ending.top().first <= tick) {
            sounding.erase(sounding.find(ending.top().second));
            ending.pop();
        }
        for (; i < order.size() && notes[order[i]].tick == tick; ++i) {
            const HandNote& note = notes[order[i]];
            sounding.insert(note.pitch);
            ending.emplace(std::max(note.end, note.tick + 1), note.pitch);
        }
        ++*onsets;
        if (*sounding.rbegin() - *sounding.begin() > kHandReach) ++wide;
    }
    return wide;
}

// Where a hand played last: the top of the lower hand's notes, the foot of the upper's, and
// when the shortest of them ended and how long it lasted; for a lower hand that struck a bass
// far under the line it was playing, where that line stood; and the lowest note it struck
// within the last crotchet, where its hand lies.
struct Hand {
    int inner;
    int lastEnd = -1;
    int lastLength = -1;
    std::optional<int> line = std::nullopt;
    std::optional<int> recentLow = std::nullopt;

    // How far the hand moves to a note: to the line it left for its bass, if nearer.
    [[nodiscard]] int MoveTo(int pitch) const {
        const int move = std::abs(pitch - inner);
        return line ? std::min(move, std::abs(pitch - *line)) : move;
    }
};

// A group of notes struck together, by pitch.
struct Struck {
    std::vector<int> pitches;
    std::vector<int> ends;
    std::vector<int> lengths;
};

// Whether the group's note `at` goes on from the lower hand's line whose note ends as it is
// struck: the group's nearest note to it, within a fourth, more than a fourth under the group's
// next note and under the upper hand, and nearer the line than that hand's last note (a melody
// in the left hand's thumb over its bass, not the right hand's melody stepping down onto the
// left hand's chords, nor a chord's foot).
bool GoesOnFrom(std::optional<int> line, const std::vector<int>& pitches, std::size_t at, const Hand& upper) {
    const int pitch = pitches[at];
    if (!line || std::abs(pitch - *line) > kLineStep || pitch >= upper.inner ||
        std::abs(pitch - *line) >= upper.inner - pitch || (at + 1 < pitches.size() && pitches[at + 1] - pitch <= kLineStep))
        return false;
    return std::ranges::none_of(pitches, [&](int other) { return std::abs(other - *line) < std::abs(pitch - *line); });
}

// The cost of giving a group's lowest `split` notes to the lower hand: each hand's inner note
// far from where that hand played last, a note well outside its stave, a hand stretched
// beyond its reach, a chord (struck and released together) torn apart, a hand that plays
// on in time with the group left without a note of it, and a note that goes on in one hand's
// rhythm (struck as its last note ends, and as long) given to the other, whose rhythm it breaks.
// `carried`, where the group strikes as many notes as there were lines ending at its onset, is
// how many of those were the lower hand's: the lines go on (the voices of a hymn moving
// together), each on its stave, and a stave holds its two lines however far apart they stand,
// where a hand moved to new notes must reach them.
// A lower hand's line of single notes that goes on in its rhythm, within reach of the lowest
// note the hand struck in the last crotchet and under the upper hand, climbs above its stave
// as one hand's line (an arpeggio rising to C5 under a held melody): it is not charged for
// leaving the stave's comfort.
double SplitCost(const Struck& group, std::size_t split, const Hand& lowerHand, const Hand& upper, int start, int together,
                 std::optional<std::size_t> carried, std::optional<int> lowerLine = std::nullopt) {
    const auto& pitches = group.pitches;
    double cost = 0;
    // The lower hand's line going on from its note ending here: the hand is at that line, and a
    // bass struck under it is the stave's other voice, however far below.
    const bool lineGoesOn = split > 0 && GoesOnFrom(lowerLine, pitches, split - 1, upper);
    Hand lower = lowerHand;
    if (lineGoesOn) lower.line = lowerLine;
    const auto playsOn = [&](const Hand& hand) { return hand.lastEnd >= 0 && std::abs(hand.lastEnd - start) < together; };
    const auto goesOn = [&](const Hand& hand, std::size_t note) {
        return playsOn(hand) && std::abs(group.lengths[note] - hand.lastLength) < together;
    };
    for (std::size_t note = 0; note < pitches.size(); ++note) {
        const bool toLower = note < split;
        if (goesOn(toLower ? upper : lower, note) && !goesOn(toLower ? lower : upper, note))
            cost += kOtherHandsRhythmCost;
    }
    const double reachCost = carried == split ? 0.0 : 4.0;
    if (split > 0) {
        const int top = pitches[split - 1];
        const bool climbingLine = split == 1 && goesOn(lower, 0) && top < upper.inner && lower.recentLow &&
                                  top - *lower.recentLow <= kHandReach;
        cost += lower.MoveTo(top) + (climbingLine ? 0.0 : 2.0 * std::max(0, top - kBassComfortTop)) +
                (lineGoesOn ? 0.0 : reachCost) * std::max(0, top - pitches.front() - kHandReach);
    } else if (playsOn(lower)) {
        cost += kLeftOutCost;
    }
    if (split < pitches.size()) {
        const int bottom = pitches[split];
        cost += upper.MoveTo(bottom) + 2.0 * std::max(0, kTrebleComfortBottom - bottom) +
                reachCost * std::max(0, pitches.back() - bottom - kHandReach);
    } else if (playsOn(upper)) {
        // More where the group's top note is the upper hand's next step.
        cost += kLeftOutCost + (std::abs(pitches.back() - upper.inner) <= 2 ? kSteppedOnCost : 0.0);
    }
    if (split > 0 && split < pitches.size() && std::abs(group.ends[split - 1] - group.ends[split]) < together)
        cost += kTornChordCost;
    if (carried) {
        const auto moved = split > *carried ? split - *carried : *carried - split;
        cost += kMovedLineCost * static_cast<double>(moved);
    }
    return cost;
}

double MeanPitch(std::span<const HandNote> notes) {
    double sum = 0;
    for (const HandNote& note : notes) sum += note.pitch;
    return sum / static_cast<double>(notes.size());
}

// Whether a note of `others` (by onset) sounds at or below `note` while it sounds.
bool SoundsBelow(const HandNote& note, std::span<const HandNote> others, int longest) {
    auto at = std::lower_bound(others.begin(), others.end(), note.end,
                               [](const HandNote& other, int tick) { return other.tick < tick; });
    while (at != others.begin()) {
        --at;
        if (at->tick + longest <= note.tick) return false;
        if (at->end > note.tick && at->pitch <= note.pitch) return true;
    }
    return false;
}

// A hand cannot strike a key again while it holds it. Where a note is held while its key is
// struck again and let go within it, and the split gave the held note and every such press to
// one hand (a left hand's arpeggio striking C4 while the right hand holds it under its
// melody), the held note is the other hand's, as long as that hand strikes notes with it,
// nearer to it than the notes its own hand strikes with it, and reaches it from each of them.
void GiveHeldKeysToTheOtherHand(std::span<const HandNote> notes, const std::vector<std::size_t>& order, int together,
                                std::vector<bool>& lower) {
    std::vector<std::size_t> moving;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const HandNote& held = notes[order[k]];
        const bool hand = lower[order[k]];
        bool struckAgain = false;
        bool sameHand = true;
        bool reached = false;
        for (std::size_t j = k + 1; j < order.size() && notes[order[j]].tick < held.end; ++j) {
            const HandNote& other = notes[order[j]];
            if (other.pitch == held.pitch && other.tick - held.tick >= together && other.end <= held.end) {
                struckAgain = true;
                sameHand = sameHand && lower[order[j]] == hand;
            }
        }
        if (!struckAgain || !sameHand) continue;
        const auto from = std::lower_bound(order.begin(), order.end(), held.tick - together + 1,
                                           [&](std::size_t at, int tick) { return notes[at].tick < tick; });
        // The nearest notes each hand strikes with it.
        int own = std::numeric_limits<int>::max();
        int other = std::numeric_limits<int>::max();
        for (auto j = from; j != order.end() && notes[*j].tick - held.tick < together; ++j) {
            if (*j == order[k]) continue;
            const int distance = std::abs(notes[*j].pitch - held.pitch);
            if (lower[*j] == hand) {
                own = std::min(own, distance);
            } else {
                other = std::min(other, distance);
                reached = distance <= kHandReach;
                if (!reached) break;
            }
        }
        if (reached && other < own && own != std::numeric_limits<int>::max()) moving.push_back(order[k]);
    }
    for (const std::size_t at : moving) lower[at] = !lower[at];
}

}  // namespace

bool PlaysLowerHand(std::span<const HandNote> hand, std::span<const HandNote> other, bool samePart) {
    if (hand.empty() || other.empty() || MeanPitch(other) >= MeanPitch(hand)) return false;
    if (samePart) return true;
    std::vector<HandNote> byOnset(other.begin(), other.end());
    std::stable_sort(byOnset.begin(), byOnset.end(), [](const HandNote& a, const HandNote& b) { return a.tick < b.tick; });
    int longest = 1;
    for (const HandNote& note : byOnset) longest = std::max(longest, note.end - note.tick);
    int farLow = 0;
    int covered = 0;
    for (const HandNote& note : hand) {
        if (note.pitch > kFarBelowTreble) continue;
        ++farLow;
        if (SoundsBelow(note, byOnset, longest)) ++covered;
    }
    return farLow > 0 && 2 * covered >= farLow;
}

bool NeedsTwoStaves(std::span<const HandNote> notes) {
    const auto farLow = std::count_if(notes.begin(), notes.end(), [](const HandNote& n) { return n.pitch <= kFarBelowTreble; });
    const auto farHigh = std::count_if(notes.begin(), notes.end(), [](const HandNote& n) { return n.pitch >= kFarAboveBass; });
    if (std::min(farLow, farHigh) < kFarNotesForTwoStaves) return false;
    int onsets = 0;
    const int wide = WideOnsets(notes, ByOnset(notes), &onsets);
    return wide * kWideOnsetsShare >= onsets;
}

std::vector<int> PairPressesHeldOver(std::span<const HandNote> notes, int crotchet) {
    std::vector<int> ends(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) ends[i] = notes[i].end;
    const int shortest = std::max(1, crotchet / 8);
    std::map<int, std::vector<std::size_t>> byKey;
    for (const std::size_t at : ByOnset(notes)) byKey[notes[at].pitch].push_back(at);
    for (const auto& [key, presses] : byKey) {
        for (std::size_t first = 0, next = 0; first < presses.size(); first = next) {
            int reach = notes[presses[first]].end;
            for (next = first + 1; next < presses.size() && notes[presses[next]].tick < reach; ++next)
                reach = std::max(reach, notes[presses[next]].end);
            if (next - first < 2) continue;
            // The cluster's note-offs, the last for the held press, the others in order for the
            // later presses.
            std::vector<int> offs;
            for (std::size_t k = first; k < next; ++k) offs.push_back(notes[presses[k]].end);
            std::ranges::sort(offs);
            bool nested = notes[presses[first]].tick < notes[presses[first + 1]].tick;
            for (std::size_t k = first + 1; k < next && nested; ++k) {
                const int start = notes[presses[k]].tick;
                const int end = offs[k - first - 1];
                const int following = k + 1 < next ? notes[presses[k + 1]].tick : reach;
                nested = end - start >= shortest && end <= following;
            }
            if (!nested) continue;
            ends[presses[first]] = reach;
            for (std::size_t k = first + 1; k < next; ++k) ends[presses[k]] = offs[k - first - 1];
        }
    }
    return ends;
}

std::vector<bool> SplitBetweenHands(std::span<const HandNote> notes, int crotchet) {
    std::vector<bool> lower(notes.size(), false);
    const auto order = ByOnset(notes);
    // Notes a hand strikes together, as played, start within a 64th of each other: a triplet's
    // last quaver and a semiquaver of the other hand lie a third of a 32nd apart.
    const int together = std::max(1, crotchet / 16);
    Hand lowerHand{kLowerHandStart};
    Hand upperHand{kUpperHandStart};
    std::vector<std::size_t> group;
    Struck struck;
    // The notes given a hand that may still end at a later group's onset.
    struct Given {
        int end;
        int pitch;
        bool lower;
        int tick;
        // A note of the lower hand's line over its bass: held while the hand struck under it,
        // or going on from such a note struck with a bass.
        bool line = false;
    };
    std::vector<Given> given;
    // The lower hand's onsets and notes struck within the last crotchet.
    std::vector<std::pair<int, int>> lowerStruck;
    for (std::size_t i = 0; i < order.size();) {
        group.clear();
        const int first = notes[order[i]].tick;
        for (; i < order.size() && notes[order[i]].tick - first < together; ++i) group.push_back(order[i]);
        std::erase_if(given, [&](const Given& note) { return note.end <= first - together; });
        std::erase_if(lowerStruck, [&](const std::pair<int, int>& note) { return note.first <= first - crotchet; });
        lowerHand.recentLow = std::nullopt;
        for (const auto& note : lowerStruck) lowerHand.recentLow = std::min(lowerHand.recentLow.value_or(note.second), note.second);
        std::size_t endingLower = 0;
        std::size_t endingUpper = 0;
        for (const Given& note : given) {
            if (std::abs(note.end - first) < together) ++(note.lower ? endingLower : endingUpper);
        }
        // The top of the lower hand's line notes ending here.
        std::optional<int> heldLine;
        for (const Given& note : given) {
            const bool heldOver = std::ranges::any_of(lowerStruck, [&](const std::pair<int, int>& struckUnder) {
                return struckUnder.first - note.tick >= together && note.end - struckUnder.first >= together &&
                       struckUnder.second < note.pitch;
            });
            if (note.lower && std::abs(note.end - first) < together && (note.line || heldOver))
                heldLine = std::max(heldLine.value_or(note.pitch), note.pitch);
        }
        std::optional<std::size_t> carried;
        const std::size_t ending = endingLower + endingUpper;
        if (endingLower > 0 && endingUpper > 0 && group.size() == ending)
            carried = endingLower;
        std::stable_sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) { return notes[a].pitch < notes[b].pitch; });
        struck.pitches.clear();
        struck.ends.clear();
        struck.lengths.clear();
        for (const std::size_t at : group) {
            struck.pitches.push_back(notes[at].pitch);
            struck.ends.push_back(notes[at].end);
            struck.lengths.push_back(notes[at].end - notes[at].tick);
        }
        // One key struck twice at once and let go together, both given to the lower hand, is
        // struck by both hands (a melody's note on the top key of the chord under it): one hand
        // cannot strike a key twice. A key held longer in one press is a line's note held over
        // its chord's, which the voices write; a key doubled in the upper hand is a melody
        // doubled in its chords, one head on its stave.
        std::optional<std::size_t> unison;
        for (std::size_t k = 1; k < group.size(); ++k) {
            if (struck.pitches[k] == struck.pitches[k - 1] && std::abs(struck.ends[k] - struck.ends[k - 1]) < together)
                unison = unison ? std::optional<std::size_t>{} : k;
        }
        std::size_t best = 0;
        double bestCost = SplitCost(struck, 0, lowerHand, upperHand, first, together, carried, heldLine);
        for (std::size_t split = 1; split <= group.size(); ++split) {
            const double cost = SplitCost(struck, split, lowerHand, upperHand, first, together, carried, heldLine);
            if (cost < bestCost) {
                bestCost = cost;
                best = split;
            }
        }
        if (unison && best > *unison) best = *unison;
        // With the lower hand silent, a bass struck more than an octave under the notes above it
        // is the lower hand's, come back after a rest or a leap (two lines a tenth apart in one
        // rhythm, a line climbing back from a low bass), not a voice of the upper hand's.
        if (best == 0 && struck.pitches.size() >= 2 && struck.pitches[0] <= kBassComfortTop &&
            struck.pitches[1] - struck.pitches[0] > kOctave &&
            std::none_of(given.begin(), given.end(), [&](const Given& note) { return note.lower && note.end - first >= together; }))
            best = 1;
        // With the upper hand free (nothing of it sounding on), the notes of a group given wholly
        // to the lower hand that lie beyond its reach from the group's bass are the upper hand's:
        // a melody's first note struck with the bass after both hands rested.
        if (best == group.size() && best >= 2 && struck.pitches.back() - struck.pitches.front() > kHandReach &&
            !GoesOnFrom(heldLine, struck.pitches, struck.pitches.size() - 1, upperHand) &&
            std::none_of(given.begin(), given.end(),
                         [&](const Given& note) { return !note.lower && note.end - first >= together; }))
            best = static_cast<std::size_t>(std::count_if(struck.pitches.begin(), struck.pitches.end(), [&](int pitch) {
                return pitch - struck.pitches.front() <= kHandReach;
            }));
        for (std::size_t k = 0; k < best; ++k) {
            lower[group[k]] = true;
            lowerStruck.emplace_back(first, struck.pitches[k]);
        }
        const bool lineGoesOn = best > 0 && GoesOnFrom(heldLine, struck.pitches, best - 1, upperHand);
        for (std::size_t k = 0; k < group.size(); ++k)
            given.push_back({struck.ends[k], struck.pitches[k], k < best, first, lineGoesOn && best >= 2 && k + 1 == best});
        // A hand's rhythm goes on from its shortest note.
        const auto handAfter = [&](int inner, std::size_t from, std::size_t to) {
            const auto first = std::min_element(struck.ends.begin() + static_cast<std::ptrdiff_t>(from),
                                                struck.ends.begin() + static_cast<std::ptrdiff_t>(to));
            return Hand{inner, *first, struck.lengths[static_cast<std::size_t>(first - struck.ends.begin())]};
        };
        const int lowerLine = lowerHand.inner;
        const bool lowerStarts = lowerHand.lastEnd < 0;
        if (best > 0) lowerHand = handAfter(struck.pitches[best - 1], 0, best);
        // A bass struck an octave or more under the lower hand's line as that line's note ends
        // (a held bass at the bar line under a broken chord that goes on), or as the hand's
        // first note (a bass under the chords it strikes next), leaves the line where the hand
        // goes on playing.
        if (best > 0 && (endingLower > 0 || lowerStarts) && lowerLine - lowerHand.inner >= kOctave)
            lowerHand.line = lowerLine;
        // A chord struck more than an octave over the lower hand's bass held from before (a
        // mazurka's or a waltz's bass under its chords) leaves the hand at home at both: its
        // next bass is no leap from the chord.
        for (const Given& note : given) {
            if (best > 1 && note.lower && note.tick < first && note.end - first >= together &&
                lowerHand.inner - note.pitch > kOctave)
                lowerHand.line = std::min(lowerHand.line.value_or(note.pitch), note.pitch);
        }
        if (best < group.size()) upperHand = handAfter(struck.pitches[best], best, group.size());
        // A bass struck alone under a tenor held on leaves the tenor the lower hand's inner line.
        if (best == group.size()) {
            for (const Given& note : given) {
                if (note.lower && note.end - first >= together) lowerHand.inner = std::max(lowerHand.inner, note.pitch);
            }
        }
    }
    GiveHeldKeysToTheOtherHand(notes, order, together, lower);
    return lower;
}

}  // namespace zt::io
