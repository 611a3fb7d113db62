#pragma once
// What the note and rest palettes share: a picture button placed in a grid cell, whose state
// follows the tool properties and is redrawn only when it changes.

#include <cstdint>
#include <memory>
#include <vector>

#include "display/qrbbitbutton.h"

namespace owl {
class TWindow;
}

struct PaletteButtonRecord {
    int id = 0;
    int column = 0;
    double row = 0;  // half rows are allowed
    std::uint16_t up = 0;
    std::uint16_t down = 0;
    std::uint16_t alternate = 0;  // 0: none
    std::unique_ptr<zt::QRBBitButton> button;

    // Makes the button in its cell of the palette's grid.
    void MakeButton(owl::TWindow* palette);
    void SetState(int state) const;
};

// The first record with this id, or null.
template <class Record>
const Record* FindButtonRecord(const std::vector<Record>& records, int id) {
    for (const Record& record : records)
        if (record.id == id) return &record;
    return nullptr;
}

template <class Record>
void ReleaseButtons(const std::vector<Record>& records) {
    for (const Record& record : records) record.SetState(zt::QRBBitButton::kUp);
}
