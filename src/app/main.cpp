// Zentavo's entry point.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <thread>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include <boost/log/trivial.hpp>
#include <boost/signals2/connection.hpp>

#include "app/ztapp.h"
#include "app/ztwbase.h"
#include "core/context.h"
#include "core/logging.h"
#include "core/notifier.h"
#include "core/userdialogs.h"
#include "display/displayclasses.h"
#include "dlg/userdialogs.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/midi/midi.h"
#include "platform/shell/largepageheap.h"
#include "tools/compressor.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    zt::platform::ReserveLargePageHeap(zt::platform::kProgramHeapReserve);
    // The command line is read before any window: help and errors need no display.
    const CommandLine commandLine = ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (commandLine.exitCode) return *commandLine.exitCode;
    if (!owl::TApplication::HasDisplay()) {
        std::fprintf(stderr, "zentavo: no display found; start it from a desktop session or with xvfb-run\n");
        return 1;
    }
    // Diagnostics go to the log file once the settings name it, never to the terminal.
    zt::DiscardLogRecords();
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    zt::InstallDisplayClasses();
    zt::InstallCompressor();
    int result = 0;
    {
        ZTApp app(argc, argv, commandLine);
        app.HoldWorkerThreads();
        // The model asks the user through these.
        zt::dlg::UserDialogs userDialogs(nullptr);
        zt::SetUserDialogs(&userDialogs);
        app.InitMainWindow();
        CZTBaseWnd* frame = app.GetMainWindow();
        if (frame) userDialogs.SetContext(&frame->GetContext());
        std::vector<int> commands;
        if (const char* list = std::getenv("ZENTAVO_COMMANDS"); list != nullptr && *list != '\0') {
            if (auto ids = ParseMenuCommands(list))
                commands = std::move(*ids);
            else
                std::fprintf(stderr, "zentavo: ZENTAVO_COMMANDS is not a list of command ids\n");
        }
        // What the window does not need waits until it is painted: Qt's worker threads, the
        // synthesizer, which loads its SoundFont then (the setting is read by now) so that the
        // first Play finds it running, and the heap's next megabytes, faulted in so that the first
        // song opened finds them resident. A scripted run's commands wait too, as a person waits for
        // the window before choosing from its menu: on a desktop the first paint comes after the
        // window manager's answer.
        boost::signals2::scoped_connection firstPaint;
        if (frame)
            firstPaint = frame->GetContext().GetNotifier()->Subscribe(
                "PageWindow.Paint", false, [&firstPaint, &app, &commands, started](const std::string& value) {
                    if (value != "finish") return;
                    // The processor time tells a busy machine's start apart from its waiting; the
                    // page faults are much of that time.
                    rusage usage{};
                    getrusage(RUSAGE_SELF, &usage);
                    BOOST_LOG_TRIVIAL(info) << "main window painted "
                                            << std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::steady_clock::now() - started)
                                                   .count()
                                            << " ms after the start ("
                                            << std::clock() * 1000 / CLOCKS_PER_SEC << " ms CPU, "
                                            << usage.ru_minflt + usage.ru_majflt << " page faults)";
                    app.ReleaseWorkerThreads();
                    zt::midi::StartBuiltInSynth();
                    std::thread([] { zt::platform::FaultInHeapAhead(zt::platform::kProgramHeapAhead); }).detach();
                    if (!commands.empty()) app.PostMenuCommands(commands);
                    firstPaint.disconnect();
                });
        else {
            app.ReleaseWorkerThreads();
            zt::midi::StartBuiltInSynth();
        }
        result = app.Run();
        zt::SetUserDialogs(nullptr);
    }
    zt::ShutdownLogging();
    return result;
}
