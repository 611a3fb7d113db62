#pragma once
// The display object of a note's piece: head, accidental, stem, tail, dot, articulation or
// ledger lines, drawn by the note; while a note is dragged, the whole note at the pointer.

#include "song/displayobject.h"

namespace zt {

class DisplayNote : public ObjectDrawnDisplayObject {
public:
    using ObjectDrawnDisplayObject::ObjectDrawnDisplayObject;

    // The dragged note as it would land at the tick and display pitch: head, stem and tail,
    // dots, accidental (double signs twice) and articulation.
    void DrawPart(owl::TDC& dc, const owl::TPoint& point, int tick, std::int16_t displayPitch,
                  const std::shared_ptr<Stave>& stave, int kind) override;
};

}  // namespace zt
