/*
 * Draws, moves and removes the picture of the object a tool holds under the mouse. ShowUserCursor
 * takes the old picture away, snaps the point to a tick and a stave step, draws through
 * DrawUserCursorAt and marks the cursor active; EraseUserCursor undoes that picture from the state
 * left behind. Glyphs are removed by copying saved pixels back, other pictures by drawing them a
 * second time. Both halves share m_currentPoint, m_tick, m_pitch and m_stave, so a cursor on the
 * screen has to be erased before these change. The guards at the end redraw a cursor or the
 * keyboard marker when a scope ends.
 */
#include "tools/musictool.h"

#include <cstdlib>

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clientdc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/memorydc.h"
#include "platform/kit/cursor.h"
#include "play/noteplayer.h"
#include "play/playwindow.h"
#include "song/displayobject.h"
#include "song/displayobjecttype.h"
#include "song/musicobjectimpl.h"
#include "song/objectkinds.h"
#include "song/pitchutils.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "tools/toolcursors.h"

namespace {

// Objects that stay on their stave and take only the pitch under the mouse.
bool StaysOnStave(const MusicObjectImpl& object) {
    switch (object.GetKind()) {
    case zt::kOrnamentKind:
    case zt::kGuitarTabKind:
    case zt::kLyricKind:
    case zt::kSymbolKind:
        return true;
    default:
        return false;
    }
}

// Device pixels with the mapping left as it was: the save-under works in client pixels.
class DevicePixels {
public:
    // m_state is initialised before the body runs, so it records the caller's mapping and puts it
    // back when this object goes.
    explicit DevicePixels(owl::TDC& dc) : m_state(dc) {
        dc.SetMapMode(MM_TEXT);
        dc.SetViewportOrg(owl::TPoint(0, 0));
        dc.SetWindowOrg(owl::TPoint(0, 0));
    }

private:
    owl::TDCStateGuard m_state;
};

}  // namespace

// ---------------------------------------------------------------- the save-under

ScreenSaveUnder::ScreenSaveUnder() = default;
// Members are destroyed in reverse order of declaration, so the memory context goes before the
// bitmap that is selected into it.
ScreenSaveUnder::~ScreenSaveUnder() = default;

void ScreenSaveUnder::Rebuild(const owl::TDC& screen, const owl::TRect& deviceRect) {
    // The old context has to go first: GDI does not delete a bitmap that is still selected into a
    // device context.
    memoryDc.reset();
    // An empty extent still gets a 1 by 1 bitmap, since GDI has no use for a zero size; rect keeps
    // the true extent for the copies.
    bitmap = std::make_unique<owl::TBitmap>(std::max(deviceRect.Width(), 1), std::max(deviceRect.Height(), 1));
    memoryDc = std::make_unique<owl::TMemoryDC>(screen);
    memoryDc->SelectObject(*bitmap);
    memoryDc->FillRect(owl::TRect(0, 0, bitmap->Width(), bitmap->Height()), owl::TBrush(owl::TColor::White));
    rect = deviceRect;
}

void ScreenSaveUnder::BitBltFromScreen(owl::TDC& screen, const owl::TPoint& devicePoint) {
    if (!memoryDc) return;
    savedAt = devicePoint;
    DevicePixels pixels(screen);
    // The rectangle is relative to the reference point: with the point at (100, 50) and rect
    // starting at (-4, -10), the copy is taken from (96, 40).
    memoryDc->BitBlt(0, 0, rect.Width(), rect.Height(), screen, devicePoint.x + rect.left, devicePoint.y + rect.top);
}

void ScreenSaveUnder::BitBltToScreen(owl::TDC& screen) const {
    if (!memoryDc) return;
    DevicePixels pixels(screen);
    // The target comes from savedAt, not from the current mouse point, so the pixels return to
    // where they were taken even after the mouse has moved on.
    screen.BitBlt(savedAt.x + rect.left, savedAt.y + rect.top, rect.Width(), rect.Height(), *memoryDc, 0, 0);
}

// ---------------------------------------------------------------- life

MusicToolBase::MusicToolBase(zt::IContext* context, zt::INotifier* notifier)
    : m_context(context), m_notifier(notifier) {
    if (!m_notifier) return;
    // A scroll moves the page under the cursor: take it away first; the next move shows it.
    m_connections.push_back(m_notifier->Subscribe("PageWindow.Scroll", false, [this](const std::string& value) {
        if (value != "start") return;
        if (auto dc = MakePageDC()) EraseUserCursor(*dc);
    }));
}

