#include "display/displaynote.h"

#include "song/musicobjectimpl.h"

void zt::DisplayNote::DrawShape(owl::TDC& dc, const owl::TPoint& position, int) {
    if (const auto note = GetMusicObject()) note->Draw(dc, position.x, position.y, *this);
}

