/*
 * Runs xdg-open as a child process and turns the way it ends into a result. A nested event loop
 * waits for the first of three things: the process ending, its failing to start, or the time
 * limit. A process that has ended is judged and deleted at once; one still running counts as
 * success, and its end is logged if bad and its object deleted later.
 */
#include "platform/shell/documentopener_p.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <boost/log/trivial.hpp>

#include <string>

namespace zt::shell {

namespace {

void LogOpenerFailure(QProcess& opener) {
    const QByteArray said = opener.readAllStandardError().trimmed();
    const std::string how = opener.exitStatus() == QProcess::CrashExit ? "ended by a signal"
                                                                        : "exit code " + std::to_string(opener.exitCode());
    BOOST_LOG_TRIVIAL(warning) << "document opener " << opener.program().toStdString() << " failed (" << how << ")"
                               << (said.isEmpty() ? "" : ": ") << said.toStdString();
}

bool EndedWell(const QProcess& opener) {
    // The exit code means nothing after a crash, so the exit status is tested first.
    return opener.exitStatus() == QProcess::NormalExit && opener.exitCode() == 0;
}

}  // namespace

OpenerResult RunDocumentOpener(const std::string& path, std::chrono::milliseconds wait) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) return OpenerResult::NoOpener;
    // One still running after the wait must outlive this call: the application keeps it until
    // it ends by itself.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(program);
    opener->setArguments({QString::fromStdString(path)});
    opener->setStandardInputFile(QProcess::nullDevice());
    // Standard error stays on its pipe, where LogOpenerFailure reads it.
    opener->setStandardOutputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(opener, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(opener, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) loop.quit();
    });
    opener->start();
    if (!opener->waitForStarted()) {
        BOOST_LOG_TRIVIAL(warning) << "document opener " << program.toStdString() << " did not start";
        delete opener;
        return OpenerResult::Failed;
    }
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    // The process may have ended inside waitForStarted. A quit() sent before exec() has no effect,
    // so without this test the loop would run until the timer fires.
    if (opener->state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (opener->state() == QProcess::NotRunning) {
        const bool opened = EndedWell(*opener);
        if (!opened) LogOpenerFailure(*opener);
        delete opener;
        return opened ? OpenerResult::Opened : OpenerResult::Failed;
    }
    // No events are handled between the state test and this connection, so the end cannot slip
    // through. The object is still emitting its signal in the handler, hence deleteLater.
    QObject::connect(opener, &QProcess::finished, opener, [opener] {
        if (!EndedWell(*opener)) LogOpenerFailure(*opener);
        opener->deleteLater();
    });
    return OpenerResult::Opened;
}

}  // namespace zt::shell
