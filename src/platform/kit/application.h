#pragma once
// The application object: owns the toolkit's application and runs the message loop.

#include <functional>
#include <memory>

namespace owl {

class TWindow;

class TApplication {
public:
    // offscreen: run without a display (tests); otherwise the session's display is used.
    TApplication(int& argc, char** argv, bool offscreen = false);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Runs the message loop until the application is asked to quit; returns the exit code.
    int Run();
    // Ends the message loop with the given exit code.
    void Quit(int code = 0);
    // Handles every message waiting in the queue and returns.
    void PumpWaitingMessages();

    // The program's main window: boxes shown without an owner stand over it, and closing it
    // (TFrameWindow::CloseWindow) ends the message loop. Null clears it.
    void SetMainWindow(TWindow* window);
    TWindow* GetMainWindow() const;

    // Called on the user-interface thread, from the message loop, when the process is asked to
    // end (SIGTERM at a desktop logout, SIGHUP, SIGINT), so that the program closes as when its
    // window is closed. Without a handler those signals end the process as they normally do.
    // An empty handler removes it.
    void SetTerminationHandler(std::function<void()> handler);

    // Qt's worker threads share out a large fill among up to one thread per core, and the
    // first paint's scroll bar shading is such a fill: while the program starts they are held
    // to one, so that the start does not make a thread per core. Released, once the messages
    // in hand are handled, their number is Qt's own again.
    void HoldWorkerThreads();
    void ReleaseWorkerThreads();

    // True when a display (or the offscreen stand-in) is available to open windows on.
    static bool HasDisplay();
    // The one application object, or null before it is made.
    static TApplication* Current();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace owl
