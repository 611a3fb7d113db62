#pragma once
// The application object and the start of the program: the command line, the splash window
// and the main window.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit/application.h"
#include "platform/kit/window.h"

class CZTBaseWnd;
class CZTTitleWindow;

// What the command line asked for. exitCode is set when the program must end at once: 0
// after the help line, 1 after an error (written to the error stream with the options).
struct CommandLine {
    int debugLevel = 0;
    std::string configPath;
    std::optional<int> exitCode;
};

[[nodiscard]] CommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
// A list of menu command ids separated by commas ("24310" is Exit); nothing when it is empty or
// not made of command ids.
[[nodiscard]] std::optional<std::vector<int>> ParseMenuCommands(const std::string& list);

class ZTApp : public owl::TApplication {
public:
    ZTApp(int& argc, char** argv, const CommandLine& commandLine, bool offscreen = false);
    ~ZTApp() override;

    // Shows the splash, then makes and shows the main window. Closing that window, or a request
    // to end the process (a desktop logout), ends the message loop.
    void InitMainWindow();
    // Queues menu commands for the main window, as if chosen from its menu once the message
    // loop runs. Scripted runs of the whole program use it (the environment variable
    // ZENTAVO_COMMANDS); false when there is no main window.
    bool PostMenuCommands(const std::vector<int>& ids);
    CZTBaseWnd* GetMainWindow() const { return m_mainWindow.get(); }

    int DebugLevel = 0;
    std::string ConfigPath;

private:
    std::unique_ptr<CZTTitleWindow> m_splash;
    std::unique_ptr<CZTBaseWnd> m_mainWindow;
};

// The splash: the product's picture, its rights notice and version, for two seconds above
// everything while the main window is made.
class CZTTitleWindow : public owl::TWindow {
public:
    CZTTitleWindow();
    void SetupWindow() override;
    void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
    void EvTimer(UINT timerId) override;
};

// Makes, centres and shows the splash; its window ends itself at the first timer tick.
std::unique_ptr<CZTTitleWindow> ShowSplashWindow();
