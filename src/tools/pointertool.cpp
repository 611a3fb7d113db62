/*
 * Turns mouse events into one gesture at a time: a click, an object drag, a rubber band or a
 * double click. The button press stores the start point and looks up the object there;
 * OnPressObject then sets m_objectPressed, which decides whether later moves and the release treat
 * the gesture as an object drag or a band. m_dragging tells that feedback is on the screen and has
 * to be erased. OnLButtonUpAt ends the gesture and clears these flags, while derived tools replace
 * the virtual press, feedback, release and band steps without touching that frame.
 */
#include "tools/pointertool.h"

#include <cstdlib>
#include <utility>

#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/icontext.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/musictooltype.h"
#include "core/resmessagebox.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "platform/gdi/dc.h"
#include "platform/kit/cursor.h"
#include "platform/kit/menu.h"
#include "platform/kit/windefs.h"
#include "platform/shell/clipboard.h"
#include "song/displayobject.h"
#include "song/musicobjectimpl.h"
#include "song/pitchutils.h"
#include "song/stave.h"
#include "song/stavelist.h"

namespace {

// Items of the context menu that need a selection (S) or our data on the clipboard (P).
enum class Needs { Nothing, Selection, Clipboard };

struct MenuItem {
    int command;  // 0: a separator
    const char* text;
    Needs needs;
};

constexpr MenuItem kContextMenu[] = {
    {zt::cmd::kEditCut, "Cut", Needs::Selection},
    {zt::cmd::kEditCopy, "Copy", Needs::Selection},
    {zt::cmd::kEditPaste, "Paste", Needs::Clipboard},
    {zt::cmd::kPasteSpecial, "Paste Special", Needs::Clipboard},
    {zt::cmd::kEditClear, "Clear", Needs::Selection},
    {0, "", Needs::Nothing},
    {zt::cmd::kSelectAll, "Select All", Needs::Nothing},
    {zt::cmd::kSelect, "Select...", Needs::Nothing},
    {zt::cmd::kDeselectAll, "Deselect All", Needs::Selection},
    {0, "", Needs::Nothing},
    {zt::cmd::kEditSelectedNotes, "Edit Selected", Needs::Selection},
    {0, "", Needs::Nothing},
    {zt::cmd::kBeamTool, "Beam", Needs::Selection},
    {zt::cmd::kTieTool, "Tie", Needs::Selection},
    {zt::cmd::kSlurTool, "Slur", Needs::Selection},
    {zt::cmd::kTupletTool, "Tuplet", Needs::Selection},
    {0, "", Needs::Nothing},
    {zt::cmd::kQuantise, "Quantise", Needs::Selection},
    {zt::cmd::kTranspose, "Transpose", Needs::Selection},
    {zt::cmd::kShift, "Shift", Needs::Selection},
    {zt::cmd::kCompressExpand, "Compress/Expand", Needs::Selection},
    {zt::cmd::kAutoLayout, "Auto Layout", Needs::Selection},
    {0, "", Needs::Nothing},
    {zt::cmd::kPlaySelection, "Play Selected", Needs::Selection},
};

}  // namespace

PointerTool::PointerTool(zt::IContext* context, zt::INotifier* notifier) : MusicToolBase(context, notifier) {}

int PointerTool::GetType() const {
    return kPointerToolType;
}

void PointerTool::LoadCursor() {
    LoadCursorById(owl::IDC_ARROW);
}

bool PointerTool::IsSelectingTool(owl::TDC&, int, int, unsigned) {
    return true;
}

void PointerTool::SetDragObject(std::shared_ptr<MusicObjectImpl> object) {
    m_dragObject = std::move(object);
    RefreshUserCursor();
}

// ---------------------------------------------------------------- helpers

DisplayList* PointerTool::GetDisplayList() const {
    auto* page = GetPageWindow();
    return page ? page->GetDisplayList() : nullptr;
}

std::shared_ptr<ISong> PointerTool::GetSong() const {
    return m_context ? m_context->GetSong() : nullptr;
}

void PointerTool::ShowWarning(int id) const {
    ResMessageBox(m_context ? m_context->GetMainWindowHandle() : nullptr, id, MB_OK | MB_ICONWARNING);
}

