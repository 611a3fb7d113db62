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

namespace owl {

namespace {
const char* const kOwnerProperty = "zt_owner";
}

QEvent::Type PostedMessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void MessageReceiver::customEvent(QEvent* event) {
    if (event->type() != PostedMessageEvent::EventType())
        return;
    // Messages still queued when the window was destroyed go with it.
    if (!owner_->IsCreated())
        return;
    auto* posted = static_cast<PostedMessageEvent*>(event);
    owner_->WindowProc(posted->message, posted->wParam, posted->lParam);
}

void MessageReceiver::timerEvent(QTimerEvent* event) {
    const auto& timers = owner_->GetImpl().timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [event](const auto& entry) { return entry.second == event->timerId(); });
    if (it != timers.end() && owner_->IsCreated())
        owner_->EvTimer(it->first);
}

QWidget* TopOf(const TWindow& window) {
    const TWindow::Impl& impl = window.GetImpl();
    return impl.top ? impl.top.data() : impl.widget.data();
}

QSize ClientSizeOf(const TWindow& window) {
    const TWindow::Impl& impl = window.GetImpl();
    if (!impl.widget)
        return {0, 0};
    QSize size = impl.widget->size();
    if (impl.vBar)
        size.rwidth() -= impl.vBar->sizeHint().width();
    if (impl.hBar)
        size.rheight() -= impl.hBar->sizeHint().height();
    return size.expandedTo(QSize(0, 0));
}

TWindow* OwnerOf(const QObject* object) {
    if (object == nullptr)
        return nullptr;
    return static_cast<TWindow*>(object->property(kOwnerProperty).value<void*>());
}

void SetOwner(QObject* object, TWindow* owner) {
    object->setProperty(kOwnerProperty, QVariant::fromValue(static_cast<void*>(owner)));
}

TWindow* NearestOwner(QObject* object) {
    for (; object != nullptr; object = object->parent()) {
        if (TWindow* owner = OwnerOf(object))
            return owner;
    }
    return nullptr;
}

void ActivateNow(QWidget* top) {
    if (top == nullptr || top == QApplication::activeWindow())
        return;
    top->activateWindow();
    // The direct call is the only one that takes effect before the loop runs again.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    QApplication::setActiveWindow(top);
#pragma GCC diagnostic pop
}

QWidget* WidgetOf(const TWindow* window) { return window ? window->GetImpl().widget.data() : nullptr; }

QColor BackgroundOf(const QWidget& widget) { return widget.palette().color(QPalette::Window); }

QSize PixelsPerInchOf(const TWindow& window) {
    const QWidget* widget = window.GetImpl().widget.data();
    return widget ? QSize(widget->logicalDpiX(), widget->logicalDpiY()) : QSize(96, 96);
}

TBitmap& BackBufferOf(TWindow& window) {
    TWindow::Impl& impl = window.GetImpl();
    const QWidget* widget = impl.widget.data();
    const QSize size = widget ? ClientSizeOf(window).expandedTo(QSize(1, 1)) : QSize(1, 1);
    if (impl.backBuffer && impl.backBuffer->Width() == size.width() && impl.backBuffer->Height() == size.height())
        return *impl.backBuffer;
    impl.backBuffer.emplace(size.width(), size.height());
    if (widget) {
        gdi::ImageOf(*impl.backBuffer)->fill(BackgroundOf(*widget));
        impl.pending = QRegion(0, 0, size.width(), size.height());
        impl.eraseNext = true;
    }
    return *impl.backBuffer;
}

