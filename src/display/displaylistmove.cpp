// Dragging the selection over the page and dropping it: the outline feedback while the mouse
// moves and the move itself as one undoable operation.
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/reservedflagscope.h"
#include "core/resmessagebox.h"
#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "display/displaylist.h"
#include "platform/gdi/drawbatch.h"
#include "platform/kit/waitcursor.h"
#include "platform/kit/windefs.h"
#include "platform/wintypes.h"
#include "song/displayobjecttype.h"
#include "song/musicobjectimpl.h"
#include "song/objectkinds.h"
#include "song/pitchutils.h"
#include "song/stave.h"

// Named, not anonymous: the unity build puts this file beside displaylist.cpp.
namespace selection_move {

const char* kAttachmentQuestion =
    "Some notes have attachments. Do you wish to remove the notes from the attachments so that they can be changed "
    "to different tracks and staves ?";

struct Point {
    const owl::TPoint& point;
};

std::ostream& operator<<(std::ostream& out, Point p) {
    return out << "{" << p.point.x << ", " << p.point.y << "}";
}

// What the grabbed object says about the drag: whether it has a time, a pitch or neither, and
// how far the pointer has carried it.
struct DragOffsets {
    bool timed = false;
    bool pitched = false;
    int time = 0;
    int pitch = 0;
    int dx = 0;
    int dy = 0;

    [[nodiscard]] bool TextOnly() const { return !timed && !pitched; }
    // The tests the drag and the move share; the text rule differs in which kind it reads.
    [[nodiscard]] bool Carries(const MusicObjectImpl& object, int textKind) const {
        return (timed && object.GetTick() >= 0) || (pitched && object.GetTone() >= 0) ||
               (TextOnly() && textKind == zt::DisplayObjectType::Text);
    }
    [[nodiscard]] int NewTick(const MusicObjectImpl& object) const {
        const int tick = object.GetTick() + time;
        return tick > 0 ? tick : 0;
    }
    // Passed on as the unsigned stave step it is.
    [[nodiscard]] std::int16_t NewTone(const MusicObjectImpl& object) const {
        const int tone = object.GetTone() + pitch;
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(tone > 0 ? tone : 0));
    }
};

DragOffsets OffsetsFrom(const MusicObjectImpl& reference, const owl::TPoint& press, const owl::TPoint& current,
                        const std::shared_ptr<Stave>& stave, int tick, int pitch) {
    DragOffsets offsets;
    const int referenceTick = reference.GetTick();
    const int referenceTone = reference.GetTone();
    offsets.timed = referenceTick >= 0;
    offsets.pitched = referenceTone >= 0;
    offsets.time = tick - referenceTick;
    offsets.pitch = pitch - PitchToDisplayPitch(stave, PlacementModeOf(reference.IsAnnotation()), referenceTone);
    offsets.dx = current.x - press.x;
    offsets.dy = current.y - press.y;
    return offsets;
}

bool IsWholeEntry(const zt::IDisplayable& entry) {
    return zt::ToDisplayObjectType(entry.GetKind()) < zt::kFirstPartKind;
}

std::shared_ptr<MusicObjectImpl> AsObject(const zt::ISelectList::Entry& entry) {
    return std::dynamic_pointer_cast<MusicObjectImpl>(entry);
}

// The stave of the first note of the selection, in selection order.
std::shared_ptr<Stave> FirstNoteStave(const zt::ISelectList& selection) {
    for (const auto& entry : selection) {
        const auto object = AsObject(entry);
        if (!object || object->GetKind() != zt::kNoteKind) continue;
        if (auto stave = object->GetStave()) return stave;
    }
    return nullptr;
}

bool AnyNoteAttached(const zt::ISelectList& selection) {
    for (const auto& entry : selection) {
        const auto object = AsObject(entry);
        if (object && object->GetKind() == zt::kNoteKind && !object->ReleaseAttachments(false)) return true;
    }
    return false;
}

}  // namespace selection_move

using namespace selection_move;

void DisplayList::DragSelectedObjects(owl::TDC& dc, const owl::TPoint& press, const owl::TPoint& current,
                                      const std::shared_ptr<Stave>& stave, int tick, std::int16_t pitch,
                                      const Entry& grabbed) {
    BOOST_LOG_TRIVIAL(info) << "DragSelectedObjects"
                            << " start " << Point{press} << " finish " << Point{current};
    const auto reference = grabbed ? grabbed->GetMusicObject() : nullptr;
    if (!reference) return;
    const DragOffsets offsets = OffsetsFrom(*reference, press, current, stave, tick, pitch);
    // A whole page may be selected: one painter for all the outlines.
    const owl::TDrawBatch batch(dc);
    for (const auto& entry : m_objects) {
        const auto object = entry->GetMusicObject();
        if (!object || !object->IsSelected() || !IsWholeEntry(*entry)) continue;
        if (!offsets.Carries(*object, entry->GetKind())) continue;
        const auto at = entry->GetPosition();
        entry->DrawOutline(dc, {at.x + offsets.dx, at.y + offsets.dy}, offsets.NewTick(*object),
                           offsets.NewTone(*object), stave, entry->GetKind());
    }
}

void DisplayList::MoveSelectedObjects(const owl::TPoint& press, const owl::TPoint& release,
                                      const std::shared_ptr<Stave>& stave, int tick, std::int16_t pitch,
                                      const Entry& grabbed) {
    BOOST_LOG_TRIVIAL(info) << "MoveSelectedObjects"
                            << " start " << Point{press} << " finish " << Point{release};
    const auto reference = grabbed ? grabbed->GetMusicObject() : nullptr;
    const auto song = m_context ? m_context->GetSong() : nullptr;
    auto* selection = song ? song->GetSelectList() : nullptr;
    if (!reference || !selection) return;

    // Moving joined notes to another stave takes them out of their ties, slurs, tuplets and
    // beams: the user agrees first.
    const auto firstStave = FirstNoteStave(*selection);
    if (firstStave && firstStave != stave && AnyNoteAttached(*selection) &&
        ResMessageBoxText(m_context->GetMainWindowHandle(), kAttachmentQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }

    const owl::TWaitCursor wait;
    const zt::ReservedFlagScope reserved(*m_context);
    song->StartNewOperation(
        LoadResString(selection->size() <= 1 ? zt::ids::kEditNoteString : zt::ids::kMoveSelectedObjectsString));

    DragOffsets offsets = OffsetsFrom(*reference, press, release, stave, tick, pitch);
    if (!offsets.timed) offsets.time = 0;
    if (!offsets.pitched) offsets.pitch = 0;

    // Copies made before anything moves: the drops change the list through the song's notices.
    std::vector<Entry> copies;
    for (const auto& entry : m_objects) {
        const auto object = entry->GetMusicObject();
        if (!object || !object->IsSelected() || !IsWholeEntry(*entry)) continue;
        if (zt::IsConnectorObjectType(object->GetObjectType())) continue;
        if (!offsets.Carries(*object, grabbed->GetKind())) continue;
        copies.push_back(CreateDisplayObject(entry->GetPosition(), entry->GetRect(), object, entry->GetKind(),
                                             entry->GetLineRuler(), -1));
    }
    for (const auto& copy : copies) {
        const auto object = copy->GetMusicObject();
        const auto at = copy->GetPosition();
        object->DropAt(at, {at.x + offsets.dx, at.y + offsets.dy}, stave, offsets.NewTick(*object),
                       offsets.NewTone(*object), copy->GetKind());
    }
    song->FixSelectionAttachments();
    if (offsets.time != 0) song->TieOverBarLinesWith();
}
