// The command line, and the menu and accelerator tables the main window carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <tuple>

#include "app/ztapp.h"
#include "core/commandids.h"
#include "platform/kit/resource.h"

namespace {

struct CommandLineCase {
    std::vector<const char*> args;
    std::optional<int> exitCode;
    std::string out;
    bool errorReport;
    std::string config;
    int debugLevel;
};

class CommandLineCases : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineCases, ExitCodesOutputsAndValues) {
    const CommandLineCase& c = GetParam();
    std::vector<const char*> argv{"zentavo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::ostringstream out;
    std::ostringstream err;
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    EXPECT_EQ(line.exitCode, c.exitCode);
    EXPECT_EQ(out.str(), c.out);
    if (c.errorReport) {
        EXPECT_EQ(err.str().rfind("ERROR: ", 0), 0u) << err.str();
        // The options follow the message.
        EXPECT_NE(err.str().find("\n\nOptions:"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("--debug"), std::string::npos);
        EXPECT_NE(err.str().find("configuration file"), std::string::npos);
    } else {
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(line.configPath, c.config);
        EXPECT_EQ(line.debugLevel, c.debugLevel);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineCases,
    testing::Values(CommandLineCase{{}, std::nullopt, "", false, "", 0},
                    CommandLineCase{{"--help"}, 0, "this is how to get help\n", false, "", 0},
                    CommandLineCase{
                        {"--help", "-d", "2", "--config", "x"}, 0, "this is how to get help\n", false, "", 0},
                    CommandLineCase{{"--help", "--bogus"}, 1, "", true, "", 0},
                    CommandLineCase{{"--bogus"}, 1, "", true, "", 0}, CommandLineCase{{"--config"}, 1, "", true, "", 0},
                    CommandLineCase{{"-d", "x"}, 1, "", true, "", 0},
                    CommandLineCase{{"-d", "3"}, std::nullopt, "", false, "", 3},
                    CommandLineCase{{"--debug=4", "--config", "my.config"}, std::nullopt, "", false, "my.config", 4},
                    CommandLineCase{{"song.ztw"}, std::nullopt, "", false, "", 0}));

std::set<std::tuple<int, int, int>> KeysOf(int tableId) {
    std::set<std::tuple<int, int, int>> keys;
    const owl::TAcceleratorTemplate* table = owl::FindAcceleratorTemplate(tableId);
    if (table == nullptr) return keys;
    for (const owl::TAccelEntry& entry : table->entries) keys.insert({entry.flags, entry.key, entry.command});
    return keys;
}

TEST(AcceleratorTables, TheTypingTableIsTheMainTableWithoutSingleKeysAndTheSettingsReload) {
    const auto main = KeysOf(zt::cmd::kMainAccelerators);
    const auto typing = KeysOf(zt::cmd::kTypingAccelerators);
    ASSERT_FALSE(main.empty());
    std::set<std::tuple<int, int, int>> onlyMain;
    std::set_difference(main.begin(), main.end(), typing.begin(), typing.end(),
                        std::inserter(onlyMain, onlyMain.end()));
    EXPECT_TRUE(std::includes(main.begin(), main.end(), typing.begin(), typing.end()));
    std::string singleKeys;
    for (const auto& [flags, key, command] : onlyMain) {
        if (command == zt::cmd::kReloadConfig) {
            EXPECT_EQ(flags, FVIRTKEY | FCONTROL | FSHIFT);
            continue;
        }
        // No modifier: a key that would type into a text field.
        EXPECT_EQ(flags & (FCONTROL | FSHIFT | FALT), 0) << key;
        singleKeys += key == VK_SPACE ? ' ' : static_cast<char>(key);
    }
    std::sort(singleKeys.begin(), singleKeys.end());
    EXPECT_EQ(singleKeys, " .12345ABCEFHILMNOPQRSX");
    // Keys that still reach the frame while typing.
    EXPECT_TRUE(typing.count({FVIRTKEY | FCONTROL, 'Z', zt::cmd::kEditUndo}));
    EXPECT_TRUE(typing.count({FVIRTKEY, VK_F1, zt::cmd::kViewHelp}));
    EXPECT_TRUE(typing.count({0, 12, zt::cmd::kPlay}));  // Ctrl+L
}

TEST(MainMenu, BarFileMenuAndPlayerMenuArePlacedWhereTheCodeAddressesThem) {
    const owl::TMenuTemplate* menu = owl::FindMenuTemplate(zt::cmd::kMainMenuName);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> bar;
    int fileItems = 0;
    for (const owl::TMenuItemTemplate& item : menu->items) {
        if (item.depth == 0) bar.push_back(item.text);
        if (item.depth == 1 && bar.size() == 1) ++fileItems;
    }
    EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&View", "&Settings", "&Palette", "&Tools", "P&layer",
                                             "&Help"}));
    EXPECT_EQ(bar[zt::cmd::kPlayerMenuPosition], "P&layer");
    EXPECT_EQ(fileItems, zt::cmd::kFileMenuItems);
}

}  // namespace
