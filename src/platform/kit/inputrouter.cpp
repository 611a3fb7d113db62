// Turns the toolkit's events on a window's toolkit window into the window's handlers, and
// keeps the window's scroll bars.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QResizeEvent>
#include <QStyleHints>
#include <QUrl>
#include <QWheelEvent>
#include <vector>

#include "platform/gdi/gdiobject_p.h"
#include "platform/kit/dropinfo.h"
#include "platform/kit/keys_p.h"
#include "platform/kit/scroller.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {

// The client widget that last got a mouse move or press, read by MouseWindow. The pointer turns
// null by itself when the widget is destroyed.
QPointer<QWidget>& MouseWidget() {
    static QPointer<QWidget> widget;
    return widget;
}

// The client widget that last lost the focus, kept from its FocusOut to the next FocusIn so that
// EvSetFocus can name the window before it.
QPointer<QWidget>& LastFocusLost() {
    static QPointer<QWidget> widget;
    return widget;
}

// Fractions are cut toward zero: 12.7 becomes 12 and -0.5 becomes 0.
TPoint PointOf(const QPointF& point) {
    return {static_cast<int>(point.x()), static_cast<int>(point.y())};
}

// Runs one handler for a toolkit event. A handler that does not ask for the toolkit's own
// handling swallows the event, as a window procedure that does not pass a message on.
template <class Handler>
bool Dispatch(TWindow& owner, QObject* target, QEvent* event, Handler handler) {
    TWindow::Impl& impl = owner.GetImpl();
    // The record lives on this stack frame and is reachable through the window only while the
    // handler runs. The outer one is kept because a handler can cause another event on the same
    // window before it returns.
    TWindow::Impl::Dispatch current{target, event, false};
    TWindow::Impl::Dispatch* outer = impl.dispatch;
    impl.dispatch = &current;
    // The handler may destroy the window object; then there is nothing to restore.
    const std::weak_ptr<PostBox> alive = impl.postBox;
    handler();
    // The window's Impl went with it, so neither the reference nor the outer record may be
    // touched. True stops the toolkit from delivering the event further.
    if (alive.expired()) return true;
    impl.dispatch = outer;
    if (!current.defaultDone) event->accept();
    return true;
}

// Asks the windows from the top down whether they set the cursor themselves.
void AskSetCursor(TWindow& window, UINT mouseMessage) {
    // The chain is collected from the window upward and walked backward, so a frame is asked
    // before its child, and the first to answer true ends the search.
    std::vector<TWindow*> chain;
    for (TWindow* w = &window; w != nullptr; w = w->GetParent()) chain.push_back(w);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->EvSetCursor(&window, HTCLIENT, mouseMessage)) return;
    }
}

// The press that the toolkit follows with a double click (the same button on the same window,
// soon enough and near enough, as the toolkit decides) is not a press of its own: the
// double click stands in its place.
bool IsSecondClick(QObject* target, const QMouseEvent& event) {
    struct LastPress {
        QPointer<QObject> target;
        Qt::MouseButton button = Qt::NoButton;
        quint64 time = 0;
        QPointF where;
    };
    // One record serves all windows, so a press on another window in between breaks a double
    // click.
    static LastPress last;
    const QStyleHints* hints = QGuiApplication::styleHints();
    // The times compared below are unsigned: a press stamped earlier than the last one gives a
    // huge difference and does not count as second.
    const QPointF moved = event.globalPosition() - last.where;
    // An event made without a time (by a program) never makes a double click.
    const bool second = event.timestamp() != 0 && last.target == target && last.button == event.button() &&
                        event.timestamp() - last.time < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
                        moved.manhattanLength() <= hints->mouseDoubleClickDistance();
    // With an interval of 400 ms, presses at 1000, 1200 and 1400 on one spot give a first, a
    // second and again a first, because the record is emptied at 1200.
    if (second)
        last = {};  // a third press starts again
    else
        last = {target, event.button(), event.timestamp(), event.globalPosition()};
    return second;
}

