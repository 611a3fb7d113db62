/*
 * Holds the list of setting keys, the header that declares them and the code that uses them to one
 * another. Two tests read the source tree as text and search it with regular expressions, since a
 * stray key text or a second default compiles without complaint. The others run the code: they
 * compare the preferences table with the list, then read small configs through Get and
 * GetNumberOrWord to see when a stored value counts and when the key's default steps in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/appsettings.h"
#include "core/settingkeys.h"
#include "support/config_text.h"
#include "support/source_tree.h"

namespace settingkeys_test {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error, so each caller must check that
// its search found something.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two keys of one name would be two defaults for one setting.
TEST(SettingKeys, EachNameIsListedOnceAndEveryKeyOfTheHeaderIsListed) {
    std::set<std::string> listed;
    for (const zt::setting::KeyInfo& key : zt::setting::AllKeys())
        EXPECT_TRUE(listed.insert(key.name).second) << key.name << " is listed twice";

    const std::string header = ReadText(zt::test::SourceTree() / "src" / "core" / "settingkeys.h");
    // Captures the quoted name, and only from a declaration written on one line with single
    // spaces; a key laid out otherwise goes unseen here.
    const std::regex declared(R"(inline constexpr (?:Bool|Int|Double|Text|Plain)Key k\w+\{"([^"]+)\")");
    // Counts instead of a set, because a set would swallow the second declaration of a name.
    std::map<std::string, int> seen;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), declared); it != std::sregex_iterator(); ++it)
        ++seen[(*it)[1]];
    // Guards against a pass on nothing: an unreadable header or a pattern that no longer fits
    // would leave the loop below without a name to check.
    EXPECT_GT(seen.size(), 100u);
    for (const auto& [name, count] : seen) {
        EXPECT_EQ(count, 1) << name << " is declared more than once";
        EXPECT_EQ(listed.count(name), 1u) << name << " is missing from the list";
    }
}

// A key text at a store call outside the list brings its own default with it; so does a
// listed key with a default read by its name alone, past Get.
TEST(SettingKeys, NoSourceReadsOrWritesTheStoreByAKeyTextOrADefaultOfItsOwn) {
    // Matches a call such as config->GetInt("...") where the first argument opens with a quote.
    // \s* also crosses a line break, so a wrapped call is caught.
    const std::regex literalKey(
        R"((?:->|\.)(?:(?:Get|Set)(?:Int|Bool|String|Double|Rect|Point|Tribool|Value)|ClearChildren)\(\s*")");
    // Only reads are matched, since a write by name brings no default with it.
    const std::regex readByName(R"((?:->|\.)Get(?:Int|Bool|String|Double|Value)\(\s*(?:zt::)?setting::(k\w+)\.name)");
    const std::string header = ReadText(zt::test::SourceTree() / "src" / "core" / "settingkeys.h");
    // Plain keys are left out here, so reading one of them by its name is no offence.
    const std::regex withDefault(R"(inline constexpr (?:Bool|Int|Double|Text)Key (k\w+)\{)");
    std::set<std::string> keysWithDefault;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), withDefault); it != std::sregex_iterator(); ++it)
        keysWithDefault.insert((*it)[1]);
    // One known key proves the pattern still works; with an empty set no read by name could be
    // reported.
    ASSERT_TRUE(keysWithDefault.count("kFilesMakeBackup"));

    std::vector<std::string> offenders;
    for (const auto& entry : fs::recursive_directory_iterator(zt::test::SourceTree() / "src")) {
        const auto extension = entry.path().extension();
        if (extension != ".cpp" && extension != ".h") continue;
        const std::string text = ReadText(entry.path());
        const std::string file = entry.path().filename().string();
        if (std::regex_search(text, literalKey)) offenders.push_back(file);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), readByName); it != std::sregex_iterator(); ++it)
            if (keysWithDefault.count((*it)[1])) offenders.push_back(file + ": " + (*it)[1].str());
    }
    EXPECT_TRUE(offenders.empty()) << testing::PrintToString(offenders);
}

// The preferences record takes its keys and defaults from the list, so a record row and a
// direct reader of the same key cannot disagree.
TEST(SettingKeys, ThePreferencesRecordUsesTheListedDefaults) {
    // The map points into the list AllKeys() gives, so that list has to outlive the loop that
    // fills it.
    std::map<std::string, const zt::setting::KeyInfo*> byName;
    for (const zt::setting::KeyInfo& key : zt::setting::AllKeys()) byName[key.name] = &key;
    for (const AppSetting& row : AppSettingsTable()) {
        const auto found = byName.find(row.key);
        ASSERT_NE(found, byName.end()) << row.key;
        const auto& fallback = found->second->fallback;
        if (const bool* flag = std::get_if<bool>(&row.value)) {
            EXPECT_EQ(std::get<bool>(fallback), *flag) << row.key;
        } else if (const long long* number = std::get_if<long long>(&row.value)) {
            // The record holds long long where the list holds int. std::get throws when the list
            // keeps another type, so a row whose type differs fails as well.
            EXPECT_EQ(std::get<int>(fallback), *number) << row.key;
        } else {
            EXPECT_STREQ(std::get<const char*>(fallback), std::get<const char*>(row.value)) << row.key;
        }
    }
}

TEST(SettingKeys, GetGivesTheStoredValueOrTheKeysDefault) {
    auto config = ConfigFromText("Limits { CrotchetDuration 480 }\nMidiFile { DeleteEmptyTracks 7 }");
    EXPECT_EQ(zt::setting::Get(*config, zt::setting::kLimitsCrotchetDuration), 480);
    EXPECT_EQ(zt::setting::Get(*config, zt::setting::kLimitsDivisionGap), 1);
    EXPECT_TRUE(zt::setting::Get(*config, zt::setting::kMidiFileDeleteEmptyTracks)) << "not a flag: the default";
    // A key with a suffix that was never stored reads as empty text; once stored under NameOf, the
    // same suffix finds it, and the full name is Files.Recent.File_3.
    EXPECT_EQ(zt::setting::Get(*config, zt::setting::kRecentFile, "3"), "");
    config->SetString(zt::setting::NameOf(zt::setting::kRecentFile, "3"), "/m/a.ztw");
    EXPECT_EQ(zt::setting::Get(*config, zt::setting::kRecentFile, "3"), "/m/a.ztw");
    EXPECT_EQ(config->GetString("Files.Recent.File_3", ""), "/m/a.ztw");
}

// Older stores keep the backup choice as a word.
TEST(SettingKeys, ANumberMayBeStoredAsAWord) {
    const struct {
        // nullptr leaves the key unset. Both that and "maybe" give 1, the key's own default, while
        // "2" stays 2 and is not cut down to a flag.
        const char* stored;
        int expected;
    } cases[] = {{nullptr, 1}, {"true", 1}, {"false", 0}, {"0", 0}, {"2", 2}, {"maybe", 1}};
    for (const auto& c : cases) {
        auto config = ConfigFromText("");
        if (c.stored) config->SetString(zt::setting::kFilesMakeBackup.name, c.stored);
        EXPECT_EQ(zt::setting::GetNumberOrWord(*config, zt::setting::kFilesMakeBackup), c.expected)
            << (c.stored ? c.stored : "missing");
    }
    auto config = ConfigFromText("Debug { StartNewOpOnOpen junk }");
    // A default of 7 cannot be mistaken for the 1 or 0 that a word would give.
    const zt::setting::IntKey elsewhere{"Debug.StartNewOpOnOpen", 7};
    EXPECT_EQ(zt::setting::GetNumberOrWord(*config, elsewhere), 7) << "neither word nor number: the key's default";
}

}  // namespace settingkeys_test
