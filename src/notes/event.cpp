#include "notes/event.h"

std::shared_ptr<zt::IUndoable> Event::CreateUndoCopy() const { return std::make_shared<Event>(*this); }

void Event::Dump(std::ostream& out) const { DumpChannelMessage(out, "controlchg"); }

std::shared_ptr<EventImpl> Event::CloneEvent(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                      int tick) const {
    const auto song = LockEventSong("event", 116);
    if (!song) return nullptr;
    return CreateEvent(m_context, m_song, m_notifier, m_undoManager, track, stave, tick, m_channel, m_status, m_data);
}

std::shared_ptr<Event> CreateEvent(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                              zt::IUndoManager* undoManager, const std::shared_ptr<Track>& track,
                              const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                              const EventImpl::Data& data) {
    return std::make_shared<Event>(context, song, notifier, undoManager, track, stave, tick,
                                 static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(status), data,
                                 Event::ObjectType);
}

std::shared_ptr<Event> CreatePaletteEvent(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                     zt::INotifier* notifier, zt::IUndoManager* undoManager) {
    return std::make_shared<Event>(context, song, notifier, undoManager, Event::ObjectType, Event::PaletteStatus);
}
