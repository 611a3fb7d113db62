/*
 * Builds pitch-wheel events by handing the arguments unchanged to the class's factories: one takes
 * a track, stave, tick and data, the palette one only the services.
 */
#include "notes/pitchwheel.h"

std::shared_ptr<PitchWheel> CreatePitchWheel(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                             const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                                             const EventImpl::Data& data) {
    return PitchWheel::Create(services, track, stave, tick, channel, status, data);
}

std::shared_ptr<PitchWheel> CreatePalettePitchWheel(const zt::ModelServices& services) {
    return PitchWheel::CreatePalette(services);
}
