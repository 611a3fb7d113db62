#include "platform/kit/application.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/gdi/musicfonts.h"
#include "platform/kit/fonts_p.h"

namespace owl {

namespace {
TApplication* g_current = nullptr;

// Qt warns when the runtime folder is unset; tests run where it often is. The folder is the
// user's own (one per user, kept between runs) or, when that name is taken, a fresh one.
void EnsureRuntimeDir() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const std::string shared = QDir::tempPath().toStdString() + "/zentavo-runtime-" + std::to_string(getuid());
    ::mkdir(shared.c_str(), 0700);
    struct stat info {};
    std::string dir = shared;
    const bool ours = ::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
    if (!ours) {
        std::string pattern = shared + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        dir = pattern;
    } else {
        ::chmod(shared.c_str(), 0700);
    }
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir));
}
}  // namespace

struct TApplication::Impl {
    std::unique_ptr<QApplication> app;
};

TApplication::TApplication(int& argc, char** argv, bool offscreen) : m_impl(std::make_unique<Impl>()) {
    if (offscreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        EnsureRuntimeDir();
    }
    m_impl->app = std::make_unique<QApplication>(argc, argv);
    // Dialog units depend on the dialog font, so its face must resolve the same everywhere.
    InstallFontSubstitutions();
    // The music fonts must resolve before the first window or dialog names them; making a
    // font registers them too, should this ever be skipped.
    RegisterMusicFonts();
    g_current = this;
}

TApplication::~TApplication() {
    if (g_current == this)
        g_current = nullptr;
}

int TApplication::Run() { return QApplication::exec(); }

void TApplication::Quit(int code) { QApplication::exit(code); }

void TApplication::PumpWaitingMessages() { QApplication::processEvents(); }

bool TApplication::HasDisplay() {
    auto has = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return has("DISPLAY") || has("WAYLAND_DISPLAY") || has("QT_QPA_PLATFORM");
}

TApplication* TApplication::Current() { return g_current; }

}  // namespace owl
