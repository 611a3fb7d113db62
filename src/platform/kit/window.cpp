/*
 * Implements the base window on top of a toolkit widget: creation and teardown, message and
 * command dispatch, painting, geometry, timers and mouse capture. The window object can outlive
 * its widget: Create makes the widget, links it back to the object and opens the post box, and
 * Destroy undoes this but keeps the text. Painting goes into a back buffer that lasts between
 * paint events, while a pending region records which parts are stale. Posted messages return
 * through a receiver object on the event loop and enter WindowProc, which looks up the registered
 * handlers.
 */
#include "platform/kit/window.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTimerEvent>
#include <QVariant>
#include <algorithm>

#include "platform/gdi/color_p.h"
#include "platform/gdi/gdiobject_p.h"
#include "platform/gdi/paintdc.h"
#include "platform/kit/commandenabler.h"
#include "platform/kit/dropinfo.h"
#include "platform/kit/fonts_p.h"
#include "platform/kit/scroller.h"
#include "platform/kit/window_p.h"
#include "platform/kit/textcodec_p.h"

namespace owl {

namespace {
const char* const kOwnerProperty = "zt_owner";
}

QEvent::Type PostedMessageEvent::EventType() {
    // Registered once, on first use; the static keeps the same number for posting and for the test
    // in customEvent.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void MessageReceiver::customEvent(QEvent* event) {
    if (event->type() != PostedMessageEvent::EventType()) return;
    // Messages still queued when the window was destroyed go with it.
    if (!m_owner->IsCreated()) return;
    auto* posted = static_cast<PostedMessageEvent*>(event);
    m_owner->WindowProc(posted->message, posted->wParam, posted->lParam);
}

void MessageReceiver::timerEvent(QTimerEvent* event) {
    const auto& timers = m_owner->GetImpl().timers;
    // The map leads from the window's timer id to Qt's, so Qt's id has to be searched for by
    // value. EvTimer gets its id by value too, so a handler may kill the timer and erase this
    // entry.
    auto it = std::find_if(timers.begin(), timers.end(),
                           [event](const auto& entry) { return entry.second == event->timerId(); });
    if (it != timers.end() && m_owner->IsCreated()) m_owner->EvTimer(it->first);
}

QWidget* TopOf(const TWindow& window) {
    const TWindow::Impl& impl = window.GetImpl();
    // The outer widget is preferred where a control has one; the result is null when there is
    // neither.
    return impl.top ? impl.top.data() : impl.widget.data();
}

QSize ClientSizeOf(const TWindow& window) {
    const TWindow::Impl& impl = window.GetImpl();
    if (!impl.widget) return {0, 0};
    // Takes the bars off by their size hints, which do not depend on the bars having been laid
    // out. A 200 by 100 widget with a vertical bar 16 wide gives 184 by 100, and a widget narrower
    // than its bar gives 0, not a negative width.
    QSize size = impl.widget->size();
    if (impl.vBar) size.rwidth() -= impl.vBar->sizeHint().width();
    if (impl.hBar) size.rheight() -= impl.hBar->sizeHint().height();
    return size.expandedTo(QSize(0, 0));
}

TWindow* OwnerOf(const QObject* object) {
    if (object == nullptr) return nullptr;
    // An object without the property yields an empty variant, whose pointer value is null.
    return static_cast<TWindow*>(object->property(kOwnerProperty).value<void*>());
}

void SetOwner(QObject* object, TWindow* owner) {
    object->setProperty(kOwnerProperty, QVariant::fromValue(static_cast<void*>(owner)));
}

TWindow* NearestOwner(QObject* object) {
    // The search starts at the object itself and climbs, so a part inside a compound control
    // resolves to the window that owns the control.
    for (; object != nullptr; object = object->parent()) {
        if (TWindow* owner = OwnerOf(object)) return owner;
    }
    return nullptr;
}

void ActivateNow(QWidget* top) {
    if (top == nullptr || top == QApplication::activeWindow()) return;
    top->activateWindow();
    // The direct call is the only one that takes effect before the loop runs again.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    QApplication::setActiveWindow(top);
#pragma GCC diagnostic pop
}

QRect WindowRectOf(const QWidget& widget) {
    // A child's geometry is relative to its parent. A top window pairs the frame's corner with the
    // client size, the same pair that move and resize take, so a rectangle read here can be set
    // again without the window growing by its frame.
    if (!widget.isWindow()) return widget.geometry();
    return {widget.frameGeometry().topLeft(), widget.size()};
}

void PlaceWidget(QWidget& widget, const QPoint* place, const QSize* size) {
    // A null pointer leaves that part of the geometry as it is.
    if (size != nullptr) widget.resize(*size);
    if (place == nullptr) return;
    // For a top window the toolkit's move places the frame, not the client area.
    if (widget.isWindow() && *place == WindowRectOf(widget).topLeft()) return;
    widget.move(*place);
}

QWidget* WidgetOf(const TWindow* window) {
    return window ? window->GetImpl().widget.data() : nullptr;
}

QColor BackgroundOf(const QWidget& widget) {
    return widget.palette().color(QPalette::Window);
}

QSize PixelsPerInchOf(const TWindow& window) {
    const QWidget* widget = window.GetImpl().widget.data();
    return widget ? QSize(widget->logicalDpiX(), widget->logicalDpiY()) : QSize(96, 96);
}

TBitmap& BackBufferOf(TWindow& window) {
    TWindow::Impl& impl = window.GetImpl();
    const QWidget* widget = impl.widget.data();
    // At least 1 by 1, so that an empty client area still has a bitmap to draw on.
    const QSize size = widget ? ClientSizeOf(window).expandedTo(QSize(1, 1)) : QSize(1, 1);
    // While the size is unchanged the same buffer comes back with its picture, and only pending
    // parts need painting.
    if (impl.backBuffer && impl.backBuffer->Width() == size.width() && impl.backBuffer->Height() == size.height())
        return *impl.backBuffer;
    if (!widget) {
        impl.backBuffer.emplace(size.width(), size.height());
        return *impl.backBuffer;
    }
    // Filled once, with the background, not black first.
    impl.backBuffer.emplace(size.width(), size.height(), TColor(gdi::FromQRgb(BackgroundOf(*widget).rgb())));
    // A new buffer holds nothing but background, so the whole client area becomes stale and the
    // next paint draws all of it.
    impl.pending = QRegion(0, 0, size.width(), size.height());
    impl.eraseNext = true;
    return *impl.backBuffer;
}

void PaintThroughOwner(QWidget* widget, QPaintEvent* event) {
    TWindow* owner = OwnerOf(widget);
    if (owner == nullptr) return;
    TWindow::Impl& impl = owner->GetImpl();
    // Held here: a paint handler may resize or destroy the window, which replaces the buffer.
    const auto image = gdi::ImageOf(BackBufferOf(*owner));
    // Stale parts are drawn into the buffer first. With nothing pending the event is served from
    // the buffer alone, and with redraw off the old picture is shown and the pending region stays
    // for later.
    if (!impl.pending.isEmpty() && !impl.redrawOff) {
        // Copied before the paint handler runs, because impl.pending may change under it and the
        // area is needed afterwards.
        const QRegion invalid = impl.pending;
        {
            impl.painting = true;
            // Resets the flag on every way out of the block, exceptions included. An expired post
            // box means the window object went away during the paint, and then impl must not be
            // touched. It is declared before dc, so dc ends first, while the flag is still set.
            struct PaintingEnd {
                TWindow::Impl& impl;
                std::weak_ptr<PostBox> alive;
                ~PaintingEnd() {
                    if (!alive.expired()) impl.painting = false;
                }
            } paintingEnd{impl, impl.postBox};
            TPaintDC dc(*owner);
            TRect rect = dc.PaintRect();
            // With a scroller the paint draws the view: rectangles and origin move with it.
            if (owner->Scroller && owner->Scroller->AutoOrg) {
                // With an origin of y 50, a stale strip from 10 to 30 reaches Paint as 60 to 80,
                // and the viewport origin of -50 brings what is drawn there back to 10 to 30 in
                // the buffer.
                const TPoint origin = owner->Scroller->Origin();
                dc.SetViewportOrg(TPoint(-origin.x, -origin.y));
                rect = rect.OffsetBy(origin.x, origin.y);
            }
            owner->Paint(dc, dc.Erased(), rect);
        }
        // Invalid parts outside this event are shown by the next one.
        if (const QRegion rest = invalid - event->region(); !rest.isEmpty()) widget->update(rest);
    }
    QPainter screen(widget);
    // A rectangle at a time, each under a clip of its own: Qt copies such lines itself, where
    // under a region's clip it shares them out among its worker threads and waits for them.
    for (const QRect& part : event->region() & image->rect()) {
        screen.setClipRect(part);
        screen.drawImage(part.topLeft(), *image, part);
    }
    screen.setClipping(false);
    // The buffer holds the client area only; the corner square between the scroll bars is
    // the window's own, and an opaque widget keeps whatever was there before unless filled.
    for (const QRect& beyond : event->region() - image->rect()) screen.fillRect(beyond, BackgroundOf(*widget));
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    PaintThroughOwner(this, event);
}

// Only registers the object with its parent. There is no widget until Create, so the title waits
// in the Impl.
TWindow::TWindow(TWindow* parent, const std::string& title) : m_parent(parent), m_impl(std::make_unique<Impl>()) {
    m_impl->text = title;
    m_impl->receiver = std::make_unique<MessageReceiver>(this);
    if (m_parent != nullptr) m_parent->AddChild(this);
}

TWindow::~TWindow() {
    {
        // The box is closed under its mutex before anything else goes, so a thread inside
        // PostMessage has either posted already or finds the box closed. Such a thread may hold
        // the box a little longer than this object lives.
        std::lock_guard lock(m_impl->postBox->mutex);
        m_impl->postBox->open = false;
        m_impl->postBox->receiver = nullptr;
    }
    if (m_impl->widget) {
        const FocusReportPause pause;
        // The link back is cut before the delete, so that events sent while the widget goes away
        // find no owner.
        SetOwner(m_impl->widget, nullptr);
        if (m_impl->ownsWidget) delete TopOf(*this);
    }
    // The children are not deleted here. They lose their parent pointer so that their own
    // destructors do not call RemoveChild on an object that is gone.
    for (TWindow* child : m_children) child->m_parent = nullptr;
    if (m_parent != nullptr) m_parent->RemoveChild(this);
}

void TWindow::AddChild(TWindow* child) {
    m_children.push_back(child);
}

void TWindow::RemoveChild(TWindow* child) {
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

bool TWindow::IsCreated() const {
    return !m_impl->widget.isNull();
}

// The order matters: the owner link comes before input routing, and SetupWindow comes last, when
// the children exist for the transfer to fill and the post box already takes messages. Returns
// false when there is a widget already or when MakeWidget made none.
bool TWindow::Create() {
    if (IsCreated()) return false;
    MakeWidget();
    if (!m_impl->widget) return false;
    SetOwner(m_impl->widget, this);
    RouteInput(*this);
    MakeScrollBars(*this);
    // A new toolkit window has no text; an empty one would only undo a list's selection.
    if (m_impl->setText && !m_impl->text.empty()) m_impl->setText(TextFromBytes(m_impl->text));
    CreateChildren();
    {
        std::lock_guard lock(m_impl->postBox->mutex);
        // Opened on each Create, because Destroy closes the box and a window may be created again
        // afterwards.
        m_impl->postBox->receiver = m_impl->receiver.get();
        m_impl->postBox->open = true;
    }
    SetupWindow();
    return true;
}

void TWindow::MakeWidget() {
    auto* widget = new WindowWidget(WidgetOf(m_parent));
    // Qt then skips erasing the background before a paint event. PaintThroughOwner has to cover
    // the whole event region in return, from the buffer or with a background fill.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    m_impl->widget = widget;
    // Only a window without a parent shows its text as a title. A child gets no text functions
    // here, so its text stays in the Impl.
    if (m_parent == nullptr) {
        m_impl->setText = [widget](const QString& text) { widget->setWindowTitle(text); };
        m_impl->getText = [widget] { return widget->windowTitle(); };
        Qt::WindowFlags flags = widget->windowFlags();
        if (Attr.Style & WS_POPUP) flags |= Qt::FramelessWindowHint;
        if (Attr.ExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
        if (Attr.ExStyle & WS_EX_TOOLWINDOW) flags |= Qt::Tool;
        widget->setWindowFlags(flags);
    }
    // With neither dimension positive, the toolkit's default size and place stay. If only one is
    // given, the other becomes 1.
    if (Attr.W > 0 || Attr.H > 0) {
        // A top window's place is its frame's, so that its title bar shows where asked.
        widget->resize(std::max(Attr.W, 1), std::max(Attr.H, 1));
        widget->move(Attr.X, Attr.Y);
    }
    // A child follows its WS_VISIBLE bit, while a top window stays hidden until it is shown.
    if (m_parent != nullptr) widget->setVisible((Attr.Style & WS_VISIBLE) != 0);
}

void TWindow::CreateChildren() {
    // Walks a copy, because creating a child may add windows to m_children, which would invalidate
    // the iterators of a loop over it.
    const std::vector<TWindow*> children = m_children;
    for (TWindow* child : children) {
        if (!child->IsCreated() && child->CreatesWithParent()) child->Create();
    }
}

// Gives up the widget but keeps the object, its handlers and its list of children, so Create can
// be called again. The children go first, while their parent's widget still exists.
void TWindow::Destroy() {
    const FocusReportPause pause;
    for (TWindow* child : m_children) child->Destroy();
    for (const auto& [id, qtId] : m_impl->timers) m_impl->receiver->killTimer(qtId);
    m_impl->timers.clear();
    // Must come before the owner link is cut, since GetCapture finds the window through that link.
    if (GetCapture() == this) ReleaseCapture();
    {
        std::lock_guard lock(m_impl->postBox->mutex);
        m_impl->postBox->open = false;
    }
    if (!m_impl->widget) return;
    // Read while the widget is still attached; from then on GetText answers from this copy.
    m_impl->text = GetText();
    QWidget* widget = TopOf(*this);
    SetOwner(m_impl->widget, nullptr);
    // Cleared at once, although the toolkit window lives on until the loop runs, so IsCreated is
    // false from here and queued messages are dropped.
    m_impl->widget = nullptr;
    m_impl->top = nullptr;
    m_impl->backBuffer.reset();
    m_impl->pending = QRegion();
    m_impl->eraseNext = true;
    // When TopOf gave an outer widget, that is a different object from the one unlinked above.
    SetOwner(widget, nullptr);
    // A handler of this window may still be running, so the toolkit window goes once control
    // returns to the loop.
    if (m_impl->ownsWidget) {
        widget->hide();
        widget->deleteLater();
    }
}

void TWindow::SetupWindow() {
    // The base TransferData does nothing; a transfer dialog overrides it and fills its controls
    // from the record at this point.
    TransferData(tdSetData);
}

void TWindow::TransferData(TTransferDirection) {}

bool TWindow::CanClose() {
    // Asking stops at the first child that refuses, so the later ones are not asked. A window
    // without children may close.
    return std::all_of(m_children.begin(), m_children.end(), [](TWindow* child) { return child->CanClose(); });
}

void TWindow::SetText(const std::string& text) {
    // Stored even when a widget takes the text as well, so that it is there for a later Create and
    // for windows without text functions.
    m_impl->text = text;
    if (m_impl->widget && m_impl->setText) m_impl->setText(TextFromBytes(text));
}

std::string TWindow::GetText() const {
    // The widget's text comes first, as the user may have edited it since SetText.
    if (m_impl->widget && m_impl->getText) return m_impl->getText().toStdString();
    return m_impl->text;
}

void TWindow::Show(int cmdShow) {
    QWidget* widget = TopOf(*this);
    if (widget == nullptr) return;
    // Set on every call, so that one SW_SHOWNOACTIVATE does not carry over to a later normal show.
    widget->setAttribute(Qt::WA_ShowWithoutActivating, cmdShow == SW_SHOWNOACTIVATE);
    switch (cmdShow) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
        widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    default:
        widget->show();
        break;
    }
}

bool TWindow::IsWindowVisible() const {
    return TopOf(*this) && TopOf(*this)->isVisible();
}

bool TWindow::IsIconic() const {
    return TopOf(*this) && TopOf(*this)->isMinimized();
}

bool TWindow::IsZoomed() const {
    return TopOf(*this) && TopOf(*this)->isMaximized();
}

bool TWindow::SetWindowPos(TInsertAfter insertAfter, int x, int y, int cx, int cy, UINT flags) {
    QWidget* widget = TopOf(*this);
    if (widget == nullptr) return false;
    const QPoint place(x, y);
    const QSize size(cx, cy);
    // SWP_NOMOVE and SWP_NOSIZE become null pointers, so x and y or cx and cy are then ignored.
    PlaceWidget(*widget, (flags & SWP_NOMOVE) ? nullptr : &place, (flags & SWP_NOSIZE) ? nullptr : &size);
    if ((flags & SWP_NOZORDER) == 0) {
        if (widget->isWindow() && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
            const bool visible = widget->isVisible();
            widget->setWindowFlag(Qt::WindowStaysOnTopHint, insertAfter == HWND_TOPMOST);
            // Changing the flags hides a top window; it comes back as it was.
            if (visible) {
                widget->setAttribute(Qt::WA_ShowWithoutActivating, (flags & SWP_NOACTIVATE) != 0);
                widget->show();
            }
        }
        // Every value but HWND_BOTTOM raises the window, the two topmost ones included.
        if (insertAfter == HWND_BOTTOM)
            widget->lower();
        else
            widget->raise();
    }
    if (flags & SWP_SHOWWINDOW) {
        widget->setAttribute(Qt::WA_ShowWithoutActivating, (flags & SWP_NOACTIVATE) != 0);
        widget->show();
    }
    // Hiding comes after showing, so with both flags set the window ends up hidden.
    if (flags & SWP_HIDEWINDOW) widget->hide();
    return true;
}

void TWindow::BringWindowToTop() {
    if (QWidget* widget = TopOf(*this)) widget->raise();
}

void TWindow::EnableWindow(bool enable) {
    if (m_impl->widget) m_impl->widget->setEnabled(enable);
}

bool TWindow::IsWindowEnabled() const {
    return m_impl->widget && m_impl->widget->isEnabled();
}

void TWindow::SetFocus() {
    if (m_impl->widget) m_impl->widget->setFocus(Qt::OtherFocusReason);
}

bool TWindow::HasFocus() const {
    if (!m_impl->widget) return false;
    QWidget* top = m_impl->widget->window();
    // A top window remembers its focus widget while it is inactive, so the answer does not depend
    // on the application being in front. Focus in an inner widget, such as the edit field of a
    // combo box, counts as this window's.
    QWidget* focused = top ? top->focusWidget() : nullptr;
    return focused != nullptr && (focused == m_impl->widget || m_impl->widget->isAncestorOf(focused));
}

void TWindow::Invalidate(bool erase) {
    if (!m_impl->widget) return;
    // A request to erase is kept: a later call with false does not withdraw it.
    m_impl->eraseNext = m_impl->eraseNext || erase;
    m_impl->pending = QRect(QPoint(0, 0), ClientSizeOf(*this));
    // All but the scroll bars, which paint themselves when they change; the corner square
    // between them is the window's own and is painted with the client area.
    QRegion region(m_impl->widget->rect());
    if (m_impl->vBar) region -= m_impl->vBar->geometry();
    if (m_impl->hBar) region -= m_impl->hBar->geometry();
    m_impl->widget->update(region);
}

void TWindow::InvalidateRect(const TRect& rect, bool erase) {
    if (!m_impl->widget) return;
    m_impl->eraseNext = m_impl->eraseNext || erase;
    const QRect area(rect.left, rect.top, rect.Width(), rect.Height());
    // Rectangles add up until the next paint, where Invalidate replaces the region with the whole
    // client area.
    m_impl->pending += area;
    m_impl->widget->update(area);
}

// Paints the pending parts before returning, without waiting for the event loop. With redraw off
// they stay pending.
void TWindow::UpdateWindow() {
    // Inside a paint the rest is shown by the paint that is already running.
    if (m_impl->widget && !m_impl->pending.isEmpty() && !m_impl->painting && !m_impl->redrawOff)
        m_impl->widget->repaint(m_impl->pending);
}

void TWindow::SetRedraw(bool redraw) {
    // Calls do not nest: after several calls with false, a single true turns drawing on again. It
    // then invalidates everything, because changes made meanwhile were not painted.
    if (m_impl->redrawOff == !redraw) return;
    m_impl->redrawOff = !redraw;
    if (redraw) Invalidate(true);
}

bool TWindow::IsRedrawOn() const {
    return !m_impl->redrawOff;
}

TRect TWindow::GetClientRect() const {
    const QSize size = ClientSizeOf(*this);
    return {0, 0, size.width(), size.height()};
}

TRect TWindow::GetWindowRect() const {
    const QWidget* widget = TopOf(*this);
    if (widget == nullptr) return {};
    const QRect g = WindowRectOf(*widget);
    // The right and bottom edges are exclusive, and QRect's own right() is one less. Left 10 and
    // width 100 give 110, where right() would give 109.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void TWindow::ScreenToClient(TPoint& point) const {
    if (!m_impl->widget) return;
    const QPoint local = m_impl->widget->mapFromGlobal(QPoint(point.x, point.y));
    point = {local.x(), local.y()};
}

void TWindow::ClientToScreen(TPoint& point) const {
    if (!m_impl->widget) return;
    const QPoint global = m_impl->widget->mapToGlobal(QPoint(point.x, point.y));
    point = {global.x(), global.y()};
}

void TWindow::MoveWindow(const TRect& rect) {
    QWidget* widget = TopOf(*this);
    if (!widget) return;
    // A dialog's frame is fixed to its size; moving it to a new size keeps it fixed there.
    if (widget->isWindow() && widget->minimumSize() == widget->maximumSize())
        widget->setFixedSize(rect.Width(), rect.Height());
    const QPoint place(rect.left, rect.top);
    const QSize size(rect.Width(), rect.Height());
    PlaceWidget(*widget, &place, &size);
}

bool TWindow::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The local shared pointer keeps the box alive to the end of the call, and being declared
    // before the lock it outlasts the unlocking. The mutex keeps Destroy and the destructor from
    // closing the box between the test and the post.
    std::shared_ptr<PostBox> box = m_impl->postBox;
    std::lock_guard lock(box->mutex);
    if (!box->open || box->receiver == nullptr) return false;
    // Qt takes ownership of the event and deletes it after delivery. The handler runs later, in
    // the receiver's thread.
    QCoreApplication::postEvent(box->receiver, new PostedMessageEvent(message, wParam, lParam));
    return true;
}

LRESULT TWindow::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A direct call: the handler runs in the caller's thread and its result comes back, without
    // the post box and with or without a widget.
    return WindowProc(message, wParam, lParam);
}

