#pragma once
// A window: a C++ object with virtual handlers over a toolkit window that it creates on
// demand. Commands and notifications from child controls, and private messages posted to
// the window, reach handlers registered by id.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/kit/windefs.h"

namespace owl {

// Which way a transfer moves data: out of the controls, into them, or only asks the size.
enum TTransferDirection { tdGetData = 0, tdSetData = 1, tdSizeData = 2 };

// A paint draws through a device context on the window's back buffer (platform/gdi).
class TDC;
class TScroller;
class TDropInfo;
class TCommandEnabler;

// How a window is made: its styles, and its place and size in the parent's client pixels
// (on the screen for a top window). A width or height of 0 leaves the toolkit's choice.
struct TWindowAttr {
    DWORD Style = WS_CHILD | WS_VISIBLE;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
};

class TWindow {
public:
    explicit TWindow(TWindow* parent = nullptr, const std::string& title = {});
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    TWindow* GetParent() const { return m_parent; }

    // Read when the window is made; later changes take effect at the next Create.
    TWindowAttr Attr;
    // The window's scroller, owned by the window; none by default. Its position moves the
    // paint origin, and the window's scroll bars and default scroll handling drive it.
    std::unique_ptr<TScroller> Scroller;

    // Makes the toolkit window (and the children the window declares), then runs SetupWindow.
    // Returns false when the window already exists or cannot be made.
    virtual bool Create();
    bool IsCreated() const;
    // Removes the toolkit window; the C++ object stays and can be created again.
    virtual void Destroy();

    // Runs once the window and its children exist; moves data into the controls.
    virtual void SetupWindow();
    // Moves data between the controls and the window's record; nothing by default.
    virtual void TransferData(TTransferDirection direction);
    // Asked before the window closes; by default every child control must agree.
    virtual bool CanClose();

    void SetText(const std::string& text);
    std::string GetText() const;
    void SetCaption(const std::string& text) { SetText(text); }
    std::string GetCaption() const { return GetText(); }

    void Show(int cmdShow);
    bool IsWindowVisible() const;
    bool IsIconic() const;
    bool IsZoomed() const;
    // Places the window (client pixels of the parent) and, unless SWP_NOZORDER, stacks it:
    // HWND_TOPMOST keeps a top window above the others, and a child above its siblings.
    bool SetWindowPos(TInsertAfter insertAfter, int x, int y, int cx, int cy, UINT flags);
    void BringWindowToTop();
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void SetFocus();
    bool HasFocus() const;

    // Asks for a repaint of the whole window or a part; erase first fills the background.
    void Invalidate(bool erase = true);
    void InvalidateRect(const TRect& rect, bool erase = true);
    // Paints what is invalid now.
    void UpdateWindow();
    // Off: paints keep what the window last showed and the invalid parts wait; on again, the
    // whole window is painted. For a model another thread is changing.
    void SetRedraw(bool redraw);
    [[nodiscard]] bool IsRedrawOn() const;

    // The client area in the window's own pixels (left and top are 0).
    TRect GetClientRect() const;
    // The window's rectangle in its parent's client pixels (on the screen for a top window).
    TRect GetWindowRect() const;
    void MoveWindow(const TRect& rect);
    // Between the window's client pixels and the screen's.
    void ScreenToClient(TPoint& point) const;
    void ClientToScreen(TPoint& point) const;

    // Input and state messages. The defaults run the toolkit's own handling
    // (DefaultProcessing); the scroll defaults drive the scroller, and EvSize tells it the
    // new page size. Points are client pixels, modKeys the MK_ flags.
    virtual void EvMouseMove(UINT modKeys, const TPoint& point);
    virtual void EvLButtonDown(UINT modKeys, const TPoint& point);
    virtual void EvLButtonUp(UINT modKeys, const TPoint& point);
    virtual void EvLButtonDblClk(UINT modKeys, const TPoint& point);
    virtual void EvRButtonDown(UINT modKeys, const TPoint& point);
    virtual void EvRButtonDblClk(UINT modKeys, const TPoint& point);
    // The mouse went off the window (to another window, a menu or the desktop).
    virtual void EvMouseLeave();
    // zDelta: WHEEL_DELTA per notch, positive away from the user; point on the screen.
    virtual void EvMouseWheel(UINT modKeys, int zDelta, const TPoint& point);
    // key: the virtual key; EvChar follows with the character the key typed, if any.
    virtual void EvKeyDown(UINT key, UINT repeatCount, UINT flags);
    virtual void EvChar(UINT key, UINT repeatCount, UINT flags);
    virtual void EvSize(UINT sizeType, const TSize& size);
    // The window that lost or gains the focus, when it is one of ours.
    virtual void EvSetFocus(TWindow* lostFocus);
    virtual void EvKillFocus(TWindow* gainsFocus);
    virtual void EvShowWindow(bool show, UINT status);
    // Asked, parents first, before the cursor over cursorWindow is set; true stops the
    // asking. False by default.
    virtual bool EvSetCursor(TWindow* cursorWindow, UINT hitTest, UINT mouseMsg);
    virtual void EvTimer(UINT timerId);
    // Files dropped on a window that accepts them (DragAcceptFiles).
    virtual void EvDropFiles(TDropInfo dropInfo);
    virtual void EvHScroll(UINT scrollCode, UINT thumbPos, TWindow* control);
    virtual void EvVScroll(UINT scrollCode, UINT thumbPos, TWindow* control);
    // Inside a handler: lets the toolkit handle the message now (once; later calls do
    // nothing). A handler that never calls it swallows the message.
    void DefaultProcessing();