// True means the event is used up, whether or not a handler did anything with it. False, as for
// the middle button's first press, leaves it to the toolkit.
bool RouteMouse(TWindow& owner, QObject* target, QMouseEvent* event) {
    const UINT keys = MouseKeysOf(event->buttons(), event->modifiers());
    const TPoint point = PointOf(event->position());
    const Qt::MouseButton button = event->button();
    switch (event->type()) {
    case QEvent::MouseMove:
        MouseWidget() = owner.GetImpl().widget;
        AskSetCursor(owner, WM_MOUSEMOVE);
        return Dispatch(owner, target, event, [&] { owner.EvMouseMove(keys, point); });
    case QEvent::MouseButtonPress:
        MouseWidget() = owner.GetImpl().widget;
        // The press is dropped here, and the toolkit's own double-click event brings
        // EvLButtonDblClk or EvRButtonDblClk. The window therefore gets one button-down for a
        // double click, not two.
        if (IsSecondClick(target, *event)) return true;
        if (button == Qt::LeftButton) {
            AskSetCursor(owner, WM_LBUTTONDOWN);
            return Dispatch(owner, target, event, [&] { owner.EvLButtonDown(keys, point); });
        }
        if (button == Qt::RightButton) {
            AskSetCursor(owner, WM_RBUTTONDOWN);
            return Dispatch(owner, target, event, [&] { owner.EvRButtonDown(keys, point); });
        }
        return false;
    case QEvent::MouseButtonRelease:
        // Only the left button's release has a handler; the others go to the toolkit.
        if (button == Qt::LeftButton) return Dispatch(owner, target, event, [&] { owner.EvLButtonUp(keys, point); });
        return false;
    case QEvent::MouseButtonDblClick:
        if (button == Qt::LeftButton)
            return Dispatch(owner, target, event, [&] { owner.EvLButtonDblClk(keys, point); });
        if (button == Qt::RightButton)
            return Dispatch(owner, target, event, [&] { owner.EvRButtonDblClk(keys, point); });
        return false;
    default:
        return false;
    }
}

bool RouteKey(TWindow& owner, QObject* target, QKeyEvent* event) {
    const UINT key = VirtualKeyOf(*event);
    const UINT character = CharacterOf(*event);
    const UINT flags = event->isAutoRepeat() ? 0x4000 : 0;  // the key was down already
    // Shift+Tab arrives as its own key; the message has only the Tab and the Shift held.
    const TKeyEventModifiers modifiers(event->key() == Qt::Key_Backtab ? event->modifiers() | Qt::ShiftModifier
                                                                       : event->modifiers());
    // Both handlers run under one dispatch record, so the event is accepted only if neither of
    // them asked for the toolkit's handling. A key that gives no character brings EvKeyDown alone.
    return Dispatch(owner, target, event, [&] {
        owner.EvKeyDown(key, 1, flags);
        if (character != 0) owner.EvChar(character, 1, flags);
    });
}

std::vector<std::string> LocalFilesOf(const QMimeData* data) {
    std::vector<std::string> files;
    if (data == nullptr) return files;
    // Links that are not local files are passed over: a drag with one file and one web address
    // yields one path. An empty list makes the callers refuse the drag.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    }
    return files;
}

