#pragma once
// The toolkit side of a window.

#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/gdi/bitmap.h"
#include "platform/kit/window.h"

namespace owl {

// A posted private message.
class PostedMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    PostedMessageEvent(UINT message, WPARAM w, LPARAM l)
        : QEvent(EventType()), message(message), wParam(w), lParam(l) {}
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Receives a window's posted messages on the interface thread.
class MessageReceiver : public QObject {
public:
    explicit MessageReceiver(TWindow* owner) : owner_(owner) {}

protected:
    void customEvent(QEvent* event) override;

private:
    TWindow* owner_;
};

// Lets other threads post while the window exists, and stops them the moment it goes.
struct PostBox {
    std::mutex mutex;
    MessageReceiver* receiver = nullptr;
    bool open = false;
};

struct TWindow::Impl {
    QPointer<QWidget> widget;
    // False for a toolkit window that another control made and owns (a combo box's edit).
    bool ownsWidget = true;
    std::string text;
    std::function<void(const QString&)> setText;
    std::function<QString()> getText;
    std::unique_ptr<MessageReceiver> receiver;
    std::shared_ptr<PostBox> postBox = std::make_shared<PostBox>();
    // What paints and client device contexts draw into; the screen shows a copy of it.
    std::optional<TBitmap> backBuffer;
    bool eraseNext = true;
    // What has been invalidated and not painted yet.
    QRegion pending;
};

// The window's back buffer, the size of its client area. A new buffer (the first, or after a
// resize) is filled with the background and wholly invalid. A window without a toolkit window
// gets a 1 x 1 buffer that is never shown.
TBitmap& BackBufferOf(TWindow& window);
// The screen's pixels per inch for a window (96 each way before it has a toolkit window).
QSize PixelsPerInchOf(const TWindow& window);
// The colour the background of a window's toolkit window is erased with.
QColor BackgroundOf(const QWidget& widget);

// The window object behind a toolkit window, or null once the object has let go of it.
TWindow* OwnerOf(const QObject* object);
void SetOwner(QObject* object, TWindow* owner);
// The nearest window object at or above a toolkit window.
TWindow* NearestOwner(QObject* object);

// A plain window that paints through its owner's Paint into a back buffer.
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Paints what is invalid through the owner's Paint into its back buffer, then shows the
// event's part of the buffer.
void PaintThroughOwner(QWidget* widget, QPaintEvent* event);

// While a window is being taken down, focus moves inside it are no user's doing and are not
// reported (its handlers may belong to a dialog object that is half gone).
class FocusReportPause {
public:
    FocusReportPause() { ++depth_; }
    ~FocusReportPause() { --depth_; }
    FocusReportPause(const FocusReportPause&) = delete;
    FocusReportPause& operator=(const FocusReportPause&) = delete;
    static bool Paused() { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};

// The parent toolkit window of a window's children (null when the window has none yet).
QWidget* WidgetOf(const TWindow* window);

}  // namespace owl

namespace owl {

// Makes a top window the active one at once, so that focus moves inside it happen (and are
// reported) even where no window manager activates windows, as offscreen.
void ActivateNow(QWidget* top);

}  // namespace owl
