#include "core/config.h"

#include "core/filereplace.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>
#include <locale>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>

#include <boost/log/trivial.hpp>
#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "core/inotifier.h"
#include "core/settingkeys.h"

namespace zt {

namespace {

namespace info = boost::property_tree::info_parser;
using boost::property_tree::ptree;
using info::info_parser_error;

// Runs one stream extraction over the whole text: leading and trailing blanks are fine,
// anything else left over makes the conversion fail.
template <typename T, typename Extract>
std::optional<T> ConvertWhole(const std::string& text, Extract extract) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    if (!extract(in, value)) {
        return std::nullopt;
    }
    in >> std::ws;
    if (!in.eof()) {
        return std::nullopt;
    }
    return value;
}

template <typename T>
std::optional<T> ConvertWhole(const std::string& text) {
    return ConvertWhole<T>(text, [](std::istream& in, T& value) { return static_cast<bool>(in >> value); });
}

// Reads a signed decimal wide enough for every narrower kind and checks it against [low, high],
// so that 300 is no unsigned 8-bit value and -1 no unsigned 32-bit one.
template <typename T>
std::optional<T> ConvertInRange(const std::string& text) {
    const auto wide = ConvertWhole<long long>(text);
    if (!wide || *wide < static_cast<long long>(std::numeric_limits<T>::min()) ||
        *wide > static_cast<long long>(std::numeric_limits<T>::max())) {
        return std::nullopt;
    }
    return static_cast<T>(*wide);
}

std::optional<bool> ConvertBool(const std::string& text) {
    // "1" and "0" first, then the words "true" and "false"; nothing else.
    if (auto digit = ConvertWhole<bool>(text)) {
        return digit;
    }
    return ConvertWhole<bool>(
        text, [](std::istream& in, bool& value) { return static_cast<bool>(in >> std::boolalpha >> value); });
}

const char* TriboolText(boost::logic::tribool value) {
    if (boost::logic::indeterminate(value)) {
        return "indeterminate";
    }
    return value ? "true" : "false";
}

std::string ReadWholeStream(std::istream& in) {
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        throw info_parser_error("read error", "", 0);
    }
    return text;
}

unsigned long LineOf(const std::string& text, std::size_t position) {
    return 1 + static_cast<unsigned long>(std::count(text.begin(), text.begin() + position, '\n'));
}

bool IsDamagingControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// A configuration file is text: control bytes other than tab and line ends only turn up in
// damaged or binary files, which would otherwise parse into nonsense keys and replace every
// setting held.
void RejectControlBytes(const std::string& text) {
    const auto control = std::find_if(text.begin(), text.end(), IsDamagingControl);
    if (control != text.end()) {
        throw info_parser_error("unexpected control character", "",
                                LineOf(text, static_cast<std::size_t>(control - text.begin())));
    }
}

// Follows one line through the INFO reader's own tokens, keeping only the nesting depth, so
// that a hostile file is refused before the reader builds (and then destroys) a tree deep
// enough to exhaust the stack. Directive lines are refused too: an include would make the
// reader open any path it names, and the writer never produces one.
class StructureCheck {
public:
    void Line(const char* text) {
        info::skip_whitespace(text);
        if (*text == '#') {
            throw info_parser_error("directives are not accepted", "", 0);
        }
        for (;;) {
            info::skip_whitespace(text);
            if (*text == '\0' || *text == ';') {
                if (m_state == State::Data) {
                    m_state = State::Key;
                }
                return;
            }
            Token(text);
        }
    }

private:
    enum class State { Key, Data, DataContinued };

    void Token(const char*& text) {
        if (m_state != State::DataContinued && (*text == '{' || *text == '}')) {
            Brace(*text++);
            return;
        }
        bool moreLines = false;
        switch (m_state) {
        case State::Key:
            info::read_key(text);
            m_haveKey = true;
            m_state = State::Data;
            return;
        case State::Data:
            info::read_data(text, &moreLines);
            break;
        case State::DataContinued:
            if (*text != '"') {
                throw info_parser_error("expected \" after \\ in previous line", "", 0);
            }
            info::read_string(text, &moreLines);
            break;
        }
        m_state = moreLines ? State::DataContinued : State::Key;
    }

