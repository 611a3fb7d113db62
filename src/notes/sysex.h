#pragma once
// A system-exclusive message: its data are the bytes that follow the status byte.

#include <memory>
#include <ostream>
#include <string>

#include "core/modelservices.h"

#include "notes/eventimpl.h"

class SysEx : public EventImpl {
public:
    static constexpr int Kind = 333;
    static constexpr int ObjectType = 21;
    static constexpr std::uint8_t PaletteStatus = 0xF0;

    using EventImpl::EventImpl;

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "SysEx"; }
    void Dump(std::ostream& out) const override;
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override;
    std::shared_ptr<EventImpl> CloneEvent(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                          int tick) const override;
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