// The tolerance is a pixel count, so it is converted to logical units before it is compared with
// the logical points; without a page it is used as it stands. The limit is inclusive and holds for
// each axis separately: with a converted tolerance of 3 and a press at (100, 100), (103, 97) is
// still near and (104, 100) is not.
bool PointerTool::IsNearPress(owl::TDC& dc, int x, int y) const {
    int tolerance = PreferencesOf(m_context).mouseMoveTolerance;
    if (auto* page = GetPageWindow()) page->DeviceToLogicalLength(dc, tolerance);
    return std::abs(m_pressPoint.x - x) <= tolerance && std::abs(m_pressPoint.y - y) <= tolerance;
}

void PointerTool::DeselectAll(owl::TDC& dc) const {
    if (const auto song = GetSong()) song->DeselectAll();
    // The handles are drawn after the song's selection has changed, since they show its new state.
    if (auto* list = GetDisplayList()) list->DrawHandles(dc);
}

// ---------------------------------------------------------------- the left button

bool PointerTool::OnLButtonDown(owl::TDC& dc, int x, int y, unsigned keys) {
    m_pressPoint = m_currentPoint = owl::TPoint(x, y);
    m_dragging = false;
    m_buttonDown = true;
    // With the mouse captured, the release reaches this window even when the pointer has left it;
    // OnLButtonUpAt gives the capture back.
    if (auto* page = GetPageWindow()) page->SetCapture();
    const auto* list = GetDisplayList();
    m_displayObject = list ? list->PressObjectAt(x, y) : nullptr;
    // When this finds no music object behind the display object, m_objectPressed stays false and
    // the gesture goes on as a rubber band.
    if (m_displayObject) OnPressObject(dc, x, y, keys);
    return true;
}

bool PointerTool::OnLButtonUp(owl::TDC& dc, const owl::TPoint& point, unsigned keys) {
    return OnLButtonUpAt(dc, point.x, point.y, keys);
}

bool PointerTool::OnMouseMove(owl::TDC& dc, int x, int y, unsigned keys) {
    // Moves with no press before them are left to the caller. This also covers the time after a
    // double click, which does not set m_buttonDown.
    if (!m_buttonDown) return false;
    if (m_objectPressed) {
        // A hand never holds the mouse quite still: small moves keep it a click.
        if (IsNearPress(dc, x, y)) return false;
        // Once the pointer has left the tolerance m_dragging stays true, even if the pointer comes
        // back, so that the release knows there is feedback to erase.
        DrawDragFeedback(dc, x, y, keys);
    } else if (auto* page = GetPageWindow()) {
        // Drawing the same rectangle twice in XOR mode restores the paper, so the old band is
        // taken off before the new one is drawn. On the first move there is no old band, and
        // drawing one here would leave a stray rectangle.
        if (m_dragging) page->DrawXorRect(dc, m_pressPoint, m_currentPoint);
        page->DrawXorRect(dc, m_pressPoint, owl::TPoint(x, y));
        m_currentPoint = owl::TPoint(x, y);
    }
    m_dragging = true;
    return true;
}

bool PointerTool::OnLButtonUpAt(owl::TDC& dc, int x, int y, unsigned keys) {
    auto* page = GetPageWindow();
    if (page) page->ReleaseCapture();
    const bool nearPress = IsNearPress(dc, x, y);
    if (m_objectPressed) {
        // A drag that comes back to its start counts as a click: the object is selected and not
        // moved.
        if (!m_dragging || nearPress) {
            TakeBackPressOperation();
            if (m_dragging) EraseDragFeedback(dc);
            // Shift or Control keeps the other selected objects. Without them the selection is
            // emptied here even if the press left it alone, so a plain click on one of several
            // selected objects leaves just that one.
            if ((keys & (MK_SHIFT | MK_CONTROL)) == 0) DeselectAll(dc);
            const auto song = GetSong();
            auto* selection = song ? song->GetSelectList() : nullptr;
            if (m_dragObject && selection) {
                selection->Add(m_dragObject, false);
                if (auto* list = GetDisplayList()) list->DrawHandles(dc);
            }
        } else {
            OnReleaseOnTarget(dc, x, y, keys);
        }
    } else {
        bool click = false;
        // Windows sends down, up, double click, up. The last up arrives here with no press of its
        // own, and without this flag it would move the keyboard marker.
        if (m_doubleClicked) {
            // The button-up that ends a double click is no click of its own.
            m_doubleClicked = false;
        } else if (nearPress && page) {
            click = true;
            // The marker goes to the tool's current stave, or stays on the stave it is on when the
            // tool has none.
            page->SetMarkerPosXY(dc, m_stave ? m_stave->GetNumber() : page->GetMarkerStave(), true, x, y);
            page->ShowMarker(dc);
        }
        if (m_dragging && page) {
            // Takes the last band off the paper, also when the release is near the press and so
            // counts as a click.
            page->DrawXorRect(dc, m_pressPoint, m_currentPoint);
            if (!click) {
                // For a band only Shift adds to the existing selection; Control makes no
                // difference here.
                if ((keys & MK_SHIFT) == 0) DeselectAll(dc);
                if (auto* list = GetDisplayList()) {
                    // The area is the last band drawn, not the release point. Its corners are
                    // passed as dragged, press first, so after a drag up and to the left the
                    // second corner has the smaller coordinates.
                    list->SelectObjectsInRect(dc, m_pressPoint.x, m_pressPoint.y, m_currentPoint.x, m_currentPoint.y);
                }
                ApplyToSelection();
            }
        }
    }
    // The next press must start from a clean state. The drag object is not cleared here and stays
    // with the tool.
    m_dragging = false;
    m_objectPressed = false;
    m_buttonDown = false;
    m_displayObject.reset();
    return true;
}

