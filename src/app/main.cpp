// Zentavo's entry point.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/ztapp.h"
#include "app/ztwbase.h"
#include "core/context.h"
#include "core/logging.h"
#include "core/userdialogs.h"
#include "display/displayclasses.h"
#include "dlg/userdialogs.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/midi/midi.h"
#include "tools/compressor.h"

int main(int argc, char** argv) {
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
        // The model asks the user through these.
        zt::dlg::UserDialogs userDialogs(nullptr);
        zt::SetUserDialogs(&userDialogs);
        app.InitMainWindow();
        if (CZTBaseWnd* frame = app.GetMainWindow()) userDialogs.SetContext(&frame->GetContext());
        if (const char* commands = std::getenv("ZENTAVO_COMMANDS"); commands != nullptr && *commands != '\0') {
            if (!app.PostMenuCommands(commands))
                std::fprintf(stderr, "zentavo: ZENTAVO_COMMANDS is not a list of command ids\n");
        }
        // The SoundFont setting is read by now; the first Play then finds the sound running.
        zt::midi::StartBuiltInSynth();
        result = app.Run();
        zt::SetUserDialogs(nullptr);
    }
    zt::ShutdownLogging();
    return result;
}
