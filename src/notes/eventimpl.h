#pragma once
// The shared implementation of the MIDI messages a track holds besides notes: system
// exclusive, control change, channel pressure and pitch wheel. An event is a base note with a
// status byte, a channel and the message's data bytes; on the page it is a small marker at the
// top of its line, shown as "Display.MidiEvents" asks.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/modelservices.h"

#include "notes/basenoteimpl.h"
#include "song/objectkinds.h"

class EventImpl : public BaseNoteImpl {
public:
    using Data = std::vector<std::uint8_t>;

    // The same for the four kinds of event.
    static constexpr int kDisplayKind = zt::DisplayKindOf(zt::kEventKind);

    // An event placed in a song at a tick.
    EventImpl(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
              int tick, std::uint8_t channel, std::uint8_t status, Data data, int objectType);
    // The events palette's prototype: nowhere, on the track's channel, without data.
    EventImpl(const zt::ModelServices& services, int objectType, std::uint8_t status);
    EventImpl(const EventImpl& other) = default;

    // A new event of the same class with this one's channel, status and data; empty when the
    // song is gone.
    virtual std::shared_ptr<EventImpl> CloneEvent(const std::shared_ptr<Track>& track,
                                                  const std::shared_ptr<Stave>& stave, int tick) const = 0;
    virtual int GetMarkerKind() const = 0;
    virtual std::string GetMarkerGlyph() const = 0;
    // The text above the marker: the first data byte in decimal (empty without data).
    virtual std::string GetLabel() const;
    // The marker with its label at the event's point, on the output being drawn.
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    void DrawMarker(owl::TDC& dc, int x, int y, const std::string& label);

    // Opens the event's edit dialog.
    void Activate(int x, int y, int partKind) override;
    void EditPart(int x, int y, int partKind) override { Activate(x, y, partKind); }
    // The press that starts a drag opens its undo operation.
    void MoveTo(const owl::TPoint& point, int partKind) override;
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    void DrawHandles(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                     bool erase) override {
        DrawDragImage(dc, point, tick, tone, stave, erase);
    }
    // A copy of the prototype at the tick on the track, added as "Add MIDI EventImpl".
    void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override;
    // The marker box: 20 by 30 screen pixels around the event's point.
    owl::TRect GetBoundingRect() const override;
    int GetDisplayObjectType() const override { return kDisplayKind; }
    bool IsMidiNoteOrEvent() const override { return true; }

    // zt::IUndoable
    // Re-files the event when the snapshot's track differs; the next edit takes a new snapshot.
    void RestoreUndoData(const zt::IUndoable& snapshot) override;
    // The data bytes and the channel, then the shared fields.
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    // The x of the tick on its line; -1 off the page. The y is the line's top plus one stave
    // spacing.
    int GetX() const override;
    int GetY() const override;
    // At most one marker, on screen only: control changes of the controller named by
    // "Display.MidiEvents" (0..127), every event above 127, none below 0.
    zt::DisplayObjectList CreateDisplayObjects() override;

    const Data& GetData() const { return m_data; }
    // Takes no snapshot: the edit dialogs' launchers take it before they change anything.
    void SetData(const Data& data);

protected:
    // "<tick, 6 wide>\t<keyword>\tchan\t<channel>" and the data bytes as raw characters.
    void DumpChannelMessage(std::ostream& out, const std::string& keyword) const;
    std::shared_ptr<ISong> LockEventSong(const char* source, int line) const;

    Data m_data;
};

// One byte as "0x%02X" when hex is asked for, else in decimal.
[[nodiscard]] std::string FormatMidiByte(bool hex, std::uint8_t byte);

// What the four event classes share beyond EventImpl: their kind, undo copies and clones of
// their own class, the dump line of a channel message, and the factory behind their free
// functions. The class names its Kind, ObjectType, PaletteStatus, DumpKeyword, and the
// SourceName and CloneLockLine of the record a clone without a song writes.
template <typename Derived>
class EventOf : public EventImpl {
public:
    using EventImpl::EventImpl;

    int GetKind() const override { return Derived::kKind; }
    std::string GetClassName() const override { return zt::ClassNameOf<Derived::kKind>(); }
    void Dump(std::ostream& out) const override { DumpChannelMessage(out, Derived::kDumpKeyword); }
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
    std::shared_ptr<EventImpl> CloneEvent(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                          int tick) const override {
        if (!LockEventSong(Derived::kSourceName, Derived::kCloneLockLine)) return nullptr;
        return Create(Services(), track, stave, tick, m_channel, m_status, m_data);
    }

    // Placed at the tick, in no list.
    static std::shared_ptr<Derived> Create(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                           const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                                           const Data& data) {
        return std::make_shared<Derived>(services, track, stave, tick, static_cast<std::uint8_t>(channel),
                                         static_cast<std::uint8_t>(status), data, Derived::ObjectType);
    }
    // The events palette's prototype.
    static std::shared_ptr<Derived> CreatePalette(const zt::ModelServices& services) {
        return std::make_shared<Derived>(services, Derived::ObjectType, Derived::kPaletteStatus);
    }
};
