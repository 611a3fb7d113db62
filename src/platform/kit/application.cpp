#include "platform/kit/application.h"

#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/gdi/musicfonts.h"
#include "platform/kit/deferredicons_p.h"
#include "platform/kit/fonts_p.h"

namespace owl {

namespace {
TApplication* g_current = nullptr;

// Qt warns when the runtime folder is unset; tests run where it often is. The folder is the
// user's own (one per user, kept between runs) or, when that name is taken, a fresh one.
void EnsureRuntimeDir() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const std::string shared = QDir::tempPath().toStdString() + "/zentavo-runtime-" + std::to_string(getuid());
    ::mkdir(shared.c_str(), 0700);
    struct stat info {};
    std::string dir = shared;
    const bool ours = ::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
    if (!ours) {
        std::string pattern = shared + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        dir = pattern;
    } else {
        ::chmod(shared.c_str(), 0700);
    }
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir));
}

// The signals that ask the process to end. Their handler only writes a byte to a socket; the
// loop reads it and runs the program's handler on its own thread, where closing is safe.
constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};
int g_signalSockets[2] = {-1, -1};

extern "C" void WriteTerminationByte(int signal) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &byte, 1);
    errno = savedErrno;
}

void SetSignalDisposition(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t requests;
    sigemptyset(&requests);
    for (const int signal : kTerminationSignals) {
        // A signal the starter chose to ignore (nohup) stays ignored.
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
        sigaddset(&requests, signal);
    }
    // A request that came while the program started (blocked by whoever started it) is
    // delivered now, and taken as any other.
    ::pthread_sigmask(SIG_UNBLOCK, &requests, nullptr);
}
}  // namespace

struct TApplication::Impl {
    std::unique_ptr<QApplication> app;
    TWindow* mainWindow = nullptr;
    std::function<void()> terminationHandler;
    std::unique_ptr<QSocketNotifier> signalNotifier;

    void ListenForSignals() {
        if (signalNotifier) return;
        if (g_signalSockets[0] < 0 &&
            ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalSockets) != 0)
            return;
        signalNotifier = std::make_unique<QSocketNotifier>(g_signalSockets[1], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, [this] {
            char bytes[16];
            while (::read(g_signalSockets[1], bytes, sizeof bytes) > 0) {}
            RunTerminationHandler();
        });
        SetSignalDisposition(WriteTerminationByte);
    }

    void StopListening() {
        if (!signalNotifier) return;
        SetSignalDisposition(SIG_DFL);
        signalNotifier.reset();
    }

    // A modal dialog's loop is never pulled from under it: the handler waits until it ends.
    void RunTerminationHandler() {
        if (!terminationHandler) return;
        if (QApplication::activeModalWidget() != nullptr) {
            QTimer::singleShot(250, app.get(), [this] { RunTerminationHandler(); });
            return;
        }
        const std::function<void()> handler = terminationHandler;
        handler();
    }
};

TApplication::TApplication(int& argc, char** argv, bool offscreen) : m_impl(std::make_unique<Impl>()) {
    if (offscreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        EnsureRuntimeDir();
    }
    m_impl->app = std::make_unique<QApplication>(argc, argv);
    // Before the first widget: every menu bar asks its style for a picture it seldom shows.
    DeferStandardIcons();
    // Dialog units depend on the dialog font, so its face must resolve the same everywhere.
    InstallFontSubstitutions();
    // The music fonts must resolve before the first window or dialog names them; making a
    // font registers them too, should this ever be skipped.
    RegisterMusicFonts();
    g_current = this;
}

TApplication::~TApplication() {
    m_impl->StopListening();
    if (g_current == this) g_current = nullptr;
}

void TApplication::HoldWorkerThreads() {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

void TApplication::ReleaseWorkerThreads() {
    // After the paint in hand, whose other widgets (the scroll bars) may still be drawn.
    QTimer::singleShot(0, m_impl->app.get(),
                       [] { QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount()); });
}

int TApplication::Run() {
    return QApplication::exec();
}

void TApplication::Quit(int code) {
    QApplication::exit(code);
}

void TApplication::PumpWaitingMessages() {
    QApplication::processEvents();
}

void TApplication::SetMainWindow(TWindow* window) {
    m_impl->mainWindow = window;
}

TWindow* TApplication::GetMainWindow() const {
    return m_impl->mainWindow;
}

void TApplication::SetTerminationHandler(std::function<void()> handler) {
    m_impl->terminationHandler = std::move(handler);
    if (m_impl->terminationHandler)
        m_impl->ListenForSignals();
    else
        m_impl->StopListening();
}

bool TApplication::HasDisplay() {
    auto has = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return has("DISPLAY") || has("WAYLAND_DISPLAY") || has("QT_QPA_PLATFORM");
}

TApplication* TApplication::Current() {
    return g_current;
}

}  // namespace owl
