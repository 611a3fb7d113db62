// Zentavo's entry point.
#include <cstdio>

#include "notation/notationclasses.h"
#include "platform/kit/application.h"

int main(int argc, char** argv) {
    if (!owl::TApplication::HasDisplay()) {
        std::fprintf(stderr, "zentavo: no display found; start it from a desktop session or with xvfb-run\n");
        return 1;
    }
    zt::InstallNotationClasses();
    owl::TApplication app(argc, argv);
    return 0;
}
