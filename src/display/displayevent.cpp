/*
 * Draws an event by casting the shown object to EventImpl and passing it GetLabel's text; an
 * object of another class draws nothing.
 */
#include "display/displayevent.h"

#include "notes/eventimpl.h"

std::string zt::DisplayEvent::GetLabel() const {
    const auto event = std::dynamic_pointer_cast<EventImpl>(GetMusicObject());
    return event ? event->GetLabel() : std::string();
}

void zt::DisplayEvent::DrawShape(owl::TDC& dc, const owl::TPoint& position, int) {
    if (const auto event = std::dynamic_pointer_cast<EventImpl>(GetMusicObject())) {
        event->DrawMarker(dc, position.x, position.y, GetLabel());
    }
}
