#pragma once
// The display object of a note's piece: head, accidental, stem, tail, dot, articulation or
// ledger lines, drawn by the note.

#include "song/displayobject.h"

namespace zt {

class DisplayNote : public DisplayObject {
public:
    using DisplayObject::DisplayObject;

    void Draw(owl::TDC& dc) override { DrawShapeInTrackColour(dc); }
    void DrawShape(owl::TDC& dc, const owl::TPoint& position, int reserved) override;
};

}  // namespace zt
