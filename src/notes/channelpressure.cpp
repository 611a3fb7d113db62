/*
 * Free functions that pass their arguments on unchanged to the class's own makers, so callers get
 * a channel pressure event from one call.
 */
#include "notes/channelpressure.h"

std::shared_ptr<ChannelPressure> CreateChannelPressure(const zt::ModelServices& services,
                                                       const std::shared_ptr<Track>& track,
                                                       const std::shared_ptr<Stave>& stave, int tick, int channel,
                                                       int status, const EventImpl::Data& data) {
    return ChannelPressure::Create(services, track, stave, tick, channel, status, data);
}

// The prototype takes no track, stave, tick or data bytes.
std::shared_ptr<ChannelPressure> CreatePaletteChannelPressure(const zt::ModelServices& services) {
    return ChannelPressure::CreatePalette(services);
}
