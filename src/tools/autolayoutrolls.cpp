// Auto Layout's chords struck or let go a little apart: a pianist rolls a chord from its lowest
// note up, or lets its keys go a few ticks apart, and the file keeps every press and release as
// played. Written as heard, a rolled chord came out as a chord, a semiquaver rest and a later
// chord tied on, and a chord let go apart as its notes' different values tied to each other.
// Here such a chord is one chord of one value at its first note's place, each note heard as
// played through its offsets.

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <span>
#include <unordered_set>
#include <vector>

#include "core/isong.h"
#include "notes/note.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

// A note that a chord of the walk may take: not written already as part of something else. Its
// tied pieces, which the quantising cut at the beats, are one sound with it.
bool MayJoinChord(const Note& note, const std::unordered_set<const Note*>& fixed) {
    return !fixed.contains(&note) && !note.GetTieLeft() && note.GetTripletNote() == 0 && note.IsGraceNote() == 0;
}

// The last piece tied on from the note; itself where none is.
const Note& LastPiece(const Note& note) {
    const Note* last = &note;
    // A chain is a few pieces; the bound guards against a tie that leads back.
    for (int pieces = 0; pieces < 64; ++pieces) {
        const Note* next = TiedPieceAfter(*last);
        if (!next || next->GetTick() <= last->GetTick() || next->GetPitch() != note.GetPitch()) break;
        last = next;
    }
    return *last;
}

int ChainHeardEnd(const Note& note) {
    return HeardEndOf(LastPiece(note));
}

// Where the note and its pieces end as written, but for pieces that start after its sound ended.
int ChainWrittenEnd(const Note& note) {
    const int heardEnd = ChainHeardEnd(note);
    int end = note.GetTick() + note.GetDuration();
    for (const Note* piece = TiedPieceAfter(note); piece && piece->GetTick() > note.GetTick() && piece->GetTick() < heardEnd;
         piece = TiedPieceAfter(*piece))
        end = std::max(end, piece->GetTick() + piece->GetDuration());
    return end;
}

// Whether two notes are written as the same chain of tied values: then they already read as
// one chord's notes, whether the chain is one value or a value tied over the beat.
bool SamePieces(const Note& one, const Note& other) {
    const Note* a = &one;
    const Note* b = &other;
    for (int pieces = 0; pieces < 64; ++pieces) {
        if (a->GetTick() != b->GetTick() || a->GetDuration() != b->GetDuration()) return false;
        a = TiedPieceAfter(*a);
        b = TiedPieceAfter(*b);
        if (!a || !b) return !a && !b;
    }
    return false;
}

}  // namespace

std::vector<AutoLayout::Rolled> FindRolledChords(AutoLayout::Walk notes, const std::unordered_set<const Note*>& fixed,
                                                 int crotchet) {
    std::vector<AutoLayout::Rolled> rolled;
    const int step = crotchet / 4;     // the widest gap between two notes of a roll
    const int spread = crotchet / 2;   // and from its first note to its last
    const int release = crotchet / 8;  // the widest gap between the ends of a chord's notes
    if (release <= 0) return rolled;
    std::vector<Note*> order(notes.begin(), notes.end());
    std::ranges::stable_sort(order, {}, [](const Note* note) { return HeardStartOf(*note); });
    for (std::size_t first = 0, next = 0; first < order.size(); first = std::max(next, first + 1)) {
        next = first + 1;
        const Note& lowest = *order[first];
        if (!MayJoinChord(lowest, fixed)) continue;
        const int start = HeardStartOf(lowest);
        const int end = ChainHeardEnd(lowest);
        // Each next note a step up at most a semiquaver later, let go with the first.
        for (; next < order.size(); ++next) {
            const Note& note = *order[next];
            const Note& before = *order[next - 1];
            const int at = HeardStartOf(note);
            if (at - HeardStartOf(before) > step || at - start > spread || !MayJoinChord(note, fixed) ||
                note.GetPitch() <= before.GetPitch() || std::abs(ChainHeardEnd(note) - end) > release)
                break;
        }
        const std::span<Note* const> chord(order.data() + first, next - first);
        const int lastStart = HeardStartOf(*chord.back());
        const bool struckApart = std::ranges::any_of(chord, [&](const Note* note) { return note->GetTick() != lowest.GetTick(); });
        const bool letGoApart = std::ranges::any_of(chord, [&](const Note* note) {
            return ChainWrittenEnd(*note) != ChainWrittenEnd(lowest) || !SamePieces(*note, lowest);
        });
        // A roll is three notes at least, held long beside its spread; two notes struck apart
        // are a line's.
        if (chord.size() < 2 || (!struckApart && !letGoApart) || (struckApart && chord.size() < 3) ||
            end - start < 4 * (lastStart - start)) {
            next = first + 1;
            continue;
        }
        // Nothing else of the walk struck within the roll.
        const bool alone = std::ranges::none_of(order, [&](const Note* note) {
            const int at = HeardStartOf(*note);
            return at > start && at <= lastStart && std::ranges::find(chord, note) == chord.end();
        });
        if (!alone) {
            next = first + 1;
            continue;
        }
        // Rolled, the first note's value is the chord's: the later notes' places were guessed
        // from where they were struck. Let go apart, the longest value is.
        int writtenEnd = ChainWrittenEnd(lowest);
        if (!struckApart)
            for (const Note* note : chord) writtenEnd = std::max(writtenEnd, ChainWrittenEnd(*note));
        for (Note* note : chord) rolled.push_back({note, lowest.GetTick(), writtenEnd - lowest.GetTick()});
    }
    return rolled;
}

bool AutoLayout::WriteRolledChords() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return false;
    std::vector<Rolled> rolled;
    ForEachEditableWalk(*song, [this, &rolled](Walk notes) {
        std::ranges::move(FindRolledChords(notes, FixedNotesOf(notes), m_crotchet), std::back_inserter(rolled));
    });
    bool changed = false;
    for (const auto& [note, tick, duration] : rolled) {
        // Within its bar: the bar line's tie is the splitting's to write.
        if ((note->GetTick() == tick && note->GetDuration() == duration && !note->GetTieRight()) ||
            tick + duration > BarStartTime(BarAt(tick) + 1))
            continue;
        changed = true;
        // Heard where and as long as it was played, its pieces with it.
        const int onset = HeardStartOf(*note);
        const int heardEnd = AbsorbTiedPieces(*note);
        note->MoveToTick(tick);
        note->SetDuration(duration, m_allowDoubleDots ? 1 : 0);
        note->SetPlayStartOffset(onset - tick);
        note->SetDurationOffset(heardEnd - onset - duration);
    }
    return changed;
}

}  // namespace zt
