// Every string-table id the program loads has a text: a message box whose id has none shows up
// empty. The ids are found where the code loads them, so that a new message cannot forget its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit/resource.h"
#include "support/source_tree.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Source {
    fs::path path;
    std::string text;
};

std::vector<Source> ProgramSources() {
    std::vector<Source> sources;
    for (const char* folder : {"src", "resources"}) {
        for (const auto& entry : fs::recursive_directory_iterator(zt::test::SourceTree() / folder)) {
            const auto extension = entry.path().extension();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
                sources.push_back({entry.path(), ReadFile(entry.path())});
        }
    }
    return sources;
}

std::string LastName(const std::string& qualified) {
    const auto colon = qualified.rfind("::");
    return colon == std::string::npos ? qualified : qualified.substr(colon + 2);
}

// The integer constants the sources define (name = number, or name = another constant): each
// file's own first, then the shared id header's, then one that every other file agrees on.
class Constants {
public:
    explicit Constants(const std::vector<Source>& sources) {
        static const std::regex definition(R"(constexpr\s+(?:int|UINT|unsigned)\s+(\w+)\s*=\s*([\w:]+)\s*;)");
        for (const Source& source : sources) {
            for (std::sregex_iterator it(source.text.begin(), source.text.end(), definition), end; it != end; ++it)
                m_byFile[source.path][(*it)[1]] = (*it)[2];
        }
        m_shared = m_byFile[zt::test::SourceTree() / "src" / "core" / "resourceids.h"];
    }

    std::optional<int> Resolve(const fs::path& file, const std::string& expression, int depth = 0) const {
        if (depth > 8) return std::nullopt;
        if (std::regex_match(expression, std::regex(R"(\d+)"))) return std::stoi(expression);
        const std::string name = LastName(expression);
        const bool shared = expression.find("ids::") != std::string::npos;
        if (!shared) {
            if (auto it = m_byFile.find(file); it != m_byFile.end()) {
                if (auto found = it->second.find(name); found != it->second.end())
                    return Resolve(file, found->second, depth + 1);
            }
        }
        if (auto found = m_shared.find(name); found != m_shared.end()) return Resolve(file, found->second, depth + 1);
        // A class's constant, defined in its header: taken when every definition of the name agrees.
        std::optional<int> agreed;
        for (const auto& [other, definitions] : m_byFile) {
            auto found = definitions.find(name);
            if (found == definitions.end() || other == file) continue;
            const std::optional<int> value = Resolve(other, found->second, depth + 1);
            if (!value || (agreed && *agreed != *value)) return std::nullopt;
            agreed = value;
        }
        return agreed;
    }

    const std::map<std::string, std::string>& Shared() const { return m_shared; }

private:
    std::map<fs::path, std::map<std::string, std::string>> m_byFile;
    std::map<std::string, std::string> m_shared;
};

struct Load {
    fs::path file;
    std::string argument;
};

// The id arguments of the calls that take a string-table id.
std::vector<Load> StringLoads(const std::vector<Source>& sources) {
    // A choice between two ids ("a ? ids::kOne : ids::kTwo") counts as both.
    static const std::regex firstArgument(
        R"(\b(?:LoadString|LoadResString|ShowMessage|AskYesNo|FormatText)\(\s*(?:static_cast<\w+>\()?\s*([\w:]+)\s*[,)])");
    static const std::regex choice(
        R"(\b(?:LoadString|LoadResString|ShowMessage|AskYesNo|FormatText)\([^;?]*\?\s*([\w:]+)\s*:\s*([\w:]+))");
    static const std::regex secondArgument(R"(\bResMessageBox\([^,;]*,\s*([\w:]+)\s*[,)])");
    std::vector<Load> loads;
    for (const Source& source : sources) {
        if (source.path.string().find("/src/platform/") != std::string::npos) continue;
        for (const std::regex* pattern : {&firstArgument, &secondArgument}) {
            for (std::sregex_iterator it(source.text.begin(), source.text.end(), *pattern), end; it != end; ++it)
                loads.push_back({source.path, (*it)[1]});
        }
        for (std::sregex_iterator it(source.text.begin(), source.text.end(), choice), end; it != end; ++it) {
            loads.push_back({source.path, (*it)[1]});
            loads.push_back({source.path, (*it)[2]});
        }
    }
    return loads;
}

// Parameters that only hand on an id their caller chose; the callers' ids are checked there.
const std::set<std::string> kForwardedIds = {"id", "stringId", "filterId", "extensionId", "int"};

TEST(StringTable, EveryIdTheProgramLoadsHasAText) {
    const std::vector<Source> sources = ProgramSources();
    const Constants constants(sources);
    const std::vector<Load> loads = StringLoads(sources);
    ASSERT_GT(loads.size(), 50u) << "the scan no longer finds the program's loads";
    std::set<int> checked;
    for (const Load& load : loads) {
        if (kForwardedIds.count(load.argument)) continue;
        const std::optional<int> id = constants.Resolve(load.file, load.argument);
        ASSERT_TRUE(id) << load.file << ": cannot tell which string " << load.argument
                        << " names; name it in core/resourceids.h";
        checked.insert(*id);
        EXPECT_FALSE(owl::LoadString(static_cast<UINT>(*id)).empty())
            << load.file.filename() << " loads string " << *id << " (" << load.argument << "), which has no text";
    }
    // Among them the play window's two messages.
    EXPECT_TRUE(checked.count(448) && checked.count(344));
}

TEST(StringTable, EveryNamedStringIdHasAText) {
    const Constants constants(ProgramSources());
    int named = 0;
    for (const auto& [name, value] : constants.Shared()) {
        if (name.size() < 7 || name.compare(name.size() - 6, 6, "String") != 0) continue;
        ++named;
        const auto id = constants.Resolve({}, value);
        ASSERT_TRUE(id) << name;
        EXPECT_FALSE(owl::LoadString(static_cast<UINT>(*id)).empty()) << name << " = " << *id << " has no text";
    }
    EXPECT_GT(named, 50);
}

}  // namespace
