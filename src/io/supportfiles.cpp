/*
 * Turns plain-text support lists into the name lists, record table and symbol definitions kept in
 * the context. Each loader gets a path from LocateSupportFile, opens it as a byte stream and
 * passes it to a reader, which checks the title line first and, when that is wrong, warns and
 * returns a default result. The patch list has to be loaded before the record list, because record
 * lines are matched by text against the patch names. The readers take a plain input stream and
 * know nothing of the context; storing the lists is left to the loaders.
 */
#include "io/supportfiles.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>

#include <boost/log/trivial.hpp>

#include "core/context.h"
#include "core/helpers.h"
#include "core/iconfig.h"
#include "core/logsource.h"
#include "core/resourceids.h"
#include "core/settingkeys.h"
#include "io/filedialogs.h"
#include "notation/symboldefinition.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/resource.h"
#include "platform/kit/textcompare.h"

namespace zt {

namespace {

constexpr const char* kPatchTitle = "Zentavo Patch File";
constexpr const char* kDrumTitle = "Zentavo Drum File";
constexpr const char* kRecordTitle = "Zentavo Record Patch File";
constexpr const char* kSymbolTitle = "Zentavo Symbol File";
constexpr const char* kControlTitle = "Zentavo Control Changes File";
constexpr const char* kTitleKey = "TitleFile";
// MIDI programs, keys and controllers are numbered 0 to 127, so a name list has one entry for each
// number.
constexpr int kNameCount = 128;
// Longer lines are damage, not names: nothing shows or matches a name that long. The record
// table's reader never took more.
constexpr std::size_t kMaxLineLength = 254;

// One line as a text-mode stream gives it: without its line end, a carriage return included.
// Empty when nothing could be read.
std::optional<std::string> ReadLine(std::istream& in) {
    std::string line;
    // getline still succeeds on a last line that has no line end. A blank line comes back as an
    // empty string, which callers must tell apart from no line at all.
    if (!std::getline(in, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The title line must be the kind's name, letter case aside, and nothing more.
bool ReadTitle(std::istream& in, const std::string& title) {
    const auto line = ReadLine(in);
    // A missing line counts as a wrong title, so an empty or unopened stream is refused here too.
    return line && owl::EqualIgnoringCase(*line, title);
}

void Warn(const std::string& text) {
    MessageBox(nullptr, text, owl::LoadString(ids::kProductNameString), MB_OK | MB_ICONWARNING);
}

bool IsName(const std::optional<std::string>& line) {
    // The limit is inclusive: 254 characters pass, 255 do not.
    return line && !line->empty() && line->size() <= kMaxLineLength;
}

// 128 names, one a line from the current one; a missing, empty or over-long line gives the
// number.
NameList ReadNames(std::istream& in, std::optional<std::string> line) {
    NameList names;
    names.reserve(kNameCount);
    // The caller has already read the first line, so the loop uses line before it reads the next
    // one. Once the stream ends, each further line is missing: a file with three names gives those
    // three, then "3" to "127".
    for (int i = 0; i < kNameCount; ++i) {
        names.push_back(IsName(line) ? *line : std::to_string(i));
        if (line && line->size() > kMaxLineLength) {
            BOOST_LOG_TRIVIAL(warning) << zt::LogAt("supportfiles.cpp") << " line for " << i << " is longer than "
                                       << kMaxLineLength << " characters; the number stands for it";
        }
        line = ReadLine(in);
    }
    return names;
}

// The drum and controller lists keep their second line for a comment.
NameList ReadNamesAfterCommentLine(std::istream& in) {
    (void)ReadLine(in);
    return ReadNames(in, ReadLine(in));
}

// "+5" gives 5 and "-5" gives -5, while "+-5", a lone "+" and a value outside 32 bits give no
// number. from_chars skips no blanks, so " 5" is refused as well.
std::optional<std::int32_t> ParseNumber(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes a minus sign but not a plus; one sign at most.
    if (begin != end && *begin == '+' && ++begin != end && *begin == '-') return std::nullopt;
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The parse must reach the end of the text, or "12a" would pass as 12.
    if (error != std::errc() || stop != end || begin == end) return std::nullopt;
    return value;
}

std::ifstream OpenText(const std::filesystem::path& path) {
    // Binary mode leaves carriage returns in the text on every platform, and ReadLine drops them.
    // A path that cannot be opened gives a failed stream, which the readers see as a missing
    // title.
    return std::ifstream(path, std::ios::binary);
}

using NameReader = NameList (*)(std::istream&, const std::filesystem::path&);

NameList LoadNames(Context& context, const char* defaultName, NameReader read) {
    const auto path = LocateSupportFile(context, kTitleKey, defaultName);
    // A cancelled prompt skips the reader, so the user does not also get its warning about an
    // invalid file.
    if (path.empty()) return NumberNames();
    auto in = OpenText(path);
    return read(in, path);
}

}  // namespace

std::filesystem::path LocateSupportFile(Context& context, const std::string& key, const std::string& defaultName) {
    auto config = context.GetConfig();
    // The stored name only fills in the file name of the prompt; the search below uses
    // defaultName.
    const std::string configured = config->GetString(setting::NameOf(setting::kSupportFile, key), defaultName);
    const auto path = context.GetSupportFolder() / defaultName;
    std::error_code error;
    // The error_code overload does not throw: a file system failure answers false and leads to the
    // prompt, as a missing file does.
    if (std::filesystem::is_regular_file(path, error)) return path;

    MessageBox(nullptr, path.string(), "Unable to read support file specified in ini file.", MB_OK);
    const auto chosen = ShowOpenFileDialog(
        nullptr, context.GetMainWindowHandle(), ids::kSupportFileFilterString, ids::kSupportFileExtensionString,
        std::filesystem::path(configured).filename().string(), path.parent_path().string());
    // Cancelling returns before anything is stored, so the settings and the support folder stay as
    // they were.
    if (chosen.empty()) return {};
    config->SetString(setting::NameOf(setting::kSupportFile, key), chosen.filename().string());
    config->SetString(zt::setting::kDirectoriesSupportFiles.name, chosen.parent_path().string());
    // The running context changes along with the settings, so lists loaded after this one are
    // looked for in the picked folder.
    context.GetFolders().support = chosen.parent_path();
    return chosen;
}

NameList NumberNames() {
    NameList names;
    for (int i = 0; i < kNameCount; ++i) names.push_back(std::to_string(i));
    return names;
}

RecordPatchTable IdentityRecordPatchTable() {
    RecordPatchTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::int32_t>(i);
    return table;
}

NameList ReadPatchList(std::istream& in, const std::filesystem::path& path) {
    if (!ReadTitle(in, kPatchTitle)) {
        Warn("invalid patch file " + path.string());
        return NumberNames();
    }
    // Blank lines are skipped only up to the first name. Further down a blank line is an entry of
    // its own and gets its number, so removing one would move every later name down by one patch.
    auto line = ReadLine(in);
    while (line && line->empty()) line = ReadLine(in);
    return ReadNames(in, line);
}

NameList ReadDrumList(std::istream& in, const std::filesystem::path& path) {
    if (!ReadTitle(in, kDrumTitle)) {
        Warn("invalid drum file " + path.string());
        return NumberNames();
    }
    return ReadNamesAfterCommentLine(in);
}

NameList ReadControlChangeList(std::istream& in, const std::filesystem::path& path) {
    // A missing line becomes an empty title, so an unreadable file takes the same way out as a
    // wrong title.
    const std::string title = ReadLine(in).value_or("");
    if (!owl::EqualIgnoringCase(title, kControlTitle)) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("supportfiles.cpp") << " error reading control change file \""
                                 << path.string() << "\" header read was:" << title;
        Warn("invalid control change file " + path.string());
        return NumberNames();
    }
    return ReadNamesAfterCommentLine(in);
}

RecordPatchTable ReadRecordPatchList(std::istream& in, const NameList& patchNames) {
    // Starting from the identity means that an entry whose line is empty, missing or matches no
    // patch keeps its own number.
    auto table = IdentityRecordPatchTable();
    const auto title = ReadLine(in);
    if (!title || title->size() > kMaxLineLength || !owl::EqualIgnoringCase(*title, kRecordTitle)) {
        Warn("invalid record patch file record.lst");
        return table;
    }
    (void)ReadLine(in);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto line = ReadLine(in);
        if (!line) break;
        // A line too long for a name ends the table: the entries left keep their own number.
        if (line->size() > kMaxLineLength) {
            BOOST_LOG_TRIVIAL(warning) << zt::LogAt("supportfiles.cpp") << " record patch line " << i
                                       << " is longer than " << kMaxLineLength << " characters; the rest is not read";
            break;
        }
        // An empty line still uses up its entry, so the lines after it keep their positions.
        if (line->empty()) continue;
        // patchNames may be shorter than 128, or empty when no patch list was loaded; the bound
        // keeps the index inside it, and with no names the table stays the identity.
        const int count = std::min<int>(kNameCount, static_cast<int>(patchNames.size()));
        for (int patch = 0; patch < count; ++patch) {
            if (!patchNames[patch].empty() && owl::EqualIgnoringCase(*line, patchNames[patch])) table[i] = patch;
        }
    }
    return table;
}

// "a,,b" gives "a" and "b", ",a" gives an empty field and "a", and an empty line gives one empty
// field.
std::vector<std::string> SplitSymbolLine(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool afterComma = false;
    for (const char c : line) {
        if (c != ',') {
            field += c;
            afterComma = false;
            continue;
        }
        if (afterComma) continue;
        fields.push_back(std::move(field));
        // A moved-from string has unspecified content, so it is cleared before the next field is
        // collected.
        field.clear();
        afterComma = true;
    }
    fields.push_back(std::move(field));
    return fields;
}

SymbolDefinitionList ReadSymbolDefinitions(std::istream& in, const std::filesystem::path& path) {
    SymbolDefinitionList definitions;
    if (!ReadTitle(in, kSymbolTitle)) {
        Warn("invalid symbol file " + path.string());
        return definitions;
    }
    while (const auto line = ReadLine(in)) {
        const std::string text = TrimCopy(*line);
        if (text.empty()) continue;
        const auto fields = SplitSymbolLine(text);
        // Because runs of commas collapse, a field left empty in the middle makes the line one
        // short: "a,,3,x,1,2" splits into five fields and is skipped.
        if (fields.size() != 6) continue;
        // Blanks beside a comma stay in the field, so offsets written as "1, 2" fail on the second
        // one and the line is skipped.
        const auto xOffset = ParseNumber(fields[4]);
        const auto yOffset = ParseNumber(fields[5]);
        if (!xOffset || !yOffset) continue;
        // A size that is not a number leaves the symbol at size 0 rather than losing it.
        definitions.push_back(std::make_shared<SymbolDefinition>(
            fields[0], fields[1], ParseNumber(fields[2]).value_or(0), fields[3], *xOffset, *yOffset));
    }
    return definitions;
}

void LoadPatchList(Context& context) {
    context.GetSupportLists().patchNames = LoadNames(context, "patch.lst", ReadPatchList);
}

void LoadDrumList(Context& context) {
    context.GetSupportLists().drumNames = LoadNames(context, "drum.lst", ReadDrumList);
}

void LoadRecordPatchList(Context& context) {
    const auto path = LocateSupportFile(context, kTitleKey, "record.lst");
    if (path.empty()) {
        context.GetSupportLists().recordPatchTable = IdentityRecordPatchTable();
        return;
    }
    auto in = OpenText(path);
    context.GetSupportLists().recordPatchTable = ReadRecordPatchList(in, context.GetSupportLists().patchNames);
}

void LoadControlChangeList(Context& context) {
    // Read also without a path: the empty title then reports the file as invalid.
    const auto path = LocateSupportFile(context, kTitleKey, "controls.lst");
    auto in = OpenText(path);
    context.GetSupportLists().controlChangeNames = ReadControlChangeList(in, path);
}

void LoadSymbolDefinitions(Context& context) {
    // Clearing first means that a cancelled prompt leaves no symbols from an earlier load.
    context.GetSupportLists().symbolDefinitions.clear();
    const auto path = LocateSupportFile(context, kTitleKey, "symbol.lst");
    if (path.empty()) return;
    auto in = OpenText(path);
    context.GetSupportLists().symbolDefinitions = ReadSymbolDefinitions(in, path);
}

}  // namespace zt