bool PointerTool::OnLButtonDblClk(owl::TDC&, int x, int y, unsigned) {
    m_doubleClicked = true;
    if (const auto* list = GetDisplayList()) list->EditObjectAt(x, y);
    return true;
}

// ---------------------------------------------------------------- the right button

bool PointerTool::OnRButtonDown(owl::TDC& dc, int x, int y, unsigned) {
    // A right click in the middle of a left button gesture is refused, so no editor or menu can
    // open while the mouse is captured.
    if (m_buttonDown) return false;
    // The menu appears only when the display list had no selected object to edit at this point.
    if (const auto* list = GetDisplayList(); list && list->EditSelectionAt(x, y)) return true;
    ShowContextMenu(dc, x, y);
    return true;
}

bool PointerTool::OnRButtonDblClk(owl::TDC&, int x, int y, unsigned) {
    if (const auto* list = GetDisplayList()) list->ProbeObjectAt(x, y);
    return true;
}

// The menu depends on the two flags alone. With an empty selection and nothing to paste, just
// "Select All" and "Select..." stay enabled; the other commands are still listed, but greyed.
owl::TPopupMenu PointerTool::MakeContextMenu(bool selectionEmpty, bool canPaste) {
    owl::TPopupMenu menu;
    for (const auto& item : kContextMenu) {
        if (item.command == 0) {
            menu.AppendMenu(MF_SEPARATOR);
            continue;
        }
        const bool greyed =
            (item.needs == Needs::Selection && selectionEmpty) || (item.needs == Needs::Clipboard && !canPaste);
        menu.AppendMenu(MF_STRING | (greyed ? MF_GRAYED : 0), static_cast<UINT>(item.command), item.text);
    }
    return menu;
}

bool PointerTool::ClipboardHoldsOurData() const {
    // Opening fails while another program holds the clipboard; the paste items are then greyed, as
    // if it held nothing of ours. Once opened it has to be closed again on the way out, or other
    // programs stay locked out.
    if (!m_context || !OpenClipboard(m_context->GetMainWindowHandle())) return false;
    const UINT format = m_context->GetClipboardFormat();
    // A format of 0 means there is none to look for, so nothing is held.
    const bool held = format != 0 && IsClipboardFormatAvailable(format);
    CloseClipboard();
    return held;
}

void PointerTool::ShowContextMenu(owl::TDC& dc, int x, int y) const {
    auto* page = GetPageWindow();
    if (!page) return;
    const auto song = GetSong();
    const auto* selection = song ? song->GetSelectList() : nullptr;
    auto menu = MakeContextMenu(!selection || selection->empty(), ClipboardHoldsOurData());
    owl::TPoint point(x, y);
    // The mouse point is logical, but the menu is placed in screen coordinates, so it goes from
    // logical to device units and then from the window to the screen.
    dc.LPtoDP(&point, 1);
    page->ClientToScreen(point);
    // The main window is the menu's owner, so the chosen command arrives there and not at this
    // tool.
    menu.TrackPopupMenu(TPM_LEFTBUTTON, point, 0, m_context->GetMainWindowHandle());
}

// ---------------------------------------------------------------- press, drag and drop

void PointerTool::TakeBackPressOperation() {
    // The exchange empties the member, so one press can be taken back once at most.
    const auto mark = std::exchange(m_pressMark, std::nullopt);
    if (const auto song = GetSong(); song && mark) song->TakeBackEmptyOperation(*mark);
}

