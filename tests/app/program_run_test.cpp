// The program itself, started as a person starts it (offscreen, in a fresh home folder), told
// through its menu commands what to do: File > Exit ends the process with status 0 and leaves
// the settings and the log written; the next start reads them. Help > View Help finds its
// document.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "core/commandids.h"
#include "io/versionnumber.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
namespace pt = boost::property_tree;

namespace {

constexpr auto kPatience = std::chrono::seconds(60);

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramRun : public testing::Test {
protected:
    fs::path ConfigFile() const { return home / "xdg" / "Zentavo2.6" / "zt.config"; }
    fs::path LogFile() const { return home / "xdg" / "Zentavo2.6" / "zentavo.log"; }

    // Starts the program with these environment variables added and waits for it to end; the
    // exit status, or nothing when it had to be stopped after a minute or ended by a signal.
    // With terminateAtStart, a SIGTERM is pending from the start.
    std::optional<int> Run(const std::vector<std::string>& extra, bool terminateAtStart = false) {
        const fs::path output = home / "output.txt";
        const pid_t child = fork();
        if (child == 0) {
            const std::string homeText = home.Path().string();
            setenv("HOME", homeText.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (homeText + "/xdg").c_str(), 1);
            setenv("XDG_CONFIG_DIRS", (homeText + "/none").c_str(), 1);
            setenv("XDG_DATA_HOME", (homeText + "/data").c_str(), 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            unsetenv("ZENTAVO_COMMANDS");
            for (const std::string& assignment : extra) putenv(strdup(assignment.c_str()));
            if (!freopen(output.c_str(), "a", stdout) || !freopen(output.c_str(), "a", stderr)) _exit(126);
            if (terminateAtStart) {
                sigset_t terminate;
                sigemptyset(&terminate);
                sigaddset(&terminate, SIGTERM);
                sigprocmask(SIG_BLOCK, &terminate, nullptr);
                raise(SIGTERM);
            }
            execl(ZT_PROGRAM, "zentavo", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (child < 0) return std::nullopt;
        const auto end = std::chrono::steady_clock::now() + kPatience;
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ADD_FAILURE() << "the program did not end; it wrote:\n" << ReadFile(output);
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!WIFEXITED(status)) {
            ADD_FAILURE() << "the program ended by signal " << WTERMSIG(status) << "; it wrote:\n" << ReadFile(output);
            return std::nullopt;
        }
        return WEXITSTATUS(status);
    }

    std::optional<int> RunCommands(const std::string& commands, std::vector<std::string> extra = {}) {
        extra.push_back("ZENTAVO_COMMANDS=" + commands);
        return Run(extra);
    }

    // The first start tells which MIDI devices it chose, in message boxes nobody here answers:
    // the settings say that start is done, and nothing else.
    void SkipFirstStartNotices() const {
        fs::create_directories(ConfigFile().parent_path());
        pt::ptree settings;
        settings.put("Configure.VersionNumberOfLastRun", kRunningVersion.ToString());
        pt::write_info(ConfigFile().string(), settings);
    }

    pt::ptree ReadSettings() const {
        pt::ptree settings;
        pt::read_info(ConfigFile().string(), settings);
        return settings;
    }

    zt::test::TempDir home;
};

const std::string kExit = std::to_string(zt::cmd::kExit);

TEST_F(ProgramRun, ExitEndsTheProcessWithTheSettingsWrittenAndTheNextStartReadsThem) {
    SkipFirstStartNotices();
    EXPECT_EQ(RunCommands(kExit), 0);
    ASSERT_TRUE(fs::exists(ConfigFile()));
    pt::ptree settings = ReadSettings();
    // What closing the window writes, and the preferences written back.
    for (const char* key : {"Limits.DivisionGap", "Modes.MainWindow", "Layout.Main.left", "Layout.Main.right",
                            "Modes.Snap", "Play.ShowPlayPosition"})
        EXPECT_TRUE(settings.get_optional<std::string>(key)) << key;
    EXPECT_EQ(settings.get<int>("Modes.MainWindow"), 1);
    EXPECT_GT(settings.get<int>("Layout.Main.right"), settings.get<int>("Layout.Main.left"));

    // Changed between the runs: a start that reads them keeps them, and writes the log.
    const bool snap = settings.get<bool>("Modes.Snap");
    settings.put("Modes.Snap", !snap);
    settings.put("Files.Recent.File_1", (home / "kept.ztw").string());
    settings.put("Logging.Level", "info");
    pt::write_info(ConfigFile().string(), settings);

    EXPECT_EQ(RunCommands(kExit), 0);
    const pt::ptree again = ReadSettings();
    EXPECT_EQ(again.get<bool>("Modes.Snap"), !snap);
    EXPECT_EQ(again.get<std::string>("Files.Recent.File_1", ""), (home / "kept.ztw").string());
    EXPECT_NE(ReadFile(LogFile()).find("starting - "), std::string::npos) << ReadFile(LogFile());
}

TEST_F(ProgramRun, AWindowClosedMaximisedComesBackMaximisedWithItsPalettesInView) {
    SkipFirstStartNotices();
    pt::ptree settings = ReadSettings();
    settings.put("Modes.MainWindow", 2);
    // Dragged to the right of a larger screen than this one.
    settings.put("Layout.RestPalette.Visible", true);
    settings.put("Layout.RestPalette.x", 5000);
    settings.put("Layout.RestPalette.y", 4000);
    pt::write_info(ConfigFile().string(), settings);
    EXPECT_EQ(RunCommands(kExit), 0);
    const pt::ptree again = ReadSettings();
    EXPECT_EQ(again.get<int>("Modes.MainWindow"), 2);
    EXPECT_TRUE(again.get<bool>("Layout.RestPalette.Visible"));
    // Within the window, which lies within the screen.
    const int x = again.get<int>("Layout.RestPalette.x");
    const int y = again.get<int>("Layout.RestPalette.y");
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LT(x, 1000);
    EXPECT_LT(y, 1000);
}

// Reading a picture without naming its format loads every image format plugin to ask which
// reads it: nothing the window shows at the start is such a picture.
TEST_F(ProgramRun, TheStartUntilTheWindowIsPaintedLoadsNoImageFormatPlugin) {
    SkipFirstStartNotices();
    // The loader names every library it loads; File > Exit waits for the first paint.
    EXPECT_EQ(RunCommands(kExit, {"LD_DEBUG=files"}), 0);
    const std::string loaded = ReadFile(home / "output.txt");
    ASSERT_NE(loaded.find("libQt6Widgets"), std::string::npos) << "the loader named no library";
    EXPECT_EQ(loaded.find("/imageformats/"), std::string::npos);
}

TEST_F(ProgramRun, TheEndRequestOfALogoutClosesTheWindowAndWritesTheSettings) {
    SkipFirstStartNotices();
    // SIGTERM waits, blocked, until the program listens for it: as a logout right after start.
    EXPECT_EQ(Run({}, /*terminateAtStart=*/true), 0);
    const pt::ptree settings = ReadSettings();
    EXPECT_TRUE(settings.get_optional<int>("Modes.MainWindow"));
    EXPECT_TRUE(settings.get_optional<int>("Limits.DivisionGap"));
}

}  // namespace
