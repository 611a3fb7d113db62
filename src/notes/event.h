#pragma once
// A control change: its data are the controller number and the value.

#include <memory>
#include <ostream>
#include <string>

#include "core/modelservices.h"

#include "notes/eventimpl.h"

class Event : public EventImpl {
public:
    static constexpr int Kind = 278;
    static constexpr int ObjectType = 6;
    static constexpr std::uint8_t PaletteStatus = 0xB0;

    using EventImpl::EventImpl;

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "Event"; }
    void Dump(std::ostream& out) const override;
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override;
    std::shared_ptr<EventImpl> CloneEvent(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                          int tick) const override;
    int GetMarkerKind() const override { return 70; }
    std::string GetMarkerGlyph() const override { return ":"; }
};

// Made for the song loader, MIDI import and recording; not added to the song.
std::shared_ptr<Event> CreateEvent(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                   const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                                   const EventImpl::Data& data);
// The events palette's prototype.
std::shared_ptr<Event> CreatePaletteEvent(const zt::ModelServices& services);