    void Brace(char brace) {
        if (brace == '{') {
            if (!m_haveKey) {
                throw info_parser_error("unexpected {", "", 0);
            }
            if (m_depth == kConfigMaxNesting) {
                throw info_parser_error("sections nested more than " + std::to_string(kConfigMaxNesting) + " deep", "",
                                        0);
            }
            ++m_depth;
        } else {
            if (m_depth == 0) {
                throw info_parser_error("unmatched }", "", 0);
            }
            --m_depth;
        }
        m_haveKey = false;
        m_state = State::Key;
    }

    State m_state = State::Key;
    bool m_haveKey = false;
    int m_depth = 0;
};

// Splits the text into lines as the reader does (a last, possibly empty, piece after the
// last line end included) and checks each.
void CheckStructure(const std::string& text) {
    StructureCheck check;
    unsigned long lineNumber = 0;
    std::size_t lineStart = 0;
    for (;;) {
        ++lineNumber;
        const auto lineEnd = text.find('\n', lineStart);
        const std::string line =
            text.substr(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        try {
            check.Line(line.c_str());
        } catch (const info_parser_error& error) {
            throw info_parser_error(error.message(), "", lineNumber);
        }
        if (lineEnd == std::string::npos) {
            return;
        }
        lineStart = lineEnd + 1;
    }
}

// The INFO writer escapes NUL, the bell, backspace, form feed, line ends and vertical tab,
// and writes tab as it is; any other control byte would go out raw, and the reader would
// then refuse the whole file at the next start.
bool IsUnwritableControl(char c) {
    return IsDamagingControl(c) && c != '\0' && c != '\a' && c != '\b' && c != '\f' && c != '\v';
}

// The text as the file carries it: escapes as the INFO writer makes them, bytes the file
// cannot carry left out (one character of a setting lost, not every setting).
std::string Escaped(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (IsUnwritableControl(c)) {
            continue;
        }
        const char* escape = nullptr;
        switch (c) {
        case '\0':
            escape = "\\0";
            break;
        case '\a':
            escape = "\\a";
            break;
        case '\b':
            escape = "\\b";
            break;
        case '\f':
            escape = "\\f";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\v':
            escape = "\\v";
            break;
        case '"':
            escape = "\\\"";
            break;
        case '\\':
            escape = "\\\\";
            break;
        default:
            break;
        }
        if (escape) {
            result += escape;
        } else {
            result += c;
        }
    }
    return result;
}

bool HoldsSeparator(const std::string& escaped) {
    return escaped.find_first_of(" \t{};\n\"") != std::string::npos;
}

// Quoted where the INFO writer quotes, and also where its bare form would not read back:
// a key that begins with "#" reads as a directive, and a value that begins with a
// backslash after a quoted key reads as a broken line continuation.
std::string KeyText(const std::string& name) {
    std::string escaped = Escaped(name);
    if (escaped.empty() || HoldsSeparator(escaped) || escaped.front() == '#') {
        return '"' + escaped + '"';
    }
    return escaped;
}

std::string DataText(const std::string& data, bool childrenFollow) {
    if (data.empty()) {
        return childrenFollow ? "" : " \"\"";
    }
    std::string escaped = Escaped(data);
    if (escaped.empty() || HoldsSeparator(escaped) || escaped.front() == '\\') {
        return " \"" + escaped + '"';
    }
    return ' ' + escaped;
}

