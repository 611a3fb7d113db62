#pragma once
// A system-exclusive message: its data are the bytes that follow the status byte.

#include <memory>
#include <ostream>
#include <string>

#include "core/modelservices.h"

#include "notes/eventimpl.h"

class SysEx : public EventOf<SysEx> {
public:
    static constexpr int kKind = zt::kSysExKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kSysExKind);
    static constexpr std::uint8_t kPaletteStatus = 0xF0;
    static constexpr const char* kDumpKeyword = "sysex";
    static constexpr const char* kSourceName = "sysex";
    static constexpr int kCloneLockLine = 113;

    using EventOf::EventOf;

    // The tick, "sysex" and the data bytes as raw characters, without a channel.
    void Dump(std::ostream& out) const override;
    int GetMarkerKind() const override { return 134; }
    std::string GetMarkerGlyph() const override { return "="; }
    std::string GetLabel() const override { return "SX"; }
};

// Made for the song loader, MIDI import and recording; not added to the song.
std::shared_ptr<SysEx> CreateSysEx(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                   const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                                   const EventImpl::Data& data);
// The events palette's prototype.
std::shared_ptr<SysEx> CreatePaletteSysEx(const zt::ModelServices& services);

// The bytes that go out after the status byte 0xF0. A message typed or loaded whole carries its
// own 0xF0 in front; sent as it stands it would start twice and no device would take it.
EventImpl::Data SysExBody(const EventImpl::Data& data);
