#pragma once
// The display object of a MIDI event: a marker glyph under a short label, the same size on
// the screen at every zoom. The subclasses differ only in the label, which their events give.

#include <string>

#include "song/displayobject.h"

namespace zt {

class DisplayEvent : public DisplayObject {
public:
    using DisplayObject::DisplayObject;

    void Draw(owl::TDC& dc) override { DrawShapeInTrackColour(dc); }
    void DrawShape(owl::TDC& dc, const owl::TPoint& position, int reserved) override;
    // The event's label: a control change's controller number, "CP", "PW" or "SX".
    [[nodiscard]] virtual std::string GetLabel() const;
};

class DisplayChannelPressure : public DisplayEvent {
public:
    using DisplayEvent::DisplayEvent;
};

class DisplayPitchWheel : public DisplayEvent {
public:
    using DisplayEvent::DisplayEvent;
};

class DisplaySysEx : public DisplayEvent {
public:
    using DisplayEvent::DisplayEvent;
};

}  // namespace zt
