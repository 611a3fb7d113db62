/*
 * An event filter on the window's widget adds the region of each paint event to a running union,
 * which the queries read until it is cleared.
 */
#include "screen_updates.h"

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>

#include "platform/kit/window_p.h"

namespace zt::test {

struct ScreenUpdates::Impl : QObject {
    QRegion shown;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            shown += static_cast<QPaintEvent*>(event)->region();
        // False passes the event on, so the widget still paints.
        return false;
    }
};

ScreenUpdates::ScreenUpdates(owl::TWindow& window) : impl_(std::make_unique<Impl>()) {
    if (QWidget* widget = owl::WidgetOf(&window))
        widget->installEventFilter(impl_.get());
}

ScreenUpdates::~ScreenUpdates() = default;

bool ScreenUpdates::Covers(const owl::TRect& rect) const {
    const QRegion wanted(rect.left, rect.top, rect.Width(), rect.Height());
    // Whatever remains after subtracting the shown region was not painted.
    return (wanted - impl_->shown).isEmpty();
}

bool ScreenUpdates::Empty() const { return impl_->shown.isEmpty(); }

void ScreenUpdates::Clear() { impl_->shown = QRegion(); }

}  // namespace zt::test
