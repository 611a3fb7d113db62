#pragma once
// Copies the installation's example songs into the user's music folder on a first run.

#include <filesystem>
#include <memory>

namespace zt {
class IConfig;
}

class ExampleSongCopier {
public:
    ExampleSongCopier(std::shared_ptr<zt::IConfig> settings, std::filesystem::path installationFolder,
                      std::filesystem::path musicFolder);

    // Copies every file of the installation's "music" folder into "Zentavo/Examples" under the
    // music folder, leaving a song the user already has there alone; sub-folders are passed
    // over. Returns how many songs it copied. Without a music folder it copies nothing.
    // Throws std::filesystem::filesystem_error when a folder cannot be made or read or a song
    // cannot be copied.
    int CopyExamples();

private:
    std::shared_ptr<zt::IConfig> m_settings;
    std::filesystem::path m_installationFolder;
    std::filesystem::path m_musicFolder;
};
