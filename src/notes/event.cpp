#include "notes/event.h"

std::shared_ptr<zt::IUndoable> Event::CreateUndoCopy() const { return std::make_shared<Event>(*this); }

void Event::Dump(std::ostream& out) const { DumpChannelMessage(out, "controlchg"); }

std::shared_ptr<EventImpl> Event::CloneEvent(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                      int tick) const {
    const auto song = LockEventSong("event", 116);
    if (!song) return nullptr;
    return CreateEvent(Services(), track, stave, tick, m_channel, m_status, m_data);
}

std::shared_ptr<Event> CreateEvent(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                   const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                                   const EventImpl::Data& data) {
    return std::make_shared<Event>(services, track, stave, tick, static_cast<std::uint8_t>(channel),
                                   static_cast<std::uint8_t>(status), data, Event::ObjectType);
}

std::shared_ptr<Event> CreatePaletteEvent(const zt::ModelServices& services) {
    return std::make_shared<Event>(services, Event::ObjectType, Event::PaletteStatus);
}