// Writes the tree in the INFO layout without recursing, so no depth a tree can reach
// exhausts the stack. Children below the nesting the reader accepts are left out, so that
// the file always reads back; returns whether any were.
bool WriteInfo(std::ostream& out, const ptree& root, char indentChar, std::size_t indentCount) {
    struct Level {
        const ptree* node;
        ptree::const_iterator next;
        std::size_t depth;
    };
    const auto indent = [&](std::size_t depth) { out << std::string(depth * indentCount, indentChar); };
    bool leftOut = false;
    std::vector<Level> levels{{&root, root.begin(), 0}};
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.node->end()) {
            const std::size_t depth = level.depth;
            levels.pop_back();
            if (depth > 0) {
                indent(depth - 1);
                out << "}\n";
            }
            continue;
        }
        const auto& [name, child] = *level.next++;
        const std::size_t depth = level.depth + 1;
        const bool nestable = depth <= static_cast<std::size_t>(kConfigMaxNesting);
        const bool childrenFollow = !child.empty() && nestable;
        leftOut = leftOut || (!child.empty() && !nestable);
        indent(depth - 1);
        out << KeyText(name) << DataText(child.data(), childrenFollow) << '\n';
        if (childrenFollow) {
            indent(depth - 1);
            out << "{\n";
            levels.push_back({&child, child.begin(), depth});
        }
    }
    return leftOut;
}

}  // namespace

Config::Config(INotifier* notifier) : m_tree(std::make_unique<boost::property_tree::ptree>()), m_notifier(notifier) {
    PersistAnnouncedSettings();
}

Config::~Config() {
    for (auto& connection : m_connections) {
        connection.disconnect();
    }
}

void Config::PersistAnnouncedSettings() {
    if (!m_notifier) {
        return;
    }
    const auto keepBool = [this](const char* key) {
        return [this, key](const std::string& value) { SetBool(key, value == "true"); };
    };
    m_connections.push_back(m_notifier->Subscribe("Context.Snap", true, keepBool(setting::kModesSnap.name)));
    m_connections.push_back(
        m_notifier->Subscribe("Context.ShowHandles", true, keepBool(setting::kPreferencesShowHandles.name)));
    m_connections.push_back(m_notifier->Subscribe("Context.DivisionsMatchNote", true,
                                                  keepBool(setting::kPreferencesDivisionsMatchNote.name)));
    m_connections.push_back(m_notifier->Subscribe("Context.DivisionFactor", true, [this](const std::string& value) {
        SetString(setting::kPreferencesDivisionFactor.name, value);
    }));
}

void Config::Load(std::istream& in) {
    Read(in);
}

void Config::Read(std::istream& in) {
    // A stream that failed before delivering anything (a file that could not be opened)
    // says nothing about the settings, so the ones held are kept.
    if (!in) {
        return;
    }
    const std::string text = ReadWholeStream(in);
    RejectControlBytes(text);
    CheckStructure(text);
    std::istringstream parse(text);
    ptree fresh;
    info::read_info(parse, fresh);
    // Nothing but blanks and comments: an emptied or cut file, not a choice to drop every
    // setting. Only a store that holds nothing yet takes it.
    if (fresh.empty() && !m_tree->empty()) {
        throw info_parser_error("no settings in the text", "", LineOf(text, text.size()));
    }
    m_tree->swap(fresh);
}

void Config::Write(std::ostream& out, char indentChar, int indentCount) {
    bool leftOut = false;
    try {
        leftOut = WriteInfo(out, *m_tree, indentChar, static_cast<std::size_t>(std::max(indentCount, 0)));
    } catch (const std::ios_base::failure&) {
        // A stream that refuses output keeps its failed state for the caller to see.
    }
    if (leftOut) {
        BOOST_LOG_TRIVIAL(warning) << "config settings nested more than " << kConfigMaxNesting
                                   << " deep are left out of the file";
    }
}

boost::logic::tribool Config::GetTribool(const std::string& key, boost::logic::tribool def) {
    const std::string text = GetString(key, TriboolText(def));
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return boost::logic::indeterminate;
}

owl::TRect Config::GetRect(const std::string& key, const owl::TRect& def) {
    return {GetInt(key + ".left", def.left), GetInt(key + ".top", def.top), GetInt(key + ".right", def.right),
            GetInt(key + ".bottom", def.bottom)};
}

owl::TPoint Config::GetPoint(const std::string& key, const owl::TPoint& def) {
    return {GetInt(key + ".x", def.x), GetInt(key + ".y", def.y)};
}