void TWindow::SetMessageHandler(UINT message, TMessageHandler handler) {
    m_messageHandlers[message] = std::move(handler);
}

void TWindow::SetCommandHandler(int id, std::function<void()> handler) {
    m_commandHandlers[id] = std::move(handler);
}

void TWindow::SetCommandEnabler(int id, std::function<void(TCommandEnabler&)> enabler) {
    m_commandEnablers[id] = std::move(enabler);
}

bool TWindow::EvCommandEnable(TCommandEnabler& enabler) {
    // Without an enabler for the id nothing is marked and the result is false. With one, the
    // command counts as handled whatever the enabler did.
    auto it = m_commandEnablers.find(static_cast<int>(enabler.GetId()));
    if (it == m_commandEnablers.end()) return false;
    it->second(enabler);
    enabler.SetHandled();
    return true;
}

void TWindow::SetNotifyHandler(int id, int code, std::function<void()> handler) {
    m_notifyHandlers[{id, code}] = std::move(handler);
}

void TWindow::SetNotifyHandler(int id, std::function<void(int)> handler) {
    m_anyNotifyHandlers[id] = std::move(handler);
}

// Runs at most one handler, the most specific first: id and code together, then the id with any
// code, then the plain command handler. The last answers only code 0, which is also what a wParam
// holding nothing but an id carries.
bool TWindow::EvCommand(int id, int notifyCode) {
    if (auto it = m_notifyHandlers.find({id, notifyCode}); it != m_notifyHandlers.end()) {
        it->second();
        return true;
    }
    if (auto it = m_anyNotifyHandlers.find(id); it != m_anyNotifyHandlers.end()) {
        it->second(notifyCode);
        return true;
    }
    if (notifyCode == BN_CLICKED) {
        if (auto it = m_commandHandlers.find(id); it != m_commandHandlers.end()) {
            it->second();
            return true;
        }
    }
    return false;
}