void PaintThroughOwner(QWidget* widget, QPaintEvent* event) {
    TWindow* owner = OwnerOf(widget);
    if (owner == nullptr)
        return;
    TWindow::Impl& impl = owner->GetImpl();
    // Held here: a paint handler may resize or destroy the window, which replaces the buffer.
    const auto image = gdi::ImageOf(BackBufferOf(*owner));
    if (!impl.pending.isEmpty()) {
        const QRegion invalid = impl.pending;
        {
            impl.painting = true;
            struct PaintingEnd {
                TWindow::Impl& impl;
                std::weak_ptr<PostBox> alive;
                ~PaintingEnd() {
                    if (!alive.expired())
                        impl.painting = false;
                }
            } paintingEnd{impl, impl.postBox};
            TPaintDC dc(*owner);
            TRect rect = dc.PaintRect();
            // With a scroller the paint draws the view: rectangles and origin move with it.
            if (owner->Scroller && owner->Scroller->AutoOrg) {
                const TPoint origin = owner->Scroller->Origin();
                dc.SetViewportOrg(TPoint(-origin.x, -origin.y));
                rect = rect.OffsetBy(origin.x, origin.y);
            }
            owner->Paint(dc, dc.Erased(), rect);
        }
        // Invalid parts outside this event are shown by the next one.
        if (const QRegion rest = invalid - event->region(); !rest.isEmpty())
            widget->update(rest);
    }
    const QRect area = event->rect();
    QPainter screen(widget);
    screen.drawImage(area, *image, area);
}

void WindowWidget::paintEvent(QPaintEvent* event) { PaintThroughOwner(this, event); }

TWindow::TWindow(TWindow* parent, const std::string& title) : parent_(parent), impl_(std::make_unique<Impl>()) {
    impl_->text = title;
    impl_->receiver = std::make_unique<MessageReceiver>(this);
    if (parent_ != nullptr)
        parent_->AddChild(this);
}

TWindow::~TWindow() {
    {
        std::lock_guard lock(impl_->postBox->mutex);
        impl_->postBox->open = false;
        impl_->postBox->receiver = nullptr;
    }
    if (impl_->widget) {
        const FocusReportPause pause;
        SetOwner(impl_->widget, nullptr);
        if (impl_->ownsWidget)
            delete TopOf(*this);
    }
    for (TWindow* child : children_)
        child->parent_ = nullptr;
    if (parent_ != nullptr)
        parent_->RemoveChild(this);
}

void TWindow::AddChild(TWindow* child) { children_.push_back(child); }

