#include "platform/kit/windowtester.h"

#include <QFontInfo>
#include <QPaintEvent>

#include "platform/kit/window_p.h"

namespace owl {

// Sees the window's paint events: each puts its region on the screen.
struct TWindowTester::Impl : QObject {
    explicit Impl(TWindow& window) : window(window) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            shown += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    TWindow& window;
    QRegion shown;
};

TWindowTester::TWindowTester(TWindow& window) : impl_(std::make_unique<Impl>(window)) {
    if (QWidget* widget = WidgetOf(&window))
        widget->installEventFilter(impl_.get());
}

TWindowTester::~TWindowTester() = default;

bool TWindowTester::ShownCovers(const TRect& rect) const {
    const QRegion wanted(rect.left, rect.top, rect.Width(), rect.Height());
    return (wanted - impl_->shown).isEmpty();
}

std::string TWindowTester::FontFamily() const {
    const QWidget* widget = WidgetOf(&impl_->window);
    return widget ? QFontInfo(widget->font()).family().toStdString() : std::string();
}

}  // namespace owl