LRESULT TWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A command posted or sent to the window: the id in the low word, the code in the high.
    if (message == WM_COMMAND) {
        // A wParam of 0x03000BB8 splits into id 0x0BB8, which is 3000, and code 0x300, which is
        // EN_CHANGE. The result is 0 whether or not a handler was found.
        EvCommand(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    }
    auto it = m_messageHandlers.find(message);
    return it == m_messageHandlers.end() ? 0 : it->second(wParam, lParam);
}

void TWindow::Paint(TDC&, bool, TRect&) {}

// The base handlers from here on mostly just pass the event to the widget's own handling, so an
// override that wants the normal behaviour too calls its base version.
void TWindow::EvMouseMove(UINT, const TPoint&) {
    DefaultProcessing();
}

void TWindow::EvMouseLeave() {
    DefaultProcessing();
}
void TWindow::EvLButtonDown(UINT, const TPoint&) {
    DefaultProcessing();
}
void TWindow::EvLButtonUp(UINT, const TPoint&) {
    DefaultProcessing();
}
void TWindow::EvLButtonDblClk(UINT, const TPoint&) {
    DefaultProcessing();
}
void TWindow::EvRButtonDown(UINT, const TPoint&) {
    DefaultProcessing();
}
void TWindow::EvRButtonDblClk(UINT, const TPoint&) {
    DefaultProcessing();
}
void TWindow::EvMouseWheel(UINT, int, const TPoint&) {
    DefaultProcessing();
}
void TWindow::EvKeyDown(UINT, UINT, UINT) {
    DefaultProcessing();
}
void TWindow::EvChar(UINT, UINT, UINT) {
    DefaultProcessing();
}
void TWindow::EvSetFocus(TWindow*) {
    DefaultProcessing();
}
void TWindow::EvKillFocus(TWindow*) {
    DefaultProcessing();
}
void TWindow::EvShowWindow(bool, UINT) {
    DefaultProcessing();
}
bool TWindow::EvSetCursor(TWindow*, UINT, UINT) {
    return false;
}
void TWindow::EvTimer(UINT) {}
void TWindow::EvDropFiles(TDropInfo) {}

