// Auto Layout's unisons of one voice: a key struck twice at once in one voice (two players of a
// stave in unison, as a notation program exports them on one track) is one head to its reader.
// The two strokes become one note, struck where the earlier was, as loud as the louder and heard
// as long as the longer. A key struck twice and let go clearly apart is two lines, which the
// voices step writes; a key struck again a little later is a repeated note, left as it is. Two
// lines apart that meet on one key for a stroke are left to the voices step, which gives each
// its own head (one head with a stem each way); the strokes it leaves in one voice merge then.

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <unordered_set>
#include <vector>

#include "core/logsource.h"
#include "notes/note.h"
#include "song/musicobjectimpl.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

// A note that is one stroke alone: no tie, slur or tuplet joins it to others, and no grace.
bool IsLoneStroke(const Note& note) {
    return note.IsGraceNote() == 0 && !note.GetTieLeft() && !note.GetTieRight() && !note.GetSlurLeft() &&
           !note.GetSlurRight() && !note.GetTripletLeft() && !note.GetTripletRight() && note.GetTripletNote() == 0;
}

// The walks without the notes that left, each in its order, so that the later steps need not
// gather them from the song again.
AutoLayout::Walks WalksWithout(const AutoLayout::Walks& walks, const std::unordered_set<const Note*>& gone) {
    AutoLayout::Walks kept;
    kept.notes.reserve(walks.notes.size());
    std::vector<std::size_t> starts;
    starts.reserve(walks.walks.size() + 1);
    for (const AutoLayout::Walk walk : walks.walks) {
        starts.push_back(kept.notes.size());
        std::ranges::copy_if(walk, std::back_inserter(kept.notes),
                             [&gone](const Note* note) { return !gone.contains(note); });
    }
    starts.push_back(kept.notes.size());
    const std::span<Note* const> all(kept.notes);
    kept.walks.reserve(walks.walks.size());
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        kept.walks.push_back(all.subspan(starts[i], starts[i + 1] - starts[i]));
    return kept;
}

}  // namespace

std::vector<AutoLayout::Unison> AutoLayout::FindUnisonStrokes(Walk notes, bool beforeVoices) const {
    std::vector<Unison> unisons;
    // Struck together as a chord's notes are: within a 192nd of a crotchet. Let go together:
    // within a 64th, so that a held unison (a minim beside a crotchet) stays two lines.
    const int together = m_crotchet / 48;
    const int endsTogether = m_crotchet / 16;
    // The walk's ticks, onsets and steps read once. A key's pitch asks for the key signature and
    // the bar's signs, so it is asked only of notes struck together a step apart at most (B sharp
    // and C), and kept.
    const std::size_t count = notes.size();
    std::vector<int> ticks(count);
    std::vector<int> starts(count);
    std::vector<int> tones(count);
    for (std::size_t i = 0; i < count; ++i) {
        ticks[i] = notes[i]->GetTick();
        starts[i] = HeardStartOf(*notes[i]);
        tones[i] = notes[i]->GetTone();
    }
    std::vector<std::optional<int>> pitches(count);
    const auto pitchOf = [&](std::size_t k) {
        if (!pitches[k]) pitches[k] = notes[k]->GetPitch();
        return *pitches[k];
    };
    // Whether a note is a lone stroke, asked only of notes with a unison candidate.
    std::vector<signed char> lone(count, -1);
    const auto isLone = [&](std::size_t k) {
        if (lone[k] < 0) lone[k] = IsLoneStroke(*notes[k]) ? 1 : 0;
        return lone[k] != 0;
    };
    // How many keys the onset struck nearest before the tick of note `at` strikes, or the one
    // nearest after it, and where that onset lies.
    const auto keysBefore = [&](std::size_t at) {
        std::set<int> keys;
        std::optional<int> onset;
        for (std::size_t k = at; k-- > 0;) {
            if (starts[k] >= starts[at] - together) continue;
            if (onset && starts[k] < *onset - together) break;
            if (!onset) onset = starts[k];
            keys.insert(pitchOf(k));
        }
        return keys.size();
    };
    const auto keysAfter = [&](std::size_t at) {
        std::set<int> keys;
        std::optional<int> onset;
        for (std::size_t k = at + 1; k < count; ++k) {
            if (starts[k] <= starts[at] + together) continue;
            if (onset && starts[k] > *onset + together) break;
            if (!onset) onset = starts[k];
            keys.insert(pitchOf(k));
        }
        return std::pair{keys.size(), onset};
    };
    // Two lines apart that meet on one key for a stroke and part again (a hymn's tenor and bass
    // on one note) are two voices meeting, each in its rhythm: the strokes stay two notes,
    // which the voices step gives a voice each. Two players in unison for a passage are one.
    const auto linesMeet = [&](std::size_t i, std::size_t j) {
        if (keysBefore(i) < 2) return false;
        const auto [after, onset] = keysAfter(i);
        const int end = std::min(HeardEndOf(*notes[i]), HeardEndOf(*notes[j]));
        return after >= 2 && onset && *onset >= end - endsTogether;
    };
    std::vector<bool> gone(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (gone[i]) continue;
        Note& kept = *notes[i];
        // The walk is in written order; the play offsets move an onset by less than a quaver.
        const int reach = ticks[i] + m_crotchet / 2;
        for (std::size_t j = i + 1; j < count && ticks[j] <= reach; ++j) {
            if (gone[j] || std::abs(tones[j] - tones[i]) > 1 || std::abs(starts[j] - starts[i]) > together) continue;
            if (pitchOf(j) != pitchOf(i)) continue;
            if (!isLone(i)) break;
            if (!isLone(j)) continue;
            if (std::abs(HeardEndOf(*notes[j]) - HeardEndOf(kept)) > endsTogether) continue;
            if (beforeVoices && linesMeet(i, j)) continue;
            gone[j] = true;
            unisons.push_back({&kept, notes[j]});
        }
    }
    return unisons;
}

bool AutoLayout::MergeUnisonStrokes(bool beforeVoices) {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return false;
    // Decided walk by walk first: the notes that leave the song are notes of the walks.
    std::vector<Unison> unisons;
    ForEachEditableWalk(*song, [this, &unisons, beforeVoices](Walk notes) {
        const auto found = FindUnisonStrokes(notes, beforeVoices);
        unisons.insert(unisons.end(), found.begin(), found.end());
    });
    if (unisons.empty()) return false;
    std::unordered_set<const Note*> leaving;
    for (const auto& [kept, gone] : unisons) {
        leaving.insert(gone);
        const int start = std::min(HeardStartOf(*kept), HeardStartOf(*gone));
        const int end = std::max(HeardEndOf(*kept), HeardEndOf(*gone));
        kept->SetVelocity(std::max(kept->GetVelocity(), gone->GetVelocity()));
        kept->SetPlayStartOffset(start - kept->GetTick());
        kept->SetDurationOffset(end - start - kept->GetDuration());
        RemoveObject(*gone);
    }
    if (m_walks) m_walks = WalksWithout(*m_walks, leaving);
    DropLeavingFromSelection();
    return true;
}

}  // namespace zt
