#include "notes/sysex.h"

#include "core/enumnames.h"

std::shared_ptr<zt::IUndoable> SysEx::CreateUndoCopy() const { return std::make_shared<SysEx>(*this); }

void SysEx::Dump(std::ostream& out) const {
    out << std::dec;
    WriteIntWidth6(out, GetTick());
    out << "\t" << "sysex\t";
    for (const auto byte : m_data) out << static_cast<char>(byte);
    out << "\n";
}

std::shared_ptr<EventImpl> SysEx::CloneEvent(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                      int tick) const {
    const auto song = LockEventSong("sysex", 113);
    if (!song) return nullptr;
    return CreateSysEx(m_context, m_song, m_notifier, m_undoManager, track, stave, tick, m_channel, m_status, m_data);
}

std::shared_ptr<SysEx> CreateSysEx(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                              zt::IUndoManager* undoManager, const std::shared_ptr<Track>& track,
                              const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                              const EventImpl::Data& data) {
    return std::make_shared<SysEx>(context, song, notifier, undoManager, track, stave, tick,
                                 static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(status), data,
                                 SysEx::ObjectType);
}

std::shared_ptr<SysEx> CreatePaletteSysEx(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                     zt::INotifier* notifier, zt::IUndoManager* undoManager) {
    return std::make_shared<SysEx>(context, song, notifier, undoManager, SysEx::ObjectType, SysEx::PaletteStatus);
}