MusicToolBase::~MusicToolBase() {
    // The scroll handler captures this, so it must be disconnected before the tool is gone.
    for (auto& connection : m_connections) connection.disconnect();
}

// ---------------------------------------------------------------- the mouse: nothing here

bool MusicToolBase::OnLButtonDown(owl::TDC&, int, int, unsigned) {
    return false;
}
bool MusicToolBase::OnLButtonUp(owl::TDC&, const owl::TPoint&, unsigned) {
    return false;
}
bool MusicToolBase::OnLButtonUpAt(owl::TDC&, int, int, unsigned) {
    return false;
}
bool MusicToolBase::OnLButtonDblClk(owl::TDC&, int, int, unsigned) {
    return false;
}
bool MusicToolBase::OnRButtonDown(owl::TDC&, int, int, unsigned) {
    return false;
}
bool MusicToolBase::IsSelectingTool(owl::TDC&, int, int, unsigned) {
    return false;
}
bool MusicToolBase::OnRButtonDblClk(owl::TDC&, int, int, unsigned) {
    return false;
}
bool MusicToolBase::OnMouseMove(owl::TDC&, int, int, unsigned) {
    return false;
}

// ---------------------------------------------------------------- cursor and holders

void MusicToolBase::LoadCursor() {
    LoadCursorById(owl::IDC_CROSS);
}

void MusicToolBase::LoadCursorById(int id) {
    zt::tools::RegisterToolCursor(id);
    m_cursor = owl::LoadCursor(id);
}

void MusicToolBase::SetNotePlayer(std::unique_ptr<zt::INotePlayer> player) {
    m_notePlayer = std::move(player);
}

void MusicToolBase::ReleaseNotePlayer() {
    m_notePlayer.reset();
}

void MusicToolBase::SetCurrentStave(std::shared_ptr<Stave> stave) {
    m_stave = std::move(stave);
}

PageWindow* MusicToolBase::GetPageWindow() const {
    return m_context ? m_context->GetPageWindow() : nullptr;
}

std::unique_ptr<owl::TDC> MusicToolBase::MakePageDC() const {
    auto* page = GetPageWindow();
    if (!page) return nullptr;
    auto dc = std::make_unique<owl::TClientDC>(*page);
    page->SetWorld(*dc);
    return dc;
}

int MusicToolBase::TickAt(int x) const {
    // A tick set by PressAtTick overrides x and the snap until a negative one is set again.
    if (m_pressTick >= 0) return m_pressTick;
    const auto* lines = m_context ? m_context->GetPageLayout() : nullptr;
    const auto line = lines ? lines->GetCurrentRuler() : nullptr;
    return line ? line->XToTick(x, m_context->GetSnap()) : -1;
}

bool MusicToolBase::DrawsAsGlyph() const {
    return m_dragObject && m_dragObject->HasOpaqueCursor();
}

void MusicToolBase::MakeDisplayObject() {
    m_displayObject =
        m_dragObject ? CreateDragDisplayObject(m_dragObject, m_dragObject->GetDisplayObjectType()) : nullptr;
}

// ---------------------------------------------------------------- the user cursor

void MusicToolBase::RefreshUserCursor() {
    if (!m_dragObject) return;
    auto* page = GetPageWindow();
    auto dc = MakePageDC();
    if (!page || !dc) return;
    const owl::TRect box = m_dragObject->GetBoundingRect();
    int left = box.left;
    int top = box.top;
    int width = box.Width();
    int height = box.Height();
    // Left and top are offsets from the object's reference point, so they are scaled as lengths,
    // without the page's origin.
    for (int* length : {&left, &top, &width, &height}) page->LogicalToDeviceLength(*dc, *length);
    m_saveUnder.Rebuild(*dc, owl::TRect(left, top, left + width, top + height));
    // DrawUserCursorAt compares this with the context's zoom and rebuilds the bitmap when they
    // differ. The early returns above leave it unchanged.
    m_zoom = m_context->GetZoom();
}

