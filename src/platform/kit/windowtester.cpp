/*
 * Drives a window the way a user would and reads back what it shows. Mouse, wheel and key input is
 * built as toolkit events and sent at once to the top window's desktop window, so the toolkit
 * itself finds the widget that gets it; PressMouse, ReleaseMouse, file drops and tool tip requests
 * go straight to the window's own widget. The calls share one Impl, which gathers painted regions
 * through an event filter and carries the held buttons and an artificial clock from one action to
 * the next. Menus are read and triggered through their actions and never pop up.
 */
#include "platform/kit/windowtester.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include "platform/gdi/color_p.h"
#include "platform/kit/cursor_p.h"
#include "platform/kit/keys_p.h"
#include "platform/kit/window_p.h"

namespace owl {

// Sees the window's paint events: each puts its region on the screen.
struct TWindowTester::Impl : QObject {
    explicit Impl(TWindow& window) : window(window) {}
    // Returns false so that the widget still gets the event and paints. The region only grows: it
    // holds everything painted since the tester was made.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) shown += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    // Held by reference, so the window object must outlive the use of the tester.
    TWindow& window;
    QRegion shown;
    // Buttons down between calls; later moves and wheel turns report them. PressMouse and
    // ReleaseMouse leave this alone.
    Qt::MouseButtons held;
    // Event times: separate actions lie far apart, the clicks of a double click close.
    quint64 clock = 0;
};

TWindowTester::TWindowTester(TWindow& window) : m_impl(std::make_unique<Impl>(window)) {
    // The filter goes on the toolkit window that exists now, so create the window before its
    // tester if ShownCovers is to see its paints.
    if (QWidget* widget = WidgetOf(&window)) widget->installEventFilter(m_impl.get());
}

// Defined here, where Impl is complete. Destroying Impl, a QObject, also takes the filter off the
// widget.
TWindowTester::~TWindowTester() = default;

bool TWindowTester::ShownCovers(const TRect& rect) const {
    const QRegion wanted(rect.left, rect.top, rect.Width(), rect.Height());
    // True when nothing of rect is left over. With 50 x 20 pixels painted at the origin, a wanted
    // 60 x 20 leaves a strip 10 wide and gives false; an empty rect gives true.
    return (wanted - m_impl->shown).isEmpty();
}

std::string TWindowTester::FontFamily() const {
    const QWidget* widget = WidgetOf(&m_impl->window);
    // QFontInfo names the family the toolkit really matched, which can differ from the one
    // requested.
    return widget ? QFontInfo(widget->font()).family().toStdString() : std::string();
}

TColor TWindowTester::ShownPixel(int x, int y) const {
    QWidget* widget = WidgetOf(&m_impl->window);
    if (widget == nullptr) return TColor::Black;
    // grab renders the widget anew through a paint event, which the filter records too, so ask
    // ShownCovers before reading pixels. Black can also mean no toolkit window or a point outside
    // the image.
    const QImage shown = widget->grab().toImage();
    if (!shown.valid(x, y)) return TColor::Black;
    return TColor(gdi::FromQRgb(shown.pixel(x, y)));
}

namespace {
void SendMouse(TWindow& window, QEvent::Type type, const TPoint& point) {
    QWidget* widget = WidgetOf(&window);
    if (widget == nullptr) return;
    const QPointF local(point.x, point.y);
    // An event's button state is the one after the action: left is down after a press, nothing
    // after a release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
}  // namespace

void TWindowTester::PressMouse(const TPoint& point) {
    SendMouse(m_impl->window, QEvent::MouseButtonPress, point);
}

void TWindowTester::ReleaseMouse(const TPoint& point) {
    SendMouse(m_impl->window, QEvent::MouseButtonRelease, point);
}

}  // namespace owl

namespace owl {

namespace {

Qt::MouseButton QtButtonOf(UINT button) {
    return button == MK_RBUTTON ? Qt::RightButton : Qt::LeftButton;
}

Qt::KeyboardModifiers ModifiersOf(UINT keys) {
    Qt::KeyboardModifiers mods;
    if (keys & MK_SHIFT) mods |= Qt::ShiftModifier;
    if (keys & MK_CONTROL) mods |= Qt::ControlModifier;
    return mods;
}

// The top window's desktop window, shown and active so that it takes input.
QWindow* InputWindowOf(TWindow& window) {
    QWidget* top = WidgetOf(&window) ? WidgetOf(&window)->window() : nullptr;
    if (top == nullptr) return nullptr;
    // A widget may have no desktop window until it is first shown, so showing has to come before
    // windowHandle.
    if (!top->isVisible()) top->show();
    ActivateNow(top);
    return top->windowHandle();
}

QMenuBar* MenuBarOf(const TWindow& window) {
    const QWidget* top = TopOf(window);
    return top ? top->findChild<QMenuBar*>() : nullptr;
}

QMenu* BarMenuAt(const TWindow& window, int position) {
    QMenuBar* bar = MenuBarOf(window);
    // An entry of the bar that opens no menu also gives null, so callers need only one test.
    if (bar == nullptr || position < 0 || position >= bar->actions().size()) return nullptr;
    return bar->actions().at(position)->menu();
}

}  // namespace

struct TWindowTester::Input {
    static void Mouse(TWindowTester& tester, QEvent::Type type, UINT button, const TPoint& point, UINT keys) {
        TWindow& window = tester.m_impl->window;
        // Comes first because it may show and activate the window, which can run handlers; the
        // widget and its position are read afterwards.
        QWindow* handle = InputWindowOf(window);
        QWidget* widget = WidgetOf(&window);
        if (handle == nullptr || widget == nullptr) return;
        // The event goes to the top window, so the point is moved into its pixels: (5, 5) in a
        // widget standing at (10, 30) becomes (15, 35).
        const QPointF inTop = widget->mapTo(widget->window(), QPointF(point.x, point.y));
        const QPointF global = widget->mapToGlobal(QPointF(point.x, point.y));
        const Qt::MouseButton qtButton = type == QEvent::MouseMove ? Qt::NoButton : QtButtonOf(button);
        Qt::MouseButtons& held = tester.m_impl->held;
        // Updated before the event is built, since its state must include a button just pressed
        // and omit one just released. Left down, right down, left up leaves only the right button
        // held.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held |= qtButton;
        if (type == QEvent::MouseButtonRelease) held &= ~Qt::MouseButtons(qtButton);
        QMouseEvent event(type, inTop, inTop, global, qtButton, held, ModifiersOf(keys));
        // An event made by hand carries time 0, so the tester's clock supplies the time in
        // milliseconds.
        event.setTimestamp(tester.m_impl->clock);
        QApplication::sendEvent(handle, &event);
    }
};

void TWindowTester::MoveMouse(const TPoint& point, UINT keys) {
    m_impl->clock += 10000;
    Input::Mouse(*this, QEvent::MouseMove, 0, point, keys);
}

void TWindowTester::ButtonDown(UINT button, const TPoint& point, UINT keys) {
    m_impl->clock += 10000;
    Input::Mouse(*this, QEvent::MouseButtonPress, button, point, keys);
}

void TWindowTester::ButtonUp(UINT button, const TPoint& point, UINT keys) {
    m_impl->clock += 10;
    Input::Mouse(*this, QEvent::MouseButtonRelease, button, point, keys);
}

// With the clock at 0 the steps fall at 10000 (press), 10010 (release), 10020 (second press and
// double click) and 10030 (release).
void TWindowTester::DoubleClick(UINT button, const TPoint& point, UINT keys) {
    // What the toolkit sends for a double click: the second press, then the double click.
    ButtonDown(button, point, keys);
    ButtonUp(button, point, keys);
    m_impl->clock += 10;
    Input::Mouse(*this, QEvent::MouseButtonPress, button, point, keys);
    Input::Mouse(*this, QEvent::MouseButtonDblClick, button, point, keys);
    ButtonUp(button, point, keys);
}

void TWindowTester::Wheel(int delta, const TPoint& point, UINT keys) {
    QWindow* handle = InputWindowOf(m_impl->window);
    QWidget* widget = WidgetOf(&m_impl->window);
    if (handle == nullptr || widget == nullptr) return;
    const QPointF inTop = widget->mapTo(widget->window(), QPointF(point.x, point.y));
    const QPointF global = widget->mapToGlobal(QPointF(point.x, point.y));
    // The turn is given as a vertical angle, with no pixel distance. The toolkit also counts 120
    // per notch, positive away from the user, so delta passes unchanged.
    QWheelEvent event(inTop, global, QPoint(), QPoint(0, delta), m_impl->held, ModifiersOf(keys), Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(handle, &event);
}

void TWindowTester::MouseLeaves() {
    QWindow* handle = InputWindowOf(m_impl->window);
    if (handle == nullptr) return;
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(handle, &leave);
}

// The toolkit hands the key to whichever widget has the focus, which need not be this window. The
// text is not derived from the key: the caller passes what the key would type, or nothing.
void TWindowTester::PressKey(UINT virtualKey, UINT keys, const std::string& text) {
    QWindow* handle = InputWindowOf(m_impl->window);
    if (handle == nullptr) return;
    Qt::Key key = QtKeyOf(virtualKey);
    if (key == Qt::Key_Tab && (keys & MK_SHIFT)) key = Qt::Key_Backtab;  // as the desktop reports Shift+Tab
    const QString typed = QString::fromStdString(text);
    QKeyEvent down(QEvent::KeyPress, key, ModifiersOf(keys), typed);
    QApplication::sendEvent(handle, &down);
    QKeyEvent up(QEvent::KeyRelease, key, ModifiersOf(keys), typed);
    QApplication::sendEvent(handle, &up);
}

void TWindowTester::DropFiles(const std::vector<std::string>& paths, const TPoint& point) {
    QWidget* widget = WidgetOf(&m_impl->window);
    if (widget == nullptr) return;
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths) urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
    data.setUrls(urls);
    const QPointF at(point.x, point.y);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    // A drop event starts out ignored, so a widget that does not accept the enter gets no drop, as
    // with a real drag.
    if (!enter.isAccepted()) return;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

HCURSOR TWindowTester::ShownCursor() const {
    const QWidget* widget = WidgetOf(&m_impl->window);
    return widget ? CursorShownBy(*widget) : nullptr;
}

std::string TWindowTester::ShowToolTip() {
    QWidget* widget = WidgetOf(&m_impl->window);
    if (widget == nullptr) return {};
    QToolTip::hideText();
    const QPoint middle = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, middle, widget->mapToGlobal(middle));
    // A new event counts as accepted, so the flag is cleared to let the test below tell whether
    // the request was taken.
    help.setAccepted(false);
    QApplication::sendEvent(widget, &help);
    return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
}

std::vector<TWindowTester::TShownMenuItem> TWindowTester::OpenMenu(int position) {
    std::vector<TShownMenuItem> shown;
    QMenu* menu = BarMenuAt(m_impl->window, position);
    if (menu == nullptr) return shown;
    // What the toolkit does just before the menu appears.
    Q_EMIT menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        TShownMenuItem item;
        item.separator = action->isSeparator();
        item.popup = action->menu() != nullptr;
        item.text = action->text().toStdString();
        item.enabled = action->isEnabled();
        item.checked = action->isChecked();
        // An action without data, such as a separator may be, reads as id 0.
        item.id = action->data().toUInt();
        shown.push_back(item);
    }
    return shown;
}

bool TWindowTester::ChooseMenuItem(int position, UINT id) {
    // Called for its effect: whatever is connected to aboutToShow brings the items up to date
    // before they are searched. The menu is looked up afterwards.
    OpenMenu(position);
    QMenu* menu = BarMenuAt(m_impl->window, position);
    if (menu == nullptr) return false;
    for (QAction* action : menu->actions()) {
        // Only this menu's own items are searched, not those of its submenus. The first match
        // decides, and a disabled one is refused, as a click on it would be.
        if (!action->isSeparator() && action->menu() == nullptr && action->data().toUInt() == id) {
            if (!action->isEnabled()) return false;
            action->trigger();
            return true;
        }
    }
    return false;
}

std::vector<std::string> TWindowTester::MenuBarTexts() const {
    std::vector<std::string> texts;
    // isVisible also needs the window itself to be shown; until then the list is empty.
    if (QMenuBar* bar = MenuBarOf(m_impl->window); bar && bar->isVisible()) {
        for (QAction* action : bar->actions()) texts.push_back(action->text().toStdString());
    }
    return texts;
}

TRect TWindowTester::ShownFrameRect() const {
    const QWidget* top = TopOf(m_impl->window);
    if (top == nullptr) return {};
    const QRect g = top->frameGeometry();
    // Right and bottom lie one past the last pixel: left 10 and width 100 give 110, where
    // QRect::right() would say 109.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

bool TWindowTester::IsTopmost() const {
    const QWidget* top = TopOf(m_impl->window);
    return top != nullptr && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool TWindowTester::SaveShownImage(const std::string& path) const {
    QWidget* top = TopOf(m_impl->window);
    if (top == nullptr) return false;
    // The folder is made first because save does not create it; a failed save is reported as
    // false.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    return top->grab().save(QString::fromStdString(path), "PNG");
}

bool TWindowTester::SaveShownClientImage(const std::string& path) const {
    QWidget* widget = WidgetOf(&m_impl->window);
    if (widget == nullptr) return false;
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    // Takes only the window's own widget, while SaveShownImage takes the top one with any menu bar
    // and frame content around it.
    return widget->grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace owl
