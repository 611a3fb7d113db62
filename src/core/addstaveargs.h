#pragma once
// The Edit Stave dialog's record. The context keeps the record last confirmed; the Edit
// Stave command starts from a copy of it and the Add Stave commands make new staves from it.

#include <cstdint>
#include <string>

namespace zt::data {

// The spaces above and below a new stave, in stave spacings, until the user confirms others.
inline constexpr std::int32_t kNewStaveSpace = 4;

struct AddStaveArgs {
    std::string title;
    std::int32_t clefType = 0;  // stave type 0..4
    bool visible = true;
    bool printable = true;
    bool hideClef = false;
    bool hideBarLines = false;
    bool join = false;            // join to the previous stave
    bool brace = false;           // brace to the previous stave
    std::int32_t braceStyle = 0;  // 0 brace, 1 bracket
    bool selected = false;
    std::int32_t selectNotes = 2;  // 1 select, 0 deselect, 2 leave
    std::int32_t spaceAbove = 0;
    std::int32_t spaceBelow = 0;
    std::int32_t notesCount = 0;  // shown, not edited
};

}  // namespace zt::data