void MusicToolBase::ShowUserCursor(owl::TDC& dc, int x, int y) {
    // For snapped objects m_currentPoint holds the x of the tick, not the mouse's x, so only a
    // call at exactly the drawn point is skipped.
    if (m_active && owl::TPoint(x, y) == m_currentPoint) return;
    // This has to precede the changes to m_tick, m_pitch and m_stave below, because an inverting
    // picture vanishes only when it is drawn again with the same values.
    if (m_active) EraseUserCursor(dc);

    // A player is opened only for a held note, when the tool has none yet and the play window
    // reports none. It is then kept for later moves until it is released or replaced.
    if (m_context && m_context->GetPlayNoteWhenDragging() && m_dragObject && m_dragObject->IsNote() && !m_notePlayer) {
        const auto* play = m_context->GetPlayWindow();
        if (!play || !play->HasPlayer()) m_notePlayer = zt::play::NotePlayer::Open(*m_context);
    }

    // A text object keeps the mouse's own point. For the others x becomes a tick and the tick
    // becomes an x again, which makes the cursor jump from one snapped place to the next.
    if (m_dragObject && m_dragObject->GetKind() != zt::kTextKind) {
        m_tick = TickAt(x);
        // The old cursor is already erased here, so both early returns leave no cursor shown and
        // m_active false.
        if (m_tick < 0) return;
        x = m_dragObject->GetXPosition(m_tick);
        // No page line holds the object's own tick: nowhere to show it.
        if (x < 0) return;
        const auto song = m_context->GetSong();
        const auto* staves = song ? song->GetStaveList() : nullptr;
        if (staves) {
            const bool onStave = StaysOnStave(*m_dragObject);
            // The object's own lookup tick, as where it is placed: only a note reads the clef
            // in force; every other object answers -1 and is shown and placed without one.
            const auto position = GetStavePositionForY(*staves, onStave ? m_stave : nullptr,
                                                       m_dragObject->GetClefTick(m_tick), PlacementModeOf(onStave), y);
            m_pitch = static_cast<std::int16_t>(position.displayPitch);
            // When the lookup names no stave, the previous one stays current.
            if (position.stave) SetCurrentStave(position.stave);
        }
        BOOST_LOG_TRIVIAL(info) << zt::LogAt("musictool.cpp") << " ShowUserCursor tick " << m_tick << " pitch "
                                << m_pitch << " {" << x << ", " << y << "} " << (m_stave ? m_stave->GetName() : "")
                                << ' ' << m_dragObject->GetClassName();
    }

    owl::TPoint device(x, y);
    // The save-under works in client pixels, so the point is converted while the page's mapping is
    // still set on the context.
    dc.LPtoDP(&device, 1);
    DrawUserCursorAt(dc, owl::TPoint(x, y), device);
    if (m_dragObject && m_dragObject->IsNote()) DrawLedgerLines(dc, x, y);
    m_currentPoint = owl::TPoint(x, y);
    m_cursorDevicePoint = device;
    m_active = true;
}

bool MusicToolBase::ShowsSelectionOutlines() const {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    const auto* selection = song ? song->GetSelectList() : nullptr;
    return m_displayObject && selection && !selection->empty() && !HoldsPartOfObject();
}

bool MusicToolBase::HoldsPartOfObject() const {
    return m_displayObject && m_dragObject && !m_dragObject->IsNote() &&
           zt::ToDisplayObjectType(m_displayObject->GetKind()) >= zt::kFirstPartKind;
}

void MusicToolBase::DrawUserCursorAt(owl::TDC& dc, const owl::TPoint& logical, const owl::TPoint& device) {
    if (ShowsSelectionOutlines()) {
        DragSelectedObjects(dc, logical);
        return;
    }
    if (DrawsAsGlyph()) {
        // The glyph's size follows the zoom: the saved copy must cover it.
        if (m_saveUnder.IsEmpty() || m_zoom != m_context->GetZoom()) RefreshUserCursor();
        // The copy must be taken before the glyph is drawn, or the erase would put the glyph back.
        m_saveUnder.BitBltFromScreen(dc, device);
        if (m_displayObject) m_displayObject->DrawPart(dc, logical, m_tick, m_pitch, m_stave, m_partKind);
        return;
    }
    if (m_displayObject) m_displayObject->DrawPart(dc, logical, m_tick, m_pitch, m_stave, m_partKind);
}

