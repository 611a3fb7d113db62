#include "platform/shell/shellexecute.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <cstring>

#include "platform/shell/documentopener_p.h"

namespace {

HINSTANCE Result(int code) {
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
}

// What ShellExecuteA gives when the document was opened.
constexpr int kOpened = 42;

// How long the window waits for the opener's answer: a failing opener answers at once, and
// one still running then has started a viewer that shows the document.
constexpr std::chrono::milliseconds kOpenerAnswerWait{2000};

bool OpenWithDesktop(const std::string& path) {
    switch (zt::shell::RunDocumentOpener(path, kOpenerAnswerWait)) {
    case zt::shell::OpenerResult::Opened:
        return true;
    case zt::shell::OpenerResult::Failed:
        return false;
    case zt::shell::OpenerResult::NoOpener:
        break;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace

namespace zt::shell {

TOpenDocumentDriver SetOpenDocumentDriver(TOpenDocumentDriver driver) {
    return owl::ReplaceDriver(std::move(driver));
}

}  // namespace zt::shell

HINSTANCE ShellExecuteA(owl::TWindow*, const char* verb, const char* file, const char*, const char* directory, int) {
    if (verb && *verb && std::strcmp(verb, "open") != 0) return Result(SE_ERR_NOASSOC);
    if (!file || !*file) return Result(SE_ERR_FNF);
    QFileInfo info(QString::fromLocal8Bit(file));
    if (info.isRelative() && directory && *directory)
        info.setFile(QDir(QString::fromLocal8Bit(directory)), QString::fromLocal8Bit(file));
    if (!info.exists()) return Result(SE_ERR_FNF);
    if (!info.isReadable()) return Result(SE_ERR_ACCESSDENIED);
    const std::string path = info.absoluteFilePath().toStdString();
    bool opened = false;
    if (const auto driver = owl::InstalledDriver<zt::shell::TOpenDocumentDriver>())
        opened = driver(path);
    else
        opened = OpenWithDesktop(path);
    return Result(opened ? kOpened : SE_ERR_NOASSOC);
}
