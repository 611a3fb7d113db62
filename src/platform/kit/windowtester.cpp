#include "platform/kit/windowtester.h"

#include <QApplication>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>

#include "platform/gdi/color_p.h"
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

TColor TWindowTester::ShownPixel(int x, int y) const {
    QWidget* widget = WidgetOf(&impl_->window);
    if (widget == nullptr)
        return TColor::Black;
    const QImage shown = widget->grab().toImage();
    if (!shown.valid(x, y))
        return TColor::Black;
    return TColor(gdi::FromQRgb(shown.pixel(x, y)));
}

namespace {
void SendMouse(TWindow& window, QEvent::Type type, const TPoint& point) {
    QWidget* widget = WidgetOf(&window);
    if (widget == nullptr)
        return;
    const QPointF local(point.x, point.y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
}  // namespace

void TWindowTester::PressMouse(const TPoint& point) { SendMouse(impl_->window, QEvent::MouseButtonPress, point); }

void TWindowTester::ReleaseMouse(const TPoint& point) { SendMouse(impl_->window, QEvent::MouseButtonRelease, point); }

}  // namespace owl