void MusicToolBase::EraseUserCursor(owl::TDC& dc) {
    if (!m_dragObject || !m_active) return;
    // Ledger lines were drawn last and so go first. Were the saved pixels restored before this,
    // inverting the lines would draw them anew on the clean background.
    if (m_dragObject->IsNote()) ToggleLedgerLines(dc);
    // The branch is chosen afresh, so the selection and the held objects must be the same as at
    // the draw for the erase to match it.
    if (ShowsSelectionOutlines()) {
        DragSelectedObjects(dc, m_currentPoint);
    } else if (DrawsAsGlyph()) {
        m_saveUnder.BitBltToScreen(dc);
    } else if (m_displayObject) {
        m_displayObject->DrawPart(dc, m_currentPoint, m_tick, m_pitch, m_stave, m_partKind);
    }
    m_active = false;
}

void MusicToolBase::DragSelectedObjects(owl::TDC& dc, const owl::TPoint& point) {
    auto* page = GetPageWindow();
    auto* list = page ? page->GetDisplayList() : nullptr;
    if (!list) return;
    // Each object's outline at its own tick and step moved by the grabbed object's offsets.
    list->DragSelectedObjects(dc, m_pressPoint, point, m_stave, m_tick, m_pitch, m_displayObject);
}

// ---------------------------------------------------------------- ledger lines

void MusicToolBase::DrawLedgerLines(owl::TDC& dc, int x, int y) {
    const int s = m_context->GetWidth();
    auto* lines = m_context->GetPageLayout();
    if (lines) lines->SetCurrentRuler(y);
    const auto song = m_context->GetSong();
    const auto* staves = song ? song->GetStaveList() : nullptr;
    // Cleared before the early return, so that a later ToggleLedgerLines does not invert lines
    // that were not drawn for this point.
    m_ledgerCount = 0;
    if (!staves || !m_stave || s <= 0) return;
    const int middle = staves->GetStaveMiddleLineY(m_stave);
    // The outer lines of a five-line stave lie two spaces from the middle one.
    const int upper = middle - 2 * s;
    const int lower = middle + 2 * s;
    int base = 0;
    if (y < upper) {
        // The quarter space makes a line count from three quarters of a space outside the stave.
        // With s 8 and upper 84, y 79 gives 7 / 8 = 0, y 78 gives 1 and y 68 gives 18 / 8 = 2.
        // Below the stave the count comes out negative.
        m_ledgerCount = (upper + s / 4 - y) / s;
        base = upper;
    } else if (y > lower) {
        m_ledgerCount = (lower - s / 4 - y) / s;
        base = lower;
    }
    m_ledgerPoint = owl::TPoint(x, base);
    ToggleLedgerLines(dc);
}

void MusicToolBase::ToggleLedgerLines(owl::TDC& dc) const {
    auto* page = GetPageWindow();
    if (!page || m_ledgerCount == 0) return;
    const int s = m_context->GetWidth();
    // The sign of the count gives the side: positive goes up the page, negative down. Base 84, s 8
    // and count 2 give lines at y 76 and 68, each reaching 8 to either side of the note.
    const int step = m_ledgerCount > 0 ? -s : s;
    for (int i = 1; i <= std::abs(m_ledgerCount); ++i) {
        const int y = m_ledgerPoint.y + i * step;
        page->DrawXorLine(dc, m_ledgerPoint.x - s, y, m_ledgerPoint.x + s, y);
    }
}

// ---------------------------------------------------------------- guards

MusicToolBase::ShowCursorAtGuard::~ShowCursorAtGuard() {
    if (auto dc = m_tool.MakePageDC()) m_tool.ShowUserCursor(*dc, m_point.x, m_point.y);
}

MusicToolBase::ShowCursorAtCurrentGuard::~ShowCursorAtCurrentGuard() {
    // The point is read when the guard goes, not when it is made, and an erase leaves it in place,
    // so the cursor returns to where it was last drawn.
    if (auto dc = m_tool.MakePageDC()) m_tool.ShowUserCursor(*dc, m_tool.m_currentPoint.x, m_tool.m_currentPoint.y);
}

MusicToolBase::KeyboardMarkerGuard::~KeyboardMarkerGuard() {
    auto* view = m_context ? m_context->GetPageView() : nullptr;
    // The marker is checked as the scope ends: one that is still shown is left alone, and output
    // to another target gets none.
    if (!view || view->IsMarkerShown() || m_context->GetDrawTarget() != zt::kScreenTarget) return;
    if (auto dc = view->MakeClientDC()) view->DrawMarker(*dc);
    view->SetMarkerShown(true);
}
