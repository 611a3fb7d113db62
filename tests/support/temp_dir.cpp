/*
 * Makes folders whose names join the process id and a counter, so that test programs running side
 * by side don't share one.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <string>
#include <system_error>

#include <unistd.h>

namespace zt::test {

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        m_path = base / ("zt-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // False means that the name is taken, so the loop tries the next number; other failures
        // throw.
        if (std::filesystem::create_directory(m_path)) {
            return;
        }
    }
}

TempDir::~TempDir() {
    // With an error code remove_all reports failures without throwing, as a destructor must not
    // throw.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace zt::test