void TWindow::EvSize(UINT, const TSize&) {
    // The scroller's page follows the client size, so an override that leaves out the base call
    // has to update it itself.
    if (Scroller) Scroller->SetPageSize();
    DefaultProcessing();
}

void TWindow::EvHScroll(UINT scrollCode, UINT thumbPos, TWindow*) {
    if (Scroller) Scroller->HScroll(scrollCode, static_cast<int>(thumbPos));
}

void TWindow::EvVScroll(UINT scrollCode, UINT thumbPos, TWindow*) {
    if (Scroller) Scroller->VScroll(scrollCode, static_cast<int>(thumbPos));
}

void TWindow::DefaultProcessing() {
    Impl::Dispatch* dispatch = m_impl->dispatch;
    // There is no dispatch outside an event, for example when a handler is called directly, and
    // then nothing happens. The flag is set before the event goes out, so neither a second call
    // nor one made from within the widget's handling processes the event twice.
    if (dispatch == nullptr || dispatch->defaultDone) return;
    dispatch->defaultDone = true;
    // The object's own handling, past the event filters (the router among them).
    dispatch->target->event(dispatch->event);
}

bool TWindow::SetTimer(UINT timerId, UINT elapse) {
    if (!m_impl->widget) return false;
    // An id in use is restarted, not doubled. If Qt then cannot start a timer it returns 0, and
    // the earlier timer is gone as well.
    KillTimer(timerId);
    // An elapse of 0 is raised to 1 millisecond, because Qt fires a zero timer on every pass of
    // the loop.
    const int qtId = m_impl->receiver->startTimer(static_cast<int>(std::max<UINT>(elapse, 1)), Qt::PreciseTimer);
    if (qtId == 0) return false;
    m_impl->timers[timerId] = qtId;
    return true;
}

