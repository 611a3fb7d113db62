/*
 * Pushes a wait cursor on the application's override stack and pops it on destruction, so nested
 * guards unwind in turn.
 */
#include "platform/kit/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace owl {

TWaitCursor::TWaitCursor() {
    // Without an application there is no cursor to change.
    if (QGuiApplication::instance() == nullptr) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
}

TWaitCursor::~TWaitCursor() {
    // Pops only what this object pushed, and only while the application still exists.
    if (m_shown && QGuiApplication::instance() != nullptr) QGuiApplication::restoreOverrideCursor();
}

bool TWaitCursor::IsShown() {
    if (QGuiApplication::instance() == nullptr) return false;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

}  // namespace owl
