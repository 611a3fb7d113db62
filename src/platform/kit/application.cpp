#include "platform/kit/application.h"

#include <QApplication>
#include <QByteArray>
#include <cstdlib>

namespace owl {

namespace {
TApplication* g_current = nullptr;
}

struct TApplication::Impl {
    std::unique_ptr<QApplication> app;
};

TApplication::TApplication(int& argc, char** argv, bool offscreen) : impl_(std::make_unique<Impl>()) {
    if (offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    impl_->app = std::make_unique<QApplication>(argc, argv);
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