UINT SizeTypeOf(const TWindow& window) {
    const QWidget* top = TopOf(window);
    // A widget placed inside another one has no minimized or maximized state of its own.
    if (top == nullptr || !top->isWindow()) return SIZE_RESTORED;
    // Tested first, because a maximized window that is then minimized can carry both states.
    if (top->isMinimized()) return SIZE_MINIMIZED;
    return top->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

bool RouteOther(TWindow& owner, QObject* target, QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const UINT keys = MouseKeysOf(wheel->buttons(), wheel->modifiers());
        const QPoint angle = wheel->angleDelta();
        // A sideways turn goes through the same handler: y 0 with x -120 is reported as -120. When
        // both are set, y wins.
        const int delta = angle.y() != 0 ? angle.y() : angle.x();
        // The wheel handler gets a point on the screen, unlike the button and move handlers, whose
        // points are relative to the client widget.
        const TPoint screen = PointOf(wheel->globalPosition());
        return Dispatch(owner, target, event, [&] { owner.EvMouseWheel(keys, delta, screen); });
    }
    case QEvent::KeyPress:
        return RouteKey(owner, target, static_cast<QKeyEvent*>(event));
    case QEvent::Resize: {
        // The bars are placed before the handler runs, so that it finds them where the new size
        // puts them. The size it gets is the client area's, not the whole widget's.
        PlaceScrollBars(owner);
        const QSize size = ClientSizeOf(owner);
        return Dispatch(owner, target, event,
                        [&] { owner.EvSize(SizeTypeOf(owner), TSize(size.width(), size.height())); });
    }
    case QEvent::FocusIn: {
        TWindow* lost = NearestOwner(LastFocusLost().data());
        return Dispatch(owner, target, event, [&] { owner.EvSetFocus(lost); });
    }
    case QEvent::FocusOut: {
        // The toolkit sends FocusOut to the old widget before FocusIn to the new one, so what is
        // stored here is what FocusIn reads.
        LastFocusLost() = owner.GetImpl().widget;
        // The toolkit has already moved its focus widget on by now, so this finds the window that
        // gains the focus.
        TWindow* gains = NearestOwner(QApplication::focusWidget());
        return Dispatch(owner, target, event, [&] { owner.EvKillFocus(gains); });
    }
    case QEvent::Leave:
        return Dispatch(owner, target, event, [&] { owner.EvMouseLeave(); });
    case QEvent::Show:
    case QEvent::Hide: {
        const bool show = event->type() == QEvent::Show;
        return Dispatch(owner, target, event, [&] { owner.EvShowWindow(show, 0); });
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The enter and move events both derive from the drop event, which makes the cast valid.
        // Both have to be accepted, or the toolkit delivers no drop.
        auto* drag = static_cast<QDropEvent*>(event);
        if (LocalFilesOf(drag->mimeData()).empty()) return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::string> files = LocalFilesOf(drop->mimeData());
        if (files.empty()) return false;
        drop->acceptProposedAction();
        return Dispatch(owner, target, event, [&] { owner.EvDropFiles(TDropInfo(std::move(files))); });
    }
    default:
        return false;
    }
}

// Names what a disabled window is denied. Resize, focus, show and hide are not on the list and
// still reach it.
bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        return true;
    default:
        return false;
    }
}

// While a window holds the capture, the mouse over any other window of ours is its.
bool RouteToCapture(TWindow& captured, QMouseEvent* mouse) {
    QWidget* widget = captured.GetImpl().widget;
    if (widget == nullptr) return false;
    // The point is worked out anew for the captured window and may lie outside it: with its corner
    // at (100, 100) on the screen, a mouse at (90, 130) becomes (-10, 30).
    const QPointF local = widget->mapFromGlobal(mouse->globalPosition());
    QMouseEvent moved(mouse->type(), local, local, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                      mouse->modifiers());
    // A newly made event has time 0, which IsSecondClick takes for one made by a program; without
    // the copy no double click would be found during a capture.
    moved.setTimestamp(mouse->timestamp());
    // The result is dropped on purpose: the window under the mouse must not get the event even if
    // the captured one has no use for it.
    RouteMouse(captured, widget, &moved);
    mouse->accept();
    return true;
}

