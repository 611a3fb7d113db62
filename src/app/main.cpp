// Zentavo's entry point.
#include <cstdio>

#include "core/userdialogs.h"
#include "dlg/userdialogs.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/kit/application.h"

int main(int argc, char** argv) {
    if (!owl::TApplication::HasDisplay()) {
        std::fprintf(stderr, "zentavo: no display found; start it from a desktop session or with xvfb-run\n");
        return 1;
    }
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    owl::TApplication app(argc, argv);
    // The model asks the user through these; the main frame hands them its context.
    zt::dlg::UserDialogs userDialogs(nullptr);
    zt::SetUserDialogs(&userDialogs);
    return 0;
}
