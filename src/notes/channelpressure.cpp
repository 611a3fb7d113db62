#include "notes/channelpressure.h"

std::shared_ptr<zt::IUndoable> ChannelPressure::CreateUndoCopy() const { return std::make_shared<ChannelPressure>(*this); }

void ChannelPressure::Dump(std::ostream& out) const { DumpChannelMessage(out, "chanpress"); }

std::shared_ptr<EventImpl> ChannelPressure::CloneEvent(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                      int tick) const {
    const auto song = LockEventSong("channelpressure", 97);
    if (!song) return nullptr;
    return CreateChannelPressure(m_context, m_song, m_notifier, m_undoManager, track, stave, tick, m_channel, m_status, m_data);
}

std::shared_ptr<ChannelPressure> CreateChannelPressure(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                              zt::IUndoManager* undoManager, const std::shared_ptr<Track>& track,
                              const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                              const EventImpl::Data& data) {
    return std::make_shared<ChannelPressure>(context, song, notifier, undoManager, track, stave, tick,
                                 static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(status), data,
                                 ChannelPressure::ObjectType);
}

std::shared_ptr<ChannelPressure> CreatePaletteChannelPressure(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                     zt::INotifier* notifier, zt::IUndoManager* undoManager) {
    return std::make_shared<ChannelPressure>(context, song, notifier, undoManager, ChannelPressure::ObjectType, ChannelPressure::PaletteStatus);
}
