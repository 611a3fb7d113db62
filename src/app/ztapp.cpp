// The application object, the command line and the splash window.
#include "app/ztapp.h"

#include <charconv>
#include <ostream>
#include <sstream>
#include <vector>

#include <boost/program_options.hpp>

#include "app/ztwbase.h"
#include "core/context.h"
#include "core/iundomanager.h"
#include "core/sharedtexts.h"
#include "display/pagewindow.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/kit/systemmetrics.h"

namespace {

// Starts the program and takes it down in order. The command line becomes a CommandLine, which
// gives the application object its debug level and configuration path; InitMainWindow then puts up
// the splash, builds the main window and hands it to the framework. A comma-separated list of ids
// can be queued as menu commands once that window exists. The application object owns both windows
// and unhooks the main one before freeing it.
constexpr int kSplashWidth = 400;
constexpr int kSplashHeight = 240;

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    namespace po = boost::program_options;
    CommandLine result;
    std::string config;
    po::options_description options("Options", 80, 40);
    options.add_options()("help", "print help message")(
        "config", po::value<std::string>(&config), "configuration file")("debug,d", po::value<int>(&result.debugLevel),
                                                                         "debug level");
    try {
        po::variables_map values;
        // Words that are not options (a file name) are left alone; an unknown option is an error.
        const po::parsed_options parsed =
            po::command_line_parser(argc, argv).options(options).allow_unregistered().run();
        // allow_unregistered makes the parser keep unknown options instead of throwing, so they
        // are picked out by hand. For "tune --foo" the word tune is excluded as positional and
        // --foo raises the error.
        const auto unknown = po::collect_unrecognized(parsed.options, po::exclude_positional);
        if (!unknown.empty()) throw po::unknown_option(unknown.front());
        po::store(parsed, values);
        // Help is answered before notify, the call that copies the parsed values into config and
        // debugLevel, so both keep their defaults here.
        if (values.count("help")) {
            out << "this is how to get help" << std::endl;
            result.exitCode = 0;
            return result;
        }
        po::notify(values);
        result.configPath = config;
    } catch (const std::exception& error) {
        err << "ERROR: " << error.what() << "\n\n" << options << "\n";
        result.exitCode = 1;
    }
    return result;
}

ZTApp::ZTApp(int& argc, char** argv, const CommandLine& commandLine, bool offscreen)
    : owl::TApplication(argc, argv, offscreen),
      DebugLevel(commandLine.debugLevel),
      ConfigPath(commandLine.configPath) {}

ZTApp::~ZTApp() {
    // The handler captures this and the framework was given a bare pointer to the main window, so
    // both are cleared before that window is destroyed.
    SetTerminationHandler({});
    SetMainWindow(nullptr);
    m_mainWindow.reset();
    m_splash.reset();
}

void ZTApp::InitMainWindow() {
    m_splash = ShowSplashWindow();
    m_mainWindow = std::make_unique<CZTBaseWnd>("ZT", ConfigPath);
    zt::Context& context = m_mainWindow->GetContext();
    auto* undo = context.GetUndoManager();
    // Undo is off during this set-up so that it leaves no undo step. A context width of 1000 gives
    // a horizontal scale of 1300; the cast drops any fraction.
    undo->Enable(false);
    context.SetHorizontalScale(static_cast<int>(context.GetWidth() * 1.3));
    if (PageWindow* page = m_mainWindow->GetPageWindow()) page->BuildMusicFonts();
    undo->Enable(true);
    m_mainWindow->Create();
    m_mainWindow->Show(m_mainWindow->GetStartShowCommand());
    SetMainWindow(m_mainWindow.get());
    SetTerminationHandler([this] {
        if (m_mainWindow) m_mainWindow->EndSession();
    });
}

// One bad word rejects the whole list: "24310,7" gives two ids, but "24310,,7" and "24310, 7" give
// nothing. A single comma at the end is accepted, since getline yields no empty word after it.
std::optional<std::vector<int>> ParseMenuCommands(const std::string& list) {
    std::vector<int> ids;
    std::istringstream words(list);
    for (std::string word; std::getline(words, word, ',');) {
        int id = 0;
        const char* end = word.data() + word.size();
        const auto [rest, error] = std::from_chars(word.data(), end, id);
        // Without the test on rest, "12x" would pass as 12. The upper limit keeps the id in the
        // low word of WM_COMMAND's WPARAM, so the high word, the notification code, stays 0 as for
        // a menu choice.
        if (error != std::errc() || rest != end || id <= 0 || id > 0xFFFF) return std::nullopt;
        ids.push_back(id);
    }
    if (ids.empty()) return std::nullopt;
    return ids;
}

bool ZTApp::PostMenuCommands(const std::vector<int>& ids) {
    if (!m_mainWindow || !m_mainWindow->IsCreated()) return false;
    // Posted, not sent: each runs from the message loop, as a menu choice does.
    for (const int id : ids) m_mainWindow->PostMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
    return true;
}

CZTTitleWindow::CZTTitleWindow() : owl::TWindow(nullptr, "ZTW Title") {
    Attr.Style = WS_POPUP | WS_BORDER;
    Attr.ExStyle = WS_EX_TOPMOST;
    Attr.W = kSplashWidth;
    Attr.H = kSplashHeight;
}

void CZTTitleWindow::SetupWindow() {
    owl::TWindow::SetupWindow();
    // The tick comes through the message queue, so the splash stays up longer than two seconds if
    // building the main window holds up the message loop.
    SetTimer(1, 2000);
}

void CZTTitleWindow::EvTimer(UINT) {
    KillTimer(1);
    Destroy();
}

void CZTTitleWindow::Paint(owl::TDC& dc, bool, owl::TRect&) {
    // The picture: a deep blue field with the product name and a staff across it.
    dc.FillRect(owl::TRect(0, 0, kSplashWidth, kSplashHeight), owl::TBrush(owl::TColor(24, 40, 86)));
    dc.FillRect(owl::TRect(0, 200, kSplashWidth, kSplashHeight), owl::TBrush(owl::TColor(236, 236, 236)));
    for (int line = 0; line < 5; ++line)
        dc.FillRect(owl::TRect(30, 140 + line * 9, kSplashWidth - 30, 141 + line * 9),
                    owl::TBrush(owl::TColor(200, 210, 230)));
    dc.SetBkMode(TRANSPARENT);
    owl::TFont title("Arial", 56, 0, 0, 0, FW_BOLD);
    dc.SelectObject(title);
    dc.SetTextColor(owl::TColor(255, 255, 255));
    dc.TextOut(30, 50, kProductName);
    dc.RestoreFont();
    owl::TFont notice("Arial", 14, 0, 0, 0, 400);
    dc.SelectObject(notice);
    dc.SetTextColor(owl::TColor(100, 100, 100));
    dc.TextOut(4, 222, "Copyright the Zentavo authors");
    dc.TextOut(340, 222, "version 2.6");
    dc.RestoreFont();
}

std::unique_ptr<CZTTitleWindow> ShowSplashWindow() {
    const owl::TRect screen = owl::GetDesktopWindowRect();
    auto splash = std::make_unique<CZTTitleWindow>();
    splash->Attr.X = (screen.Width() - kSplashWidth) / 2;
    splash->Attr.Y = (screen.Height() - kSplashHeight) / 2;
    splash->Create();
    splash->SetWindowPos(HWND_TOP, splash->Attr.X, splash->Attr.Y, kSplashWidth, kSplashHeight,
                         SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    splash->Show(SW_SHOW);
    // Paints now, because the caller goes on to build the main window before the message loop can
    // deliver a paint message.
    splash->UpdateWindow();
    return splash;
}
