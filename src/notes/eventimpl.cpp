/*
 * Holds what MIDI events share: their data bytes, the place and visibility of their marker, and
 * their editing, dragging, undo and text dump. An event is built on the note base with its note
 * fields left empty. Its place on the page is worked out from its tick through the page view, and
 * CreateDisplayObjects makes a marker from it when the display settings allow. Edits change the
 * fields first and fire the changed action afterwards. MoveTo opens the undo operation of a move,
 * while DropAt applies the new place.
 */
#include "notes/eventimpl.h"

#include <cstdio>
#include <ostream>

#include <boost/log/trivial.hpp>

#include "core/actiontype.h"
#include "core/displaysettings.h"
#include "core/enumnames.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "core/notetonerange.h"
#include "notes/inoteeditor.h"
#include "song/displayobject.h"
#include "song/track.h"

namespace {

// Compared with the object type to tell control changes, which can be shown by controller number,
// from the other events.
constexpr int kControlChangeType = 6;
constexpr int kEventChangedAction = static_cast<int>(zt::ActionType::Changed);
// Markers of every event show from this "Display.MidiEvents" value on.
constexpr int kShowAllEvents = 128;

// The lowest pitch of the last load into the event's own context: a load into another
// context meanwhile changes nothing here.
int PlacedEventTone(const zt::IContext* context) {
    // Without a context there is no last load to ask, so the value from before a load stands in.
    return context ? context->GetCurrentLowestPitch() : zt::kLowestPitchBeforeLoad;
}

}  // namespace

std::string FormatMidiByte(bool hex, std::uint8_t byte) {
    // The longest results, "0xFF" and "255", fit with their terminator.
    char text[8];
    std::snprintf(text, sizeof text, hex ? "0x%02X" : "%d", static_cast<int>(byte));
    return text;
}

EventImpl::EventImpl(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                     const std::weak_ptr<Stave>& stave, int tick, std::uint8_t channel, std::uint8_t status, Data data,
                     int objectType)
    : BaseNoteImpl(services, track, stave, tick, PlacedEventTone(services.context.get()), objectType, NoteFlags{},
                   false, 0, 0, 0, 0, 0, Links{}, false, channel, status),
      m_data(std::move(data)) {}

// The palette's prototype belongs to no track or stave and has -1 for its tick and tone;
// Incorporate clones it onto a real track and tick.
EventImpl::EventImpl(const zt::ModelServices& services, int objectType, std::uint8_t status)
    : BaseNoteImpl(services, {}, {}, -1, -1, objectType, NoteFlags{}, false, 0, 0, 0, 0, 0, Links{}, false,
                   kTrackChannel, status) {}

// The caller passes its own source name and line so that the log points there. The result is null
// when the song is gone, and callers must test it.
std::shared_ptr<ISong> EventImpl::LockEventSong(const char* source, int line) const {
    auto song = m_services->song.lock();
    if (!song) BOOST_LOG_TRIVIAL(error) << zt::LogAt(source, line) << " attempting to lock song";
    return song;
}

void EventImpl::Activate(int, int, int) {
    auto* editor = m_services->context ? m_services->context->GetNoteEditor() : nullptr;
    if (editor) editor->EditEvent(std::static_pointer_cast<EventImpl>(GetSelf()));
}

void EventImpl::MoveTo(const owl::TPoint&, int) {
    if (const auto song = LockEventSong("eventimpl", 175)) song->StartNewOperation("Move MIDI EventImpl");
}

void EventImpl::DropAt(const owl::TPoint&, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick, int,
                       int) {
    // Nothing moves while playback is busy. The song is then locked just to make sure it still
    // exists.
    if (m_services->context && m_services->context->IsPlayBusy()) return;
    if (!LockEventSong("eventimpl", 190)) return;
    SetTick(tick);
    // The tone only orders the event among others at its tick.
    if (auto* view = PageView(); view && stave) {
        // The tone keeps its old value when no line holds the tick.
        if (const auto line = view->FindLine(tick))
            SetTone(static_cast<std::int16_t>(line->YToDisplayPitch(stave, to.y, tick)));
    }
    SetStave(stave);
    // Fired last, when tick, tone and stave are all in place.
    FireAction(kEventChangedAction);
}

// The box is drawn at the tick under the drag, not at the event's own, and at the height GetY
// would give on that line.
void EventImpl::DrawDragImage(owl::TDC& dc, const owl::TPoint&, int tick, int, const std::shared_ptr<Stave>&, bool) {
    auto* view = PageView();
    const auto line = view ? view->FindLine(tick) : nullptr;
    if (!line) return;
    const int x = line->TickToX(tick, zt::kInterpolatedMark);
    const int y = line->GetTop() + (m_services->context ? m_services->context->GetWidth() : 0);
    const auto box = GetBoundingRect().OffsetBy(x, y);
    view->DrawXorRect(dc, {box.left, box.top}, {box.right, box.bottom});
}