bool PointerTool::OnPressObject(owl::TDC& dc, int x, int y, unsigned keys) {
    const auto object = m_displayObject ? m_displayObject->GetMusicObject() : nullptr;
    if (!object) return false;
    if (auto stave = object->GetStave()) SetCurrentStave(std::move(stave));
    auto* lines = m_context->GetPageLayout();
    if (const auto line = std::dynamic_pointer_cast<Ruler>(m_displayObject->GetLineRuler()); line && lines) {
        // The line the object was pressed on becomes the current one; display objects whose line
        // ruler is not a Ruler leave it unchanged.
        lines->RestoreCurrentRuler(line);
    }
    // The press opens the object's drag operation; a click that drags nothing takes it back.
    if (const auto song = GetSong()) m_pressMark = song->SetUndoMark();
    // The undo mark is set before this call, so whatever the object records from here on comes
    // after the mark. The kind tells the object which of its parts was grabbed.
    object->MoveTo(owl::TPoint(x, y), m_displayObject->GetKind());
    m_partKind = m_displayObject->GetKind();
    SetDragObject(object);
    m_objectPressed = true;
    // A selected object keeps the whole selection, so that a drag can move all of it. An
    // unselected one pressed without Shift or Control empties the selection, and the release then
    // takes the path for a single object.
    if (object->IsSelected() || (keys & (MK_SHIFT | MK_CONTROL)) != 0) return true;
    DeselectAll(dc);
    return true;
}

void PointerTool::DrawDragFeedback(owl::TDC& dc, int x, int y, unsigned) {
    if (!m_objectPressed) return;
    KeyboardMarkerGuard marker(m_context);
    ShowUserCursor(dc, x, y);
}

void PointerTool::EraseDragFeedback(owl::TDC& dc) {
    EraseUserCursor(dc);
}

bool PointerTool::OnReleaseOnTarget(owl::TDC& dc, int x, int y, unsigned) {
    // Comes before the early returns, so that a drop that changes nothing leaves no drag image
    // behind.
    EraseUserCursor(dc);
    const auto song = GetSong();
    auto* staves = song ? song->GetStaveList() : nullptr;
    auto* selection = song ? song->GetSelectList() : nullptr;
    auto* list = GetDisplayList();
    if (!staves || !selection || !list) return false;
    const int tick = TickAt(x);
    // Without a line under the drop there is no time to move to.
    if (tick < 0) return false;
    // The lookup tick the object derives, as while it was dragged: -1 (no clef) but for notes.
    const int derived = m_dragObject ? m_dragObject->GetClefTick(tick) : tick;
    // The height of the drop gives both the target stave and the display pitch, which the moves
    // below use.
    const auto position = staves->YToStavePosition(m_stave, y, derived);
    const auto pitch = static_cast<std::int16_t>(position.displayPitch);
    const owl::TPoint drop(x, y);
    // A stave has no time or pitch that the selection's move could carry, and a part of an object
    // (a region's end) reshapes that object alone: either takes its own drop, selected or not.
    const bool staveGrabbed = m_dragObject && m_dragObject->GetKind() == Stave::kKind;
    if (!selection->empty() && !staveGrabbed && !HoldsPartOfObject()) {
        list->MoveSelectedObjects(m_pressPoint, drop, position.stave, tick, pitch, m_displayObject);
        return true;
    }
    if (m_dragObject && m_dragObject->IsNote()) {
        // The move works on the selection: the note joins it for the move only.
        selection->Add(m_dragObject, true);
        list->MoveSelectedObjects(m_pressPoint, drop, position.stave, tick, pitch, m_displayObject);
        selection->Remove(m_dragObject);
        return true;
    }
    // A drop with no object to move still counts as handled.
    if (!m_dragObject || !m_displayObject) return true;
    const int tone = m_dragObject->GetTone();
    const int shown = PitchToDisplayPitch(position.stave, PlacementModeOf(m_dragObject->IsAnnotation()), tone);
    // The object moves by the distance between where it is shown and where it was dropped, which
    // keeps any offset between its tone and its display pitch. If tone 60 is shown at 62 and
    // dropped at 65, the new tone is 60 + (65 - 62) = 63.
    const int newTone = tone + (position.displayPitch - shown);
    // A tone below 0 is raised to 0: tone 2 dropped 5 steps lower gives -3 and is passed as 0.
    m_dragObject->DropAt(m_pressPoint, drop, position.stave, tick, newTone > 0 ? newTone : 0, m_partKind);
    return true;
}

bool PointerTool::ApplyToSelection() {
    return true;
}
