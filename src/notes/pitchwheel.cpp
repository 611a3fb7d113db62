#include "notes/pitchwheel.h"

std::shared_ptr<zt::IUndoable> PitchWheel::CreateUndoCopy() const { return std::make_shared<PitchWheel>(*this); }

void PitchWheel::Dump(std::ostream& out) const { DumpChannelMessage(out, "pitchwheel"); }

std::shared_ptr<EventImpl> PitchWheel::CloneEvent(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                      int tick) const {
    const auto song = LockEventSong("pitchwheel", 107);
    if (!song) return nullptr;
    return CreatePitchWheel(Services(), track, stave, tick, m_channel, m_status, m_data);
}

std::shared_ptr<PitchWheel> CreatePitchWheel(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                             const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                                             const EventImpl::Data& data) {
    return std::make_shared<PitchWheel>(services, track, stave, tick, static_cast<std::uint8_t>(channel),
                                        static_cast<std::uint8_t>(status), data, PitchWheel::ObjectType);
}

std::shared_ptr<PitchWheel> CreatePalettePitchWheel(const zt::ModelServices& services) {
    return std::make_shared<PitchWheel>(services, PitchWheel::ObjectType, PitchWheel::PaletteStatus);
}
