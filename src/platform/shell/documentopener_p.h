#pragma once
// The desktop's opener program (xdg-open), run for one document. Starting it is not yet
// opening the document: the opener may find no program for the document's kind and say so
// in its exit code, at once or after a while. A viewer that it runs in the foreground keeps it
// running for as long as the document is shown.

#include <chrono>
#include <string>

namespace zt::shell {

enum class OpenerResult {
    Opened,     // the opener ended well, or still runs after the wait (it shows the document)
    Failed,     // the opener ended with an error, or could not be started
    NoOpener,   // there is no opener program on this desktop
};

// Runs the opener on path and waits at most wait for its answer, keeping the windows painted
// meanwhile (no input reaches them). An opener still running after the wait is left to run.
OpenerResult RunDocumentOpener(const std::string& path, std::chrono::milliseconds wait);

}  // namespace zt::shell
