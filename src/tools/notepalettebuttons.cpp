#include "tools/notepalettebuttons.h"

#include "tools/palette.h"

void PaletteButtonRecord::MakeButton(owl::TWindow* palette) {
    const owl::TPoint at = Palette::CellPlace(column, row);
    button = std::make_unique<zt::QRBBitButton>(palette, id, at.x, at.y, Palette::kCellWidth, Palette::kCellHeight, up,
                                                down, alternate);
}

void PaletteButtonRecord::SetState(int state) const {
    if (button->state == state) return;
    button->state = state;
    button->Invalidate(false);
}
