#include "platform/kit/window.h"

#include <QApplication>
#include <QPaintEvent>
#include <QVariant>
#include <algorithm>

#include "platform/gdi/color_p.h"
#include "platform/gdi/gdiobject_p.h"
#include "platform/gdi/paintdc.h"
#include "platform/kit/fonts_p.h"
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
    const QSize size = widget ? widget->size().expandedTo(QSize(1, 1)) : QSize(1, 1);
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
            TPaintDC dc(*owner);
            TRect rect = dc.PaintRect();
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
            delete impl_->widget.data();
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
    }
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
    {
        std::lock_guard lock(impl_->postBox->mutex);
        impl_->postBox->open = false;
    }
    if (!impl_->widget)
        return;
    impl_->text = GetText();
    QWidget* widget = impl_->widget;
    impl_->widget = nullptr;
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
    if (!impl_->widget)
        return;
    impl_->widget->setVisible(cmdShow != SW_HIDE);
}

bool TWindow::IsWindowVisible() const { return impl_->widget && impl_->widget->isVisible(); }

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
    impl_->pending = impl_->widget->rect();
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
    if (impl_->widget && !impl_->pending.isEmpty())
        impl_->widget->repaint(impl_->pending);
}

TRect TWindow::GetClientRect() const {
    if (!impl_->widget)
        return {};
    return {0, 0, impl_->widget->width(), impl_->widget->height()};
}

TRect TWindow::GetWindowRect() const {
    if (!impl_->widget)
        return {};
    const QRect g = impl_->widget->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void TWindow::MoveWindow(const TRect& rect) {
    QWidget* widget = impl_->widget;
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
    auto it = messageHandlers_.find(message);
    return it == messageHandlers_.end() ? 0 : it->second(wParam, lParam);
}

void TWindow::Paint(TDC&, bool, TRect&) {}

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
