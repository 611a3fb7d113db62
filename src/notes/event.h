#pragma once
// A control change: its data are the controller number and the value.

#include <memory>
#include <ostream>
#include <string>

#include "core/modelservices.h"

#include "notes/eventimpl.h"

class Event : public EventOf<Event> {
public:
    static constexpr int kKind = zt::kEventKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kEventKind);
    static constexpr std::uint8_t kPaletteStatus = 0xB0;
    static constexpr const char* kDumpKeyword = "controlchg";
    static constexpr const char* kSourceName = "event";
    static constexpr int kCloneLockLine = 116;

    using EventOf::EventOf;

    int GetMarkerKind() const override { return 70; }
    std::string GetMarkerGlyph() const override { return ":"; }
};

// Made for the song loader, MIDI import and recording; not added to the song.
std::shared_ptr<Event> CreateEvent(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                   const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                                   const EventImpl::Data& data);
// The events palette's prototype.
std::shared_ptr<Event> CreatePaletteEvent(const zt::ModelServices& services);
