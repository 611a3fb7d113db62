#include "core/config.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <locale>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "core/inotifier.h"

namespace zt {

namespace {

using boost::property_tree::info_parser::info_parser_error;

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
    return ConvertWhole<bool>(text, [](std::istream& in, bool& value) {
        return static_cast<bool>(in >> std::boolalpha >> value);
    });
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

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool IsDamagingControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// A configuration file is text: control bytes other than tab and line ends only turn up in
// damaged or binary files, which would otherwise parse into nonsense keys and replace every
// setting held. Directive lines are refused too, since an include would make the reader open
// any path it names; the writer never produces one.
void RejectDamagedText(const std::string& text) {
    const auto control = std::find_if(text.begin(), text.end(), IsDamagingControl);
    if (control != text.end()) {
        throw info_parser_error("unexpected control character", "",
                                LineOf(text, static_cast<std::size_t>(control - text.begin())));
    }
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t first = lineStart;
        while (first < text.size() && IsBlank(text[first])) {
            ++first;
        }
        if (first < text.size() && text[first] == '#') {
            throw info_parser_error("directives are not accepted", "", LineOf(text, first));
        }
        const auto lineEnd = text.find('\n', first);
        if (lineEnd == std::string::npos) {
            break;
        }
        lineStart = lineEnd + 1;
    }
}

// The INFO writer escapes NUL, the bell, backspace, form feed, line ends and vertical tab,
// and writes tab as it is; any other control byte would go out raw, and the reader above
// would then refuse the whole file at the next start.
bool IsUnwritableControl(char c) {
    return IsDamagingControl(c) && c != '\0' && c != '\a' && c != '\b' && c != '\f' && c != '\v';
}

bool HoldsUnwritableControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(), IsUnwritableControl);
}

bool TreeHoldsUnwritableControl(const boost::property_tree::ptree& tree) {
    if (HoldsUnwritableControl(tree.data())) {
        return true;
    }
    return std::any_of(tree.begin(), tree.end(), [](const auto& child) {
        return HoldsUnwritableControl(child.first) || TreeHoldsUnwritableControl(child.second);
    });
}

std::string WithoutUnwritableControls(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), IsUnwritableControl), text.end());
    return text;
}

// A copy of the tree without the bytes the file cannot carry, in the same order.
boost::property_tree::ptree WritableCopy(const boost::property_tree::ptree& tree) {
    boost::property_tree::ptree copy(WithoutUnwritableControls(tree.data()));
    for (const auto& [name, child] : tree) {
        copy.push_back({WithoutUnwritableControls(name), WritableCopy(child)});
    }
    return copy;
}

}  // namespace

Config::Config(INotifier* notifier)
    : tree_(std::make_unique<boost::property_tree::ptree>()), notifier_(notifier) {
    PersistAnnouncedSettings();
}

Config::~Config() {
    for (auto& connection : connections_) {
        connection.disconnect();
    }
}

void Config::PersistAnnouncedSettings() {
    if (!notifier_) {
        return;
    }
    const auto keepBool = [this](const char* key) {
        return [this, key](const std::string& value) { SetBool(key, value == "true"); };
    };
    connections_.push_back(notifier_->Subscribe("Context.Snap", true, keepBool("Modes.Snap")));
    connections_.push_back(notifier_->Subscribe("Context.ShowHandles", true, keepBool("Preferences.ShowHandles")));
    connections_.push_back(
        notifier_->Subscribe("Context.DivisionsMatchNote", true, keepBool("Preferences.DivisionsMatchNote")));
    connections_.push_back(notifier_->Subscribe("Context.DivisionFactor", true, [this](const std::string& value) {
        SetString("Preferences.DivisionFactor", value);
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
    RejectDamagedText(text);
    std::istringstream parse(text);
    boost::property_tree::ptree fresh;
    boost::property_tree::read_info(parse, fresh);
    tree_->swap(fresh);
}

void Config::Write(std::ostream& out, char indentChar, int indentCount) {
    const auto settings = boost::property_tree::info_writer_make_settings(
        indentChar, static_cast<unsigned>(std::max(indentCount, 0)));
    try {
        if (TreeHoldsUnwritableControl(*tree_)) {
            // Dropping such bytes loses one character of a setting, not every setting.
            boost::property_tree::write_info(out, WritableCopy(*tree_), settings);
            return;
        }
        boost::property_tree::write_info(out, *tree_, settings);
    } catch (const info_parser_error&) {
        // A stream that refuses output keeps its failed state for the caller to see.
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
    const auto node = tree_->get_child_optional(key);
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
    return GetConverted(*tree_, key, def, ConvertInRange<std::uint8_t>);
}

std::int16_t Config::GetValue(const std::string& key, std::int16_t def) {
    return GetConverted(*tree_, key, def, ConvertInRange<std::int16_t>);
}

std::uint32_t Config::GetValue(const std::string& key, std::uint32_t def) {
    return GetConverted(*tree_, key, def, ConvertInRange<std::uint32_t>);
}

double Config::GetDouble(const std::string& key, double def) {
    return GetConverted(*tree_, key, def, [](const std::string& text) { return ConvertWhole<double>(text); });
}

int Config::GetInt(const std::string& key, int def) {
    return GetConverted(*tree_, key, def, ConvertInRange<int>);
}

bool Config::GetBool(const std::string& key, bool def) {
    return GetConverted(*tree_, key, def, ConvertBool);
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
    tree_->put(key, value);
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

}  // namespace zt
