#pragma once
// A channel pressure message: its one data byte is the pressure.

#include <memory>
#include <ostream>
#include <string>

#include "core/modelservices.h"

#include "notes/eventimpl.h"

class ChannelPressure : public EventOf<ChannelPressure> {
public:
    static constexpr int kKind = zt::kChannelPressureKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kChannelPressureKind);
    static constexpr std::uint8_t kPaletteStatus = 0xD0;
    static constexpr const char* kDumpKeyword = "chanpress";
    static constexpr const char* kSourceName = "channelpressure";
    static constexpr int kCloneLockLine = 97;

    using EventOf::EventOf;

    int GetMarkerKind() const override { return 132; }
    std::string GetMarkerGlyph() const override { return "<"; }
    std::string GetLabel() const override { return "CP"; }
};

// Made for the song loader, MIDI import and recording; not added to the song.
std::shared_ptr<ChannelPressure> CreateChannelPressure(const zt::ModelServices& services,
                                                       const std::shared_ptr<Track>& track,
                                                       const std::shared_ptr<Stave>& stave, int tick, int channel,
                                                       int status, const EventImpl::Data& data);
// The events palette's prototype.
std::shared_ptr<ChannelPressure> CreatePaletteChannelPressure(const zt::ModelServices& services);