void EventImpl::Incorporate(int, const std::shared_ptr<Stave>&, const std::shared_ptr<Track>& track, int tick, int) {
    if (m_services->context && m_services->context->IsPlayBusy()) return;
    const auto song = LockEventSong("eventimpl", 209);
    if (!song) return;
    // The clone is made before the undo check below; if that check returns, the clone is dropped
    // without having joined the song.
    auto clone = CloneEvent(track, nullptr, tick);
    if (!clone) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("eventimpl", 221) << " attempting to clone event object";
        return;
    }
    // An undo or redo in progress must not gain an operation of its own.
    if (m_services->undoManager && m_services->undoManager->IsBusy()) return;
    // The operation is opened before the clone is added, so that the addition belongs to it.
    song->StartNewOperation("Add MIDI EventImpl");
    clone->AddToSongList(0);
}

owl::TRect EventImpl::GetBoundingRect() const {
    // The marker keeps its size on screen at every zoom.
    auto* view = PageView();
    const auto L = [view](int pixels) { return view ? view->DeviceToLogicalLength(pixels) : pixels; };
    // Offsets from the event's point: with no view, the box runs from -10 to 10 across and from
    // -20 to 10 down.
    return {L(-10), L(-20), L(-10) + L(20), L(-20) + L(30)};
}

void EventImpl::RestoreUndoData(const zt::IUndoable& snapshot) {
    if (const auto* that = dynamic_cast<const EventImpl*>(&snapshot)) RestoreRefiled(*that);
    // The number is set even when the snapshot is of another class and nothing was restored: with
    // the manager at 8, it becomes 7.
    if (m_services->undoManager) m_undoOperation = m_services->undoManager->GetOperationNumber() - 1;
}

void EventImpl::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* that = dynamic_cast<const EventImpl*>(&snapshot)) {
        m_data = that->m_data;
        // The snapshot was taken before the channel changed, so undo gives it back too.
        RestoreChannel(*that);
    }
    // The base class restores its own part after the data and channel, whatever the snapshot's
    // class.
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

int EventImpl::GetX() const {
    auto* view = PageView();
    const auto line = view ? view->FindLine(GetTick()) : nullptr;
    // -1 means that no line holds the tick; CreateDisplayObjects then makes no marker.
    return line ? line->TickToX(GetTick(), zt::kInterpolatedMark) : -1;
}

int EventImpl::GetY() const {
    auto* view = PageView();
    const auto line = view ? view->FindLine(GetTick()) : nullptr;
    // The height depends on the line alone, so neither the stave nor the tone moves the marker.
    return line ? line->GetTop() + (m_services->context ? m_services->context->GetWidth() : 0) : -1;
}

zt::DisplayObjectList EventImpl::CreateDisplayObjects() {
    const auto* settings = m_services->context ? m_services->context->GetDisplaySettings() : nullptr;
    if (!settings || m_services->context->GetDrawTarget() != zt::kScreenTarget) return {};
    const int shown = settings->MidiEvents;
    const bool isControlChange = GetObjectType() == kControlChangeType;
    // With the setting at 7, a control change shows if its first data byte is 7, and other events
    // stay hidden. From 128 on all of them show, and a negative setting hides them all.
    const bool visible = isControlChange
                             ? shown >= kShowAllEvents || (shown >= 0 && !m_data.empty() && shown == m_data.front())
                             : shown >= kShowAllEvents;
    if (!visible) return {};
    const int x = GetX();
    if (x < 0) return {};
    const int y = GetY();
    auto* view = PageView();
    const auto line = view ? view->FindLine(GetTick()) : nullptr;
    return {CreateDisplayObject({x, y}, GetBoundingRect().OffsetBy(x, y), GetSelf(), GetMarkerKind(), line, -1)};
}

void EventImpl::SetData(const Data& data) {
    // Setting equal data fires no action.
    if (!IsEditAllowed() || data == m_data) return;
    m_data = data;
    FireAction(kEventChangedAction);
}

void EventImpl::DumpChannelMessage(std::ostream& out, const std::string& keyword) const {
    out << std::dec;
    WriteIntWidth6(out, GetTick());
    // Held as an int so that it prints as a number, not as a character. It stays at kTrackChannel
    // if the track is gone.
    int channel = m_channel;
    if (m_channel == kTrackChannel) {
        if (const auto track = GetTrack()) channel = track->GetChannel();
    }
    out << "\t" << keyword << "\t"
        << "chan\t" << channel;
    for (const auto byte : m_data) out << static_cast<char>(byte);
    out << "\n";
}
