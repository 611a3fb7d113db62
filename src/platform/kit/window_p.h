#pragma once
// The toolkit side of a window.

#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <map>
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
    explicit MessageReceiver(TWindow* owner) : m_owner(owner) {}

protected:
    void customEvent(QEvent* event) override;
    // The window's timers run on this object.
    void timerEvent(QTimerEvent* event) override;

private:
    TWindow* m_owner;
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
    // The toolkit window that shows on the desktop when it is not widget itself (a frame
    // around its client area).
    QPointer<QWidget> top;
    // The window's scroll bars (WS_HSCROLL, WS_VSCROLL); they take the client area's edges.
    QPointer<QScrollBar> hBar;
    QPointer<QScrollBar> vBar;
    // Window timer id -> the toolkit's timer id.
    std::map<UINT, int> timers;
    // The toolkit event a handler is running for, so that DefaultProcessing can run the
    // toolkit's own handling of it.
    struct Dispatch {
        QObject* target = nullptr;
        QEvent* event = nullptr;
        bool defaultDone = false;
    };
    Dispatch* dispatch = nullptr;
    // A paint of the window is running.
    bool painting = false;
    bool redrawOff = false;
};

// The toolkit window that shows a window on the desktop (its frame, or itself).
QWidget* TopOf(const TWindow& window);
// The client area's size: the toolkit window without its scroll bars.
QSize ClientSizeOf(const TWindow& window);
// Routes the toolkit's input, size, focus, show and drop events of a window's toolkit
// window to its handlers.
void RouteInput(TWindow& window);
// Makes the scroll bars that the window's style asks for, and places them.
void MakeScrollBars(TWindow& window);
void PlaceScrollBars(TWindow& window);
// Shows the scroller's range, page and position on the scroll bars.
void SyncScrollBars(TWindow& window);
// Shifts what the client area shows by (dx, dy) pixels and invalidates what comes into view.
void ScrollClientArea(TWindow& window, int dx, int dy);
// The window the mouse was last over (or the one holding the capture).
TWindow* MouseWindow();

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
    FocusReportPause() { ++m_depth; }
    ~FocusReportPause() { --m_depth; }
    FocusReportPause(const FocusReportPause&) = delete;
    FocusReportPause& operator=(const FocusReportPause&) = delete;
    static bool Paused() { return m_depth > 0; }

private:
    static inline int m_depth = 0;
};

// Where a window stands and how big it is, as GetWindowRect reports it: a top window stands
// where its frame (title bar included) begins on the desktop, with its client area's size; a
// child by its place in the parent's client area.
QRect WindowRectOf(const QWidget& widget);
// Places a toolkit window on those terms. A top window that is not moved (null, or the place
// it already has) keeps the toolkit's own placement, so that a dialog only resized still
// opens centred.
void PlaceWidget(QWidget& widget, const QPoint* place, const QSize* size);

// The parent toolkit window of a window's children (null when the window has none yet).
QWidget* WidgetOf(const TWindow* window);

}  // namespace owl

namespace owl {

// Makes a top window the active one at once, so that focus moves inside it happen (and are
// reported) even where no window manager activates windows, as offscreen.
void ActivateNow(QWidget* top);

}  // namespace owl