void TWindow::RemoveChild(TWindow* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

bool TWindow::IsCreated() const { return !impl_->widget.isNull(); }

bool TWindow::Create() {
    if (IsCreated())
        return false;
    MakeWidget();
    if (!impl_->widget)
        return false;
    SetOwner(impl_->widget, this);
    RouteInput(*this);
    MakeScrollBars(*this);
    // A new toolkit window has no text; an empty one would only undo a list's selection.
    if (impl_->setText && !impl_->text.empty())
        impl_->setText(QString::fromStdString(impl_->text));
    CreateChildren();
    {
        std::lock_guard lock(impl_->postBox->mutex);
        impl_->postBox->receiver = impl_->receiver.get();
        impl_->postBox->open = true;
    }
    SetupWindow();
    return true;
}

void TWindow::MakeWidget() {
    auto* widget = new WindowWidget(WidgetOf(parent_));
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    impl_->widget = widget;
    if (parent_ == nullptr) {
        impl_->setText = [widget](const QString& text) { widget->setWindowTitle(text); };
        impl_->getText = [widget] { return widget->windowTitle(); };
        Qt::WindowFlags flags = widget->windowFlags();
        if (Attr.Style & WS_POPUP)
            flags |= Qt::FramelessWindowHint;
        if (Attr.ExStyle & WS_EX_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
        if (Attr.ExStyle & WS_EX_TOOLWINDOW)
            flags |= Qt::Tool;
        widget->setWindowFlags(flags);
    }
    if (Attr.W > 0 || Attr.H > 0)
        widget->setGeometry(Attr.X, Attr.Y, std::max(Attr.W, 1), std::max(Attr.H, 1));
    if (parent_ != nullptr)
        widget->setVisible((Attr.Style & WS_VISIBLE) != 0);
}

void TWindow::CreateChildren() {
    const std::vector<TWindow*> children = children_;
    for (TWindow* child : children) {
        if (!child->IsCreated() && child->CreatesWithParent())
            child->Create();
    }
}

void TWindow::Destroy() {
    const FocusReportPause pause;
    for (TWindow* child : children_)
        child->Destroy();
    for (const auto& [id, qtId] : impl_->timers)
        impl_->receiver->killTimer(qtId);
    impl_->timers.clear();
    if (GetCapture() == this)
        ReleaseCapture();
    {
        std::lock_guard lock(impl_->postBox->mutex);
        impl_->postBox->open = false;
    }
    if (!impl_->widget)
        return;
    impl_->text = GetText();
    QWidget* widget = TopOf(*this);
    SetOwner(impl_->widget, nullptr);
    impl_->widget = nullptr;
    impl_->top = nullptr;
    impl_->backBuffer.reset();
    impl_->pending = QRegion();
    impl_->eraseNext = true;
    SetOwner(widget, nullptr);
    // A handler of this window may still be running, so the toolkit window goes once control
    // returns to the loop.
    if (impl_->ownsWidget) {
        widget->hide();
        widget->deleteLater();
    }
}

void TWindow::SetupWindow() { TransferData(tdSetData); }

void TWindow::TransferData(TTransferDirection) {}

bool TWindow::CanClose() {
    return std::all_of(children_.begin(), children_.end(), [](TWindow* child) { return child->CanClose(); });
}

void TWindow::SetText(const std::string& text) {
    impl_->text = text;
    if (impl_->widget && impl_->setText)
        impl_->setText(QString::fromStdString(text));
}

std::string TWindow::GetText() const {
    if (impl_->widget && impl_->getText)
        return impl_->getText().toStdString();
    return impl_->text;
}

void TWindow::Show(int cmdShow) {
    QWidget* widget = TopOf(*this);
    if (widget == nullptr)
        return;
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

bool TWindow::IsWindowVisible() const { return TopOf(*this) && TopOf(*this)->isVisible(); }

bool TWindow::IsIconic() const { return TopOf(*this) && TopOf(*this)->isMinimized(); }

bool TWindow::IsZoomed() const { return TopOf(*this) && TopOf(*this)->isMaximized(); }

bool TWindow::SetWindowPos(TInsertAfter insertAfter, int x, int y, int cx, int cy, UINT flags) {
    QWidget* widget = TopOf(*this);
    if (widget == nullptr)
        return false;
    if ((flags & SWP_NOMOVE) == 0)
        widget->move(x, y);
    if ((flags & SWP_NOSIZE) == 0)
        widget->resize(cx, cy);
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
        if (insertAfter == HWND_BOTTOM)
            widget->lower();
        else
            widget->raise();
    }
    if (flags & SWP_SHOWWINDOW) {
        widget->setAttribute(Qt::WA_ShowWithoutActivating, (flags & SWP_NOACTIVATE) != 0);
        widget->show();
    }
    if (flags & SWP_HIDEWINDOW)
        widget->hide();
    return true;
}

void TWindow::BringWindowToTop() {
    if (QWidget* widget = TopOf(*this))
        widget->raise();
}

void TWindow::EnableWindow(bool enable) {
    if (impl_->widget)
        impl_->widget->setEnabled(enable);
}

bool TWindow::IsWindowEnabled() const { return impl_->widget && impl_->widget->isEnabled(); }

void TWindow::SetFocus() {
    if (impl_->widget)
        impl_->widget->setFocus(Qt::OtherFocusReason);
}

bool TWindow::HasFocus() const {
    if (!impl_->widget)
        return false;
    QWidget* top = impl_->widget->window();
    QWidget* focused = top ? top->focusWidget() : nullptr;
    return focused != nullptr && (focused == impl_->widget || impl_->widget->isAncestorOf(focused));
}

void TWindow::Invalidate(bool erase) {
    if (!impl_->widget)
        return;
    impl_->eraseNext = impl_->eraseNext || erase;
    impl_->pending = QRect(QPoint(0, 0), ClientSizeOf(*this));
    impl_->widget->update();
}

void TWindow::InvalidateRect(const TRect& rect, bool erase) {
    if (!impl_->widget)
        return;
    impl_->eraseNext = impl_->eraseNext || erase;
    const QRect area(rect.left, rect.top, rect.Width(), rect.Height());
    impl_->pending += area;
    impl_->widget->update(area);
}

void TWindow::UpdateWindow() {
    // Inside a paint the rest is shown by the paint that is already running.
    if (impl_->widget && !impl_->pending.isEmpty() && !impl_->painting)
        impl_->widget->repaint(impl_->pending);
}

TRect TWindow::GetClientRect() const {
    const QSize size = ClientSizeOf(*this);
    return {0, 0, size.width(), size.height()};
}

TRect TWindow::GetWindowRect() const {
    const QWidget* widget = TopOf(*this);
    if (widget == nullptr)
        return {};
    const QRect g = widget->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void TWindow::ScreenToClient(TPoint& point) const {
    if (!impl_->widget)
        return;
    const QPoint local = impl_->widget->mapFromGlobal(QPoint(point.x, point.y));
    point = {local.x(), local.y()};
}

void TWindow::ClientToScreen(TPoint& point) const {
    if (!impl_->widget)
        return;
    const QPoint global = impl_->widget->mapToGlobal(QPoint(point.x, point.y));
    point = {global.x(), global.y()};
}

void TWindow::MoveWindow(const TRect& rect) {
    QWidget* widget = TopOf(*this);
    if (!widget)
        return;
    // A dialog's frame is fixed to its size; moving it to a new size keeps it fixed there.
    if (widget->isWindow() && widget->minimumSize() == widget->maximumSize())
        widget->setFixedSize(rect.Width(), rect.Height());
    widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

bool TWindow::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<PostBox> box = impl_->postBox;
    std::lock_guard lock(box->mutex);
    if (!box->open || box->receiver == nullptr)
        return false;
    QCoreApplication::postEvent(box->receiver, new PostedMessageEvent(message, wParam, lParam));
    return true;
}

LRESULT TWindow::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }

void TWindow::SetMessageHandler(UINT message, TMessageHandler handler) { messageHandlers_[message] = std::move(handler); }

void TWindow::SetCommandHandler(int id, std::function<void()> handler) { commandHandlers_[id] = std::move(handler); }

void TWindow::SetCommandEnabler(int id, std::function<void(TCommandEnabler&)> enabler) {
    commandEnablers_[id] = std::move(enabler);
}

bool TWindow::EvCommandEnable(TCommandEnabler& enabler) {
    auto it = commandEnablers_.find(static_cast<int>(enabler.GetId()));
    if (it == commandEnablers_.end())
        return false;
    it->second(enabler);
    enabler.SetHandled();
    return true;
}

void TWindow::SetNotifyHandler(int id, int code, std::function<void()> handler) {
    notifyHandlers_[{id, code}] = std::move(handler);
}

void TWindow::SetNotifyHandler(int id, std::function<void(int)> handler) { anyNotifyHandlers_[id] = std::move(handler); }

bool TWindow::EvCommand(int id, int notifyCode) {
    if (auto it = notifyHandlers_.find({id, notifyCode}); it != notifyHandlers_.end()) {
        it->second();
        return true;
    }
    if (auto it = anyNotifyHandlers_.find(id); it != anyNotifyHandlers_.end()) {
        it->second(notifyCode);
        return true;
    }
    if (notifyCode == BN_CLICKED) {
        if (auto it = commandHandlers_.find(id); it != commandHandlers_.end()) {
            it->second();
            return true;
        }
    }
    return false;
}

LRESULT TWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A command posted or sent to the window: the id in the low word, the code in the high.
    if (message == WM_COMMAND) {
        EvCommand(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    }
    auto it = messageHandlers_.find(message);
    return it == messageHandlers_.end() ? 0 : it->second(wParam, lParam);
}

void TWindow::Paint(TDC&, bool, TRect&) {}

void TWindow::EvMouseMove(UINT, const TPoint&) { DefaultProcessing(); }
void TWindow::EvLButtonDown(UINT, const TPoint&) { DefaultProcessing(); }
void TWindow::EvLButtonUp(UINT, const TPoint&) { DefaultProcessing(); }
void TWindow::EvLButtonDblClk(UINT, const TPoint&) { DefaultProcessing(); }
void TWindow::EvRButtonDown(UINT, const TPoint&) { DefaultProcessing(); }
void TWindow::EvRButtonDblClk(UINT, const TPoint&) { DefaultProcessing(); }
void TWindow::EvMouseWheel(UINT, int, const TPoint&) { DefaultProcessing(); }
void TWindow::EvKeyDown(UINT, UINT, UINT) { DefaultProcessing(); }
void TWindow::EvChar(UINT, UINT, UINT) { DefaultProcessing(); }
void TWindow::EvSetFocus(TWindow*) { DefaultProcessing(); }
void TWindow::EvKillFocus(TWindow*) { DefaultProcessing(); }
void TWindow::EvShowWindow(bool, UINT) { DefaultProcessing(); }
bool TWindow::EvSetCursor(TWindow*, UINT, UINT) { return false; }
void TWindow::EvTimer(UINT) {}
void TWindow::EvDropFiles(TDropInfo) {}

void TWindow::EvSize(UINT, const TSize&) {
    if (Scroller)
        Scroller->SetPageSize();
    DefaultProcessing();
}

void TWindow::EvHScroll(UINT scrollCode, UINT thumbPos, TWindow*) {
    if (Scroller)
        Scroller->HScroll(scrollCode, static_cast<int>(thumbPos));
}

void TWindow::EvVScroll(UINT scrollCode, UINT thumbPos, TWindow*) {
    if (Scroller)
        Scroller->VScroll(scrollCode, static_cast<int>(thumbPos));
}

void TWindow::DefaultProcessing() {
    Impl::Dispatch* dispatch = impl_->dispatch;
    if (dispatch == nullptr || dispatch->defaultDone)
        return;
    dispatch->defaultDone = true;
    // The object's own handling, past the event filters (the router among them).
    dispatch->target->event(dispatch->event);
}

bool TWindow::SetTimer(UINT timerId, UINT elapse) {
    if (!impl_->widget)
        return false;
    KillTimer(timerId);
    const int qtId = impl_->receiver->startTimer(static_cast<int>(std::max<UINT>(elapse, 1)), Qt::PreciseTimer);
    if (qtId == 0)
        return false;
    impl_->timers[timerId] = qtId;
    return true;
}

bool TWindow::KillTimer(UINT timerId) {
    auto it = impl_->timers.find(timerId);
    if (it == impl_->timers.end())
        return false;
    impl_->receiver->killTimer(it->second);
    impl_->timers.erase(it);
    return true;
}

namespace {
QPointer<QWidget>& CaptureWidget() {
    static QPointer<QWidget> widget;
    return widget;
}
}  // namespace

void TWindow::SetCapture() {
    if (!impl_->widget)
        return;
    if (QWidget* previous = CaptureWidget(); previous && previous != impl_->widget)
        previous->releaseMouse();
    impl_->widget->grabMouse();
    CaptureWidget() = impl_->widget;
}

void TWindow::ReleaseCapture() {
    QWidget* captured = CaptureWidget();
    if (captured == nullptr)
        return;
    captured->releaseMouse();
    CaptureWidget() = nullptr;
}

TWindow* TWindow::GetCapture() { return OwnerOf(CaptureWidget().data()); }

void TWindow::DragAcceptFiles(bool accept) {
    if (accept)
        Attr.ExStyle |= WS_EX_ACCEPTFILES;
    else
        Attr.ExStyle &= ~WS_EX_ACCEPTFILES;
    if (impl_->widget)
        impl_->widget->setAcceptDrops(accept);
}

void TWindow::SetBkgndColor(COLORREF color) {
    if (!impl_->widget)
        return;
    QPalette palette = impl_->widget->palette();
    palette.setColor(QPalette::Window, gdi::ToQColor(color));
    impl_->widget->setPalette(palette);
    impl_->widget->setAutoFillBackground(true);
    Invalidate(true);
}

void TWindow::SetWindowFont(const LOGFONTA& font) {
    if (impl_->widget)
        impl_->widget->setFont(FontFromLogFont(font));
}

TWindow* TWindow::ChildWithId(int id) const {
    auto it = std::find_if(children_.begin(), children_.end(), [id](TWindow* c) { return c->GetId() == id; });
    return it == children_.end() ? nullptr : *it;
}

}  // namespace owl
