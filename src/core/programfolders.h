#pragma once
// Where the program finds its files, as the start-up settles them: the user's data and
// support folders, the installation's support, example and documentation folders, the
// song a new song starts from, and the configuration file (empty when none can be used).

#include <filesystem>

namespace zt {

struct ProgramFolders {
    std::filesystem::path userData;
    std::filesystem::path support;
    std::filesystem::path userSupport;
    std::filesystem::path examples;
    std::filesystem::path documentation;
    std::filesystem::path prototypeSong;
    std::filesystem::path configFile;
};

}  // namespace zt
