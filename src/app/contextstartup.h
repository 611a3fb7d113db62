#pragma once
// The application context's start-up, in its order: the configuration file found, loaded or
// created; logging; the first-run set-up; the folders; the start-up song; the support lists;
// the clipboard format. Destroying the context is its shut-down: it writes the settings back.

#include <filesystem>
#include <memory>
#include <string>

namespace zt {

class Context;
class IConfig;

struct StartUpOptions {
    // The "config" command-line option: a configuration file to use instead of the user's own.
    std::string configOption;
    // Where the support files, templates and example songs are; empty: found from the
    // program's own place.
    std::filesystem::path installationFolder;
};

std::unique_ptr<Context> StartContext(const StartUpOptions& options);

// "Zentavo2.6" in the user's configuration folder ($XDG_CONFIG_HOME, normally ~/.config),
// created when missing; empty when there is none.
std::filesystem::path FindUserDataFolder();

// The configuration file to use: the option's file when it names one that exists and can be
// written, else "zt.config" in the user data folder (created empty when missing), else the
// file the user picks after being told. Empty when there is none to use; then nothing is
// loaded and nothing saved.
std::filesystem::path LocateConfigFile(const std::string& configOption, const std::filesystem::path& userDataFolder);

// The file whose settings stand at start-up: the one in use, except when that is a new or
// empty file picked because the usual one cannot be written. The usual file is then still
// read, so that its settings stay in force and go on in the picked file.
std::filesystem::path ConfigFileToRead(const std::filesystem::path& used, const std::string& configOption,
                                       const std::filesystem::path& userDataFolder);

// Reads the file into the store. A damaged file is told to the user and copied aside to
// "<name>.damaged", since the settings written at exit will replace it.
void LoadConfigFile(IConfig& config, const std::filesystem::path& path);

// The folder holding "support": the program's own folder, share/zentavo beside its bin, the
// build tree's share/zentavo (with the generated songs) or resources, or as a last guess the
// program folder's parent or grandparent.
std::filesystem::path FindInstallationFolder(const std::filesystem::path& programFolder);

// "Files.Prototype" as given when it has a root, else under the installation's "templates";
// empty (after telling the user) when that file is missing.
std::filesystem::path FindPrototypeSongPath(IConfig& config, const std::filesystem::path& installationFolder);

// When "Configure.VersionNumberOfLastRun" names another version than this one (or none):
// records this one, chooses the MIDI output and input devices and copies the example songs
// the user does not have. True when it ran.
bool RunFirstRunSetUp(Context& context, const std::filesystem::path& installationFolder,
                      const std::filesystem::path& musicFolder);

}  // namespace zt
