#pragma once

#include <cstdint>

// The display flags that every notation object carries, stored in the song file as one flag
// word (EncodeNoteFlags / DecodeNoteFlags) with the printable flag kept apart.
struct NoteFlags {
    std::int32_t m_sharpOrFlat = 1;  // accidental kind; 1 lets the key signature decide
    bool m_visible = true;
    bool m_printable = true;
    bool m_spareShowFlag = true;

    friend bool operator==(const NoteFlags&, const NoteFlags&) = default;
};
