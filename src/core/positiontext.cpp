#include "core/positiontext.h"

#include <cctype>
#include <climits>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "core/helpers.h"
#include "platform/shell/tempfile.h"

namespace {

// Splits at every separator, keeping empty parts ("1::3" has three parts, "" has one).
std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a position part the lenient way users type them: leading white space, an
// optional sign, then digits up to the first other character ("2x" is 2).
int ReadLeadingInt(const std::string& part) {
    std::size_t i = 0;
    while (i < part.size() && IsSpace(part[i])) {
        ++i;
    }
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-')) {
        negative = part[i] == '-';
        ++i;
    }
    if (i >= part.size() || !IsDigit(part[i])) {
        throw std::invalid_argument("invalid stoi argument");
    }
    long long value = 0;
    for (; i < part.size() && IsDigit(part[i]); ++i) {
        value = value * 10 + (part[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            throw std::out_of_range("stoi argument out of range");
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX || value < INT_MIN) {
        throw std::out_of_range("stoi argument out of range");
    }
    return static_cast<int>(value);
}

int ReadPositionPart(const std::string& part) {
    return part.empty() ? 0 : ReadLeadingInt(part);
}

// A whole decimal integer with an optional sign and nothing else; anything else raises
// the converter's bad_lexical_cast.
int ReadWholeInt(const std::string& text) {
    return boost::lexical_cast<int>(text);
}

}  // namespace

BarBeatTick ParseBarBeatTick(const std::string& text, int mode) {
    BarBeatTick result;
    if (text.empty()) {
        return result;
    }
    result.relative = text.find_first_of("+-") != std::string::npos;

    const auto parts = SplitKeepingEmpty(text, ':');
    int values[3] = {0, 0, 0};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int value = ReadPositionPart(parts[i]);  // later parts must still read
        if (i < 3) {
            values[i] = value;
        }
    }
    result.bar = values[0];
    result.beat = values[1];
    result.tick = values[2];

    if (!result.relative && mode == kBarBeatTickPosition) {
        // Shown positions count bars and beats from 1; 0 reads like 1.
        result.bar = result.bar > 0 ? result.bar - 1 : 0;
        result.beat = result.beat > 0 ? result.beat - 1 : 0;
    }
    return result;
}

std::string FormatBarBeatTick(const BarBeatTick& position) {
    // Widened so that the largest bar still shows one more, not a wrapped value.
    const long long bar = static_cast<long long>(position.bar) + 1;
    const long long beat = static_cast<long long>(position.beat) + 1;
    return std::to_string(bar) + ":" + std::to_string(beat) + ":" + std::to_string(position.tick);
}

void WriteIntPair(std::ostream& out, const std::pair<int, int>& value) {
    out << "{" << std::to_string(value.first) << ", " << std::to_string(value.second) << "}";
}

std::string FormatIntPair(const std::pair<int, int>& value) {
    return std::to_string(value.first) + "," + std::to_string(value.second);
}

std::pair<int, int> ParseIntPair(const std::string& text) {
    const auto parts = SplitKeepingEmpty(text, ',');
    const int first = ReadWholeInt(parts[0]);
    if (parts.size() == 1) {
        return {first, 0};
    }
    return {first, ReadWholeInt(parts[1])};
}

std::string FormatSignedInt(int value) {
    std::string text = std::to_string(value);
    if (value >= 0) {
        text.insert(text.begin(), '+');
    }
    return text;
}

int SafeStringToInt(const std::string& text) {
    int value = 0;
    if (!boost::conversion::try_lexical_convert(text, value)) {
        return 0;
    }
    return value;
}

ValueOrRange ParseValueOrRange(const std::string& text) {
    ValueOrRange result;
    if (!zt::StartsWithSign(text)) {
        const auto at = text.find_first_of("+-");
        if (at == std::string::npos) {
            result.kind = ValueOrRange::kValue;
            result.first = result.last = ReadWholeInt(text);
            return result;
        }
        result.kind = ValueOrRange::kRange;
        result.first = ReadWholeInt(text.substr(0, at));
        result.last = ReadWholeInt(text.substr(at + 1));
        return result;
    }
    const auto at = text.find_first_of("+-:|/\\, ", 1);
    if (at == std::string::npos) {
        // The sign belongs to the value; reading it whole also admits the smallest int.
        result.kind = ValueOrRange::kRelativeValue;
        result.first = result.last = ReadWholeInt(text);
        return result;
    }
    result.kind = ValueOrRange::kSignedRange;
    result.first = ReadWholeInt(text.substr(1, at - 1));
    result.last = ReadWholeInt(text.substr(at + 1));
    return result;
}

std::filesystem::path MakeTempFilePath() {
    return zt::shell::UniqueTempFilePath("%%%%-%%%%-%%%%-%%%%.zt");
}

void CreateFileIfMissing(const std::filesystem::path& path) {
    std::error_code error;
    const auto state = std::filesystem::symlink_status(path, error);
    if (!error && std::filesystem::exists(state)) {
        return;
    }
    // Appending never truncates, so a file that appears meanwhile keeps its contents.
    std::ofstream file(path, std::ios::out | std::ios::app);
}

std::string ShortenPathForDisplay(const std::string& path) {
    static constexpr std::size_t kMaxLength = 25;
    static constexpr std::size_t kTailLength = kMaxLength - 3;
    if (path.size() <= kMaxLength) {
        return path;
    }
    const auto firstSeparator = path.find_first_of("\\/");
    if (firstSeparator == std::string::npos) {
        return "..." + path.substr(path.size() - kTailLength);
    }
    const auto lastSeparator = path.find_last_of("\\/");
    if (lastSeparator == firstSeparator) {
        // No folders to drop; dots here would only hint at folders that are not there.
        return path;
    }
    return path.substr(0, firstSeparator + 1) + "..." + path.substr(lastSeparator);
}