std::string Config::GetString(const std::string& key, const std::string& def) {
    const auto node = m_tree->get_child_optional(key);
    return node ? node->data() : def;
}

std::string Config::GetString(const std::string& key, const char* def) {
    return GetString(key, std::string(def ? def : ""));
}

namespace {

template <typename T, typename Convert>
T GetConverted(boost::property_tree::ptree& tree, const std::string& key, T def, Convert convert) {
    const auto node = tree.get_child_optional(key);
    if (!node) {
        return def;
    }
    return convert(node->data()).value_or(def);
}

}  // namespace

std::uint8_t Config::GetValue(const std::string& key, std::uint8_t def) {
    return GetConverted(*m_tree, key, def, ConvertInRange<std::uint8_t>);
}

std::int16_t Config::GetValue(const std::string& key, std::int16_t def) {
    return GetConverted(*m_tree, key, def, ConvertInRange<std::int16_t>);
}

std::uint32_t Config::GetValue(const std::string& key, std::uint32_t def) {
    return GetConverted(*m_tree, key, def, ConvertInRange<std::uint32_t>);
}

double Config::GetDouble(const std::string& key, double def) {
    return GetConverted(*m_tree, key, def, [](const std::string& text) { return ConvertWhole<double>(text); });
}

int Config::GetInt(const std::string& key, int def) {
    return GetConverted(*m_tree, key, def, ConvertInRange<int>);
}

bool Config::GetBool(const std::string& key, bool def) {
    return GetConverted(*m_tree, key, def, ConvertBool);
}

void Config::SetTribool(const std::string& key, boost::logic::tribool value) {
    SetString(key, TriboolText(value));
}

void Config::SetRect(const std::string& key, const owl::TRect& value) {
    SetInt(key + ".left", value.left);
    SetInt(key + ".top", value.top);
    SetInt(key + ".right", value.right);
    SetInt(key + ".bottom", value.bottom);
}

void Config::SetPoint(const std::string& key, const owl::TPoint& value) {
    SetInt(key + ".x", value.x);
    SetInt(key + ".y", value.y);
}

void Config::SetString(const std::string& key, const std::string& value) {
    m_tree->put(key, value);
}

void Config::ClearChildren(const std::string& key) {
    if (auto node = m_tree->get_child_optional(key)) {
        const std::string text = node->data();
        node->clear();
        node->data() = text;
    }
}

void Config::SetString(const std::string& key, const char* value) {
    SetString(key, std::string(value ? value : ""));
}

void Config::SetValue(const std::string& key, std::uint8_t value) {
    SetString(key, std::to_string(static_cast<unsigned>(value)));
}

void Config::SetValue(const std::string& key, std::int16_t value) {
    SetString(key, std::to_string(value));
}

void Config::SetValue(const std::string& key, std::uint32_t value) {
    SetString(key, std::to_string(value));
}

void Config::SetInt(const std::string& key, int value) {
    SetString(key, std::to_string(value));
}

void Config::SetBool(const std::string& key, bool value) {
    SetString(key, value ? "true" : "false");
}

bool Config::IsValid() {
    return true;
}

bool Config::IsValid2() {
    return true;
}

std::shared_ptr<IConfig> MakeConfig(INotifier* notifier) {
    return std::make_shared<Config>(notifier);
}

void ReadConfigFile(IConfig& config, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        BOOST_LOG_TRIVIAL(warning) << "config settings file " << path << " could not be opened";
    }
    try {
        config.Read(in);
    } catch (const info_parser_error& error) {
        BOOST_LOG_TRIVIAL(error) << "config settings file " << path << " line " << error.line() << ": "
                                 << error.message() << "; the settings held are kept";
        throw info_parser_error(error.message(), path.string(), error.line());
    }
}

bool WriteConfigFile(IConfig& config, const std::filesystem::path& path) {
    std::ostringstream text;
    config.Write(text, ' ', 4);
    const std::string bytes = text.str();
    return ReplaceFileContents(
        path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace zt
