#pragma once
// A pitch-wheel change: its two data bytes in MIDI order.

#include <memory>
#include <ostream>
#include <string>

#include "core/modelservices.h"

#include "notes/eventimpl.h"

class PitchWheel : public EventOf<PitchWheel> {
public:
    static constexpr int kKind = zt::kPitchWheelKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kPitchWheelKind);
    static constexpr std::uint8_t kPaletteStatus = 0xE0;
    static constexpr const char* kDumpKeyword = "pitchwheel";
    static constexpr const char* kSourceName = "pitchwheel";
    static constexpr int kCloneLockLine = 107;

    using EventOf::EventOf;

    int GetMarkerKind() const override { return 133; }
    std::string GetMarkerGlyph() const override { return ";"; }
    std::string GetLabel() const override { return "PW"; }
};

// Made for the song loader, MIDI import and recording; not added to the song.
std::shared_ptr<PitchWheel> CreatePitchWheel(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                             const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                                             const EventImpl::Data& data);
// The events palette's prototype.
std::shared_ptr<PitchWheel> CreatePalettePitchWheel(const zt::ModelServices& services);
