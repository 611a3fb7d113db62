#pragma once
// The display flags every notation object carries, as the song file stores them.

#include <cstdint>

struct NoteFlags {
    // Accidental kind: 1 none, 2 flat, 3 sharp, 4 natural, 5 double flat, 6 double sharp
    // (the song file's flag word also carries 7 and 8).
    std::int32_t m_sharpOrFlat = 1;
    bool m_visible = true;
    bool m_printable = true;
    bool m_spareShowFlag = true;

    bool operator==(const NoteFlags&) const = default;
};
