#pragma once
// The notes of a song as a reader checks a bar: each note's start and length and whether a tie
// leaves it, in list order. Two equal lists mean the same notes written the same way.

#include <memory>
#include <ostream>
#include <vector>

#include "core/isong.h"
#include "notes/note.h"
#include "song/notelist.h"

namespace zt::test {

struct Written {
    int tick;
    int duration;
    bool tiedOn;
    friend bool operator==(const Written&, const Written&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Written& w) {
        return out << '{' << w.tick << ", " << w.duration << (w.tiedOn ? ", tied" : "") << '}';
    }
};

inline std::vector<Written> WrittenNotes(ISong& song) {
    std::vector<Written> notes;
    for (const auto& [key, object] : *song.GetNoteList())
        if (const auto note = std::dynamic_pointer_cast<Note>(object))
            notes.push_back({note->GetTick(), note->GetDuration(), note->GetTieRight() != nullptr});
    return notes;
}

}  // namespace zt::test