    // A window timer: EvTimer(timerId) every elapse ms until killed or the window goes.
    // Setting an id again restarts it with the new period.
    bool SetTimer(UINT timerId, UINT elapse);
    bool KillTimer(UINT timerId);

    // Mouse capture: every mouse message goes to this window until it is released.
    void SetCapture();
    void ReleaseCapture();
    static TWindow* GetCapture();

    // Whether files dropped on the window reach EvDropFiles.
    void DragAcceptFiles(bool accept);

    // Queues a message for the window's handler on the interface thread. Safe to call from any
    // thread while the window object lives; messages arrive in the order they were posted.
    // False when the window has been destroyed.
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Calls the window's handler at once (interface thread only).
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    using TMessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    void SetMessageHandler(UINT message, TMessageHandler handler);
    // A command: a click of the button with this id, or a menu or accelerator command.
    void SetCommandHandler(int id, std::function<void()> handler);
    // The enabler of a command: runs before a menu shows the command and before an
    // accelerator sends it.
    void SetCommandEnabler(int id, std::function<void(TCommandEnabler&)> enabler);
    // One notification code of the child control with this id.
    void SetNotifyHandler(int id, int code, std::function<void()> handler);
    // Every notification of the child control with this id, with its code.
    void SetNotifyHandler(int id, std::function<void(int code)> handler);

    // A command or a child's notification arrives here; by default it goes to the handlers
    // registered above (specific code first, then any code, then a command for code 0).
    // Returns whether a handler took it.
    virtual bool EvCommand(int id, int notifyCode);
    // Runs the enabler registered for the command, if any; returns whether there was one.
    virtual bool EvCommandEnable(TCommandEnabler& enabler);
    // A private or unknown message; by default it goes to the registered message handler.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Draws the invalid part of the window: dc is clipped to the invalid region, rect is its
    // box in client pixels, erase says whether the background was filled first. Nothing by
    // default.
    virtual void Paint(TDC& dc, bool erase, TRect& rect);

    // The child window with this id, or null.
    TWindow* ChildWithId(int id) const;
    const std::vector<TWindow*>& GetChildren() const { return m_children; }
    int GetId() const { return m_id; }

    // The colour the window's background is filled with.
    void SetBkgndColor(COLORREF color);
    // The font of the window's text (a control's, or a dialog's for all its controls).
    void SetWindowFont(const LOGFONTA& font);

    // Shows a message box owned by this window (see platform/dialogs/messagebox.h).
    int MessageBox(const std::string& text, const std::string& caption = {}, UINT type = MB_OK);

    // The toolkit side; defined in the layer's private header.
    struct Impl;
    Impl& GetImpl() const { return *m_impl; }

protected:
    // Makes the toolkit window of this object into impl().widget; the default is a plain
    // window that paints through Paint.
    virtual void MakeWidget();
    // After the toolkit window exists: children are made here.
    virtual void CreateChildren();
    // Whether the window is made when its parent is (dialogs wait for Execute or Create).
    virtual bool CreatesWithParent() const { return true; }
    void SetId(int id) { m_id = id; }

private:
    void AddChild(TWindow* child);
    void RemoveChild(TWindow* child);

    TWindow* m_parent = nullptr;
    std::vector<TWindow*> m_children;
    int m_id = 0;
    std::unique_ptr<Impl> m_impl;
    std::map<UINT, TMessageHandler> m_messageHandlers;
    std::map<int, std::function<void()>> m_commandHandlers;
    std::map<int, std::function<void(TCommandEnabler&)>> m_commandEnablers;
    std::map<std::pair<int, int>, std::function<void()>> m_notifyHandlers;
    std::map<int, std::function<void(int)>> m_anyNotifyHandlers;
};

}  // namespace owl
