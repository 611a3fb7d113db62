// The toolkit's own start, exec to a first paint, beside which scripts/bench-fresh gives the
// program's: see src/platform/kit/barewindow.h.
#include "platform/kit/barewindow.h"

int main(int argc, char** argv) {
    return owl::RunBareWindowUntilPainted(argc, argv);
}
