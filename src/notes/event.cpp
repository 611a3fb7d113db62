/*
 * Thin makers for control changes, one for an event at a tick and one for the palette's prototype;
 * both leave the construction to the class.
 */
#include "notes/event.h"

std::shared_ptr<Event> CreateEvent(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                   const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                                   const EventImpl::Data& data) {
    return Event::Create(services, track, stave, tick, channel, status, data);
}

std::shared_ptr<Event> CreatePaletteEvent(const zt::ModelServices& services) {
    return Event::CreatePalette(services);
}