class InputRouter : public QObject {
public:
    static InputRouter& Instance() {
        static auto* router = new InputRouter;  // lives as long as the program
        return *router;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        TWindow* owner = OwnerOf(watched);
        // Only the client widget's own events are routed; another toolkit object with the same
        // owner keeps its events.
        if (owner == nullptr || owner->GetImpl().widget.data() != watched) return false;
        // DefaultProcessing of this very event passes through.
        if (const auto* current = owner->GetImpl().dispatch; current != nullptr && current->event == event)
            return false;
        // A disabled window gets no input.
        if (!owner->GetImpl().widget->isEnabled() && IsInput(event->type())) return false;
        if (auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
            // The capture redirects mouse events alone; wheel and key events still go to the
            // window they were sent to.
            if (TWindow* captured = TWindow::GetCapture(); captured != nullptr && captured != owner)
                return RouteToCapture(*captured, mouse);
            const bool routed = RouteMouse(*owner, watched, mouse);
            // Mouse messages belong to the window under the mouse; they never pass to its
            // parent as the toolkit's ignored events would.
            if (routed) mouse->accept();
            return routed;
        }
        return RouteOther(*owner, watched, event);
    }
};

UINT ScrollCodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
        return SB_THUMBTRACK;
    default:
        // Stands for an action without a scroll code; MakeBar drops it.
        return SB_ENDSCROLL;
    }
}

void SendScroll(TWindow& window, bool horizontal, UINT code, int thumb) {
    if (horizontal)
        window.EvHScroll(code, static_cast<UINT>(thumb), nullptr);
    else
        window.EvVScroll(code, static_cast<UINT>(thumb), nullptr);
}

QScrollBar* MakeBar(TWindow& window, Qt::Orientation orientation) {
    auto* bar = new QScrollBar(orientation, window.GetImpl().widget);
    const bool horizontal = orientation == Qt::Horizontal;
    // The toolkit emits this after moving the slider position but before taking it as the value,
    // so a position set here replaces its own. If a line step leads from 40 to 45 but the scroller
    // stops at 42, the bar ends at 42. While the thumb is dragged the position is left alone, so
    // that it stays under the mouse.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [&window, bar, horizontal](int action) {
        const UINT code = ScrollCodeOf(action);
        if (code == SB_ENDSCROLL) return;
        SendScroll(window, horizontal, code, bar->sliderPosition());
        // The bar shows where the window went, not where the action alone would lead.
        if (code != SB_THUMBTRACK && window.Scroller)
            bar->setSliderPosition(static_cast<int>(horizontal ? window.Scroller->XPos : window.Scroller->YPos));
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [&window, bar, horizontal] {
        SendScroll(window, horizontal, SB_THUMBPOSITION, bar->sliderPosition());
        // The thumb now moves to where the scroller really is, which tracking did not do.
        SyncScrollBars(window);
    });
    bar->show();
    return bar;
}

void SyncBar(QScrollBar* bar, long pos, long range, long page, int line) {
    if (bar == nullptr) return;
    // Holds back the bar's signals until the function returns, so that setting its figures is not
    // announced as a change.
    const QSignalBlocker blocker(bar);
    // The last position is the one that shows the last page: range 100 with page 30 gives 0 to 70.
    // Range 20 with page 30 gives 0, and the bar is disabled.
    const long top = std::max(0L, range - page);
    bar->setRange(0, static_cast<int>(top));
    bar->setPageStep(static_cast<int>(std::max(1L, page)));
    bar->setSingleStep(std::max(1, line));
    // Set after the range, because the toolkit clamps the value to the range in force.
    bar->setValue(static_cast<int>(pos));
    bar->setEnabled(top > 0);
}

}  // namespace

// Needs the toolkit widget, so it does nothing for a window that has not been created.
void RouteInput(TWindow& window) {
    QWidget* widget = window.GetImpl().widget;
    if (widget == nullptr) return;
    widget->installEventFilter(&InputRouter::Instance());
    // Every move reaches the window, not only those with a button held.
    widget->setMouseTracking(true);
    // Without this the toolkit sends the widget no drag or drop events.
    if (window.Attr.ExStyle & WS_EX_ACCEPTFILES) widget->setAcceptDrops(true);
}

