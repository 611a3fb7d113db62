/*
 * Goes through one folder of the installation without descending and tries to copy each regular
 * file in it, counting the copies really made.
 */
#include "io/examplesongcopier.h"

#include <utility>

#include <boost/log/trivial.hpp>

#include "core/iconfig.h"
#include "core/logsource.h"

namespace fs = std::filesystem;

ExampleSongCopier::ExampleSongCopier(std::shared_ptr<zt::IConfig> settings, fs::path installationFolder,
                                     fs::path musicFolder)
    : m_settings(std::move(settings)),
      m_installationFolder(std::move(installationFolder)),
      m_musicFolder(std::move(musicFolder)) {}

int ExampleSongCopier::CopyExamples() {
    // An empty music folder would put the songs into whatever the current folder is.
    if (m_musicFolder.empty()) {
        BOOST_LOG_TRIVIAL(warning) << zt::LogAt("examplesongcopier.cpp")
                                   << " no music folder; the example songs are not copied";
        return 0;
    }
    const fs::path destination = m_musicFolder / "Zentavo" / "Examples";
    // Makes the missing parent folders too and accepts ones already there; copy_file makes no
    // folders itself.
    fs::create_directories(destination);
    int copied = 0;
    // An exception here leaves the songs copied so far in place, and a later call skips them.
    for (const auto& entry : fs::directory_iterator(m_installationFolder / "music")) {
        if (!entry.is_regular_file()) continue;
        // The user's own copy may hold changes: it stays.
        if (fs::copy_file(entry.path(), destination / entry.path().filename(), fs::copy_options::skip_existing)) {
            // A skipped song makes copy_file return false: with three songs there and one new, the
            // count is 1.
            ++copied;
        }
    }
    return copied;
}
