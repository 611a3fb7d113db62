/*
 * Turns a drag between two objects into a join. The press keeps the start object and point, each
 * move redraws a dotted line, and the release erases the line and connects the ends if the target
 * is accepted. Derived classes supply the join and can change which objects are accepted, the
 * order of the ends and the messages.
 */
#include "tools/connectingtool.h"

#include <utility>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/resourcestrings.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "song/displayobject.h"
#include "song/musicobjectimpl.h"

ConnectingTool::ConnectingTool(zt::IContext* context, zt::INotifier* notifier, const Texts& texts)
    : PointerTool(context, notifier), m_texts(texts) {}

bool ConnectingTool::OnRButtonDown(owl::TDC&, int, int, unsigned) {
    return false;
}

bool ConnectingTool::CanJoin(const MusicObjectImpl& object) const {
    return object.UsesPitchPosition() || object.IsConnectable();
}

bool ConnectingTool::OnPressObject(owl::TDC& dc, int x, int y, unsigned) {
    const auto object = m_displayObject ? m_displayObject->GetMusicObject() : nullptr;
    if (!object || !CanJoin(*object) || IsFullyJoined(*object)) {
        ShowWarning(m_texts.fromRefused);
        TakeAwayPressHandles(dc);
        return false;
    }
    m_fromObject = object;
    m_linePressPoint = owl::TPoint(x, y);
    m_objectPressed = true;
    return true;
}

void ConnectingTool::DrawDragFeedback(owl::TDC& dc, int x, int y, unsigned) {
    auto* page = GetPageWindow();
    if (!page) return;
    // Drawing the same XOR line twice restores the pixels, so the old line is repeated with
    // exactly its stored end before the new one is drawn.
    if (m_lineShown) page->DrawXorDottedLine(dc, m_linePressPoint, m_lineEndPoint);
    page->DrawXorDottedLine(dc, m_linePressPoint, owl::TPoint(x, y));
    m_lineEndPoint = owl::TPoint(x, y);
    m_lineShown = true;
}

void ConnectingTool::EraseDragFeedback(owl::TDC& dc) {
    auto* page = GetPageWindow();
    if (!m_lineShown || !page) return;
    page->DrawXorDottedLine(dc, m_linePressPoint, m_lineEndPoint);
    m_lineShown = false;
}

bool ConnectingTool::OnReleaseOnTarget(owl::TDC& dc, int x, int y, unsigned) {
    // Comes before the returns below, so that a drop on empty space or a refused target does not
    // leave the line behind.
    EraseDragFeedback(dc);
    const auto* list = GetDisplayList();
    const auto hit = list ? list->PressObjectAt(x, y) : nullptr;
    if (!hit) return true;
    const auto object = hit->GetMusicObject();
    if (!object || !CanJoin(*object)) {
        ShowWarning(m_texts.toRefused);
    } else {
        m_toObject = object;
        Connect();
    }
    TakeAwayPressHandles(dc);
    return true;
}

void ConnectingTool::TakeAwayPressHandles(owl::TDC& dc) const {
    if (auto* list = GetDisplayList()) list->DrawHandles(dc);
}

void ConnectingTool::OrderByTick() {
    // The comparison is strict, so ends at the same tick keep the order in which they were
    // pressed.
    if (m_fromObject && m_toObject && m_toObject->GetTick() < m_fromObject->GetTick()) {
        std::swap(m_fromObject, m_toObject);
    }
}

void ConnectingTool::Connect() {
    const auto song = GetSong();
    if (!song || !m_fromObject || !m_toObject) return;
    song->StartNewOperation(LoadResString(m_texts.operation));
    if (JoinsInTimeOrder()) OrderByTick();
    const int code = Join(*m_fromObject, m_toObject);
    // Only codes above 0 bring up a message; with a result base of 100, code 2 would name string
    // 102.
    if (code > 0) ShowWarning(ResultMessage(code));
}

int ConnectingTool::ResultMessage(int code) const {
    return m_texts.resultBase + code;
}