TWindow* MouseWindow() {
    // The window with the capture goes first, as in the event filter. Otherwise it is the one the
    // mouse was last seen on, even after the mouse has left it; null is possible.
    if (TWindow* captured = TWindow::GetCapture()) return captured;
    return OwnerOf(MouseWidget().data());
}

void MakeScrollBars(TWindow& window) {
    TWindow::Impl& impl = window.GetImpl();
    if (impl.widget == nullptr) return;
    // Bars already made are kept, so a repeated call only places and synchronizes them.
    if ((window.Attr.Style & WS_VSCROLL) && !impl.vBar) impl.vBar = MakeBar(window, Qt::Vertical);
    if ((window.Attr.Style & WS_HSCROLL) && !impl.hBar) impl.hBar = MakeBar(window, Qt::Horizontal);
    PlaceScrollBars(window);
    SyncScrollBars(window);
}

void PlaceScrollBars(TWindow& window) {
    TWindow::Impl& impl = window.GetImpl();
    if (impl.widget == nullptr) return;
    const QSize full = impl.widget->size();
    const QSize client = ClientSizeOf(window);
    // A 200 by 100 widget with a 184 by 84 client area gets a vertical bar 16 wide and 84 high at
    // x 184, and below it a horizontal one 184 wide and 16 high. The corner between them stays
    // free.
    if (impl.vBar) impl.vBar->setGeometry(client.width(), 0, full.width() - client.width(), client.height());
    if (impl.hBar) impl.hBar->setGeometry(0, client.height(), client.width(), full.height() - client.height());
}

void SyncScrollBars(TWindow& window) {
    TWindow::Impl& impl = window.GetImpl();
    const TScroller* s = window.Scroller.get();
    // Without a scroller there is nothing to move through, so both bars go to 0 and are disabled.
    if (s == nullptr) {
        SyncBar(impl.hBar, 0, 0, 1, 1);
        SyncBar(impl.vBar, 0, 0, 1, 1);
        return;
    }
    SyncBar(impl.hBar, s->XPos, s->XRange, s->XPage, s->XLine);
    SyncBar(impl.vBar, s->YPos, s->YRange, s->YPage, s->YLine);
}

void ScrollClientArea(TWindow& window, int dx, int dy) {
    TWindow::Impl& impl = window.GetImpl();
    if (impl.widget == nullptr || (dx == 0 && dy == 0)) return;
    const auto image = gdi::ImageOf(BackBufferOf(window));
    const QRegion all(image->rect());
    if (impl.painting) {
        // A paint is drawing into the buffer now: it is all drawn again instead.
        impl.pending = all;
        // What was drawn so far in this paint may lie at the old offset, so the background is
        // erased again too.
        impl.eraseNext = true;
        impl.widget->update(image->rect());
        return;
    }
    {
        // Source and target overlap in one buffer, so the pixels are drawn from a copy. The block
        // ends the painter before the buffer is used further.
        const QImage before = image->copy();
        QPainter painter(image.get());
        // Replaces the pixels, alpha included, instead of blending them over the old ones.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(dx, dy, before);
    }
    // The part still covered after the move. For a 100 by 50 buffer and dy -10 this is rows 0 to
    // 39, which leaves rows 40 to 49 to be drawn.
    const QRegion kept = all & all.translated(dx, dy);
    // Areas that were waiting to be drawn have moved along with the pixels. They are shifted, cut
    // to the buffer and joined with the strip laid bare.
    impl.pending.translate(dx, dy);
    impl.pending = (impl.pending & all) + (all - kept);
    impl.eraseNext = true;
    // The whole widget is refreshed, since the kept pixels have changed place as well.
    impl.widget->update(image->rect());
}

}  // namespace owl