bool TWindow::KillTimer(UINT timerId) {
    auto it = m_impl->timers.find(timerId);
    if (it == m_impl->timers.end()) return false;
    m_impl->receiver->killTimer(it->second);
    m_impl->timers.erase(it);
    return true;
}

namespace {
QPointer<QWidget>& CaptureWidget() {
    // One pointer serves the whole application, and it turns null by itself when Qt deletes the
    // widget.
    static QPointer<QWidget> widget;
    return widget;
}
}  // namespace

void TWindow::SetCapture() {
    if (!m_impl->widget) return;
    // A grab held by another window's widget is released before this one takes the mouse.
    if (QWidget* previous = CaptureWidget(); previous && previous != m_impl->widget) previous->releaseMouse();
    m_impl->widget->grabMouse();
    CaptureWidget() = m_impl->widget;
}

void TWindow::ReleaseCapture() {
    QWidget* captured = CaptureWidget();
    if (captured == nullptr) return;
    captured->releaseMouse();
    CaptureWidget() = nullptr;
}

TWindow* TWindow::GetCapture() {
    // Null when nothing is captured or when the captured widget has no owner link any more.
    return OwnerOf(CaptureWidget().data());
}

void TWindow::DragAcceptFiles(bool accept) {
    if (accept)
        Attr.ExStyle |= WS_EX_ACCEPTFILES;
    else
        Attr.ExStyle &= ~WS_EX_ACCEPTFILES;
    if (m_impl->widget) m_impl->widget->setAcceptDrops(accept);
}

void TWindow::SetBkgndColor(COLORREF color) {
    if (!m_impl->widget) return;
    QPalette palette = m_impl->widget->palette();
    // BackgroundOf reads this same palette entry, so new back buffers and the fill beyond the
    // buffer use the colour too. It is not remembered without a widget, so the window must be
    // created first.
    palette.setColor(QPalette::Window, gdi::ToQColor(color));
    m_impl->widget->setPalette(palette);
    m_impl->widget->setAutoFillBackground(true);
    Invalidate(true);
}

void TWindow::SetWindowFont(const LOGFONTA& font) {
    if (m_impl->widget) m_impl->widget->setFont(FontFromLogFont(font));
}

TWindow* TWindow::ChildWithId(int id) const {
    // Looks at direct children only, in the order they were added, so with duplicate ids the first
    // one wins.
    auto it = std::find_if(m_children.begin(), m_children.end(), [id](TWindow* c) { return c->GetId() == id; });
    return it == m_children.end() ? nullptr : *it;
}

}  // namespace owl
