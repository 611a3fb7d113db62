#include "core/midifilter.h"

#include <array>
#include <stdexcept>
#include <utility>

#include <boost/log/trivial.hpp>

#include "core/iconfig.h"
#include "core/logsource.h"

namespace {

constexpr std::array<std::pair<std::size_t, const char*>, 20> kFlagLabels{{
    {0, "Use current track"},
    {1, "Use current stave"},
    {2, "Tracks"},
    {3, "Staves"},
    {4, "MIDI Events"},
    {5, "Time Signatures"},
    {6, "Key Signatures"},
    {7, "Tempo"},
    {8, "Track name"},
    {9, "Instrument name"},
    {10, "Lyrics"},
    {11, "Extended Flag"},
    {13, "System exclusive"},
    {14, "Guitar Tab"},
    {15, "Ornament"},
    {25, "Note On/Off"},
    {26, "Patch"},
    {27, "Pitch Bend"},
    {28, "After Touch"},
    {29, "Channel Pressure"},
}};

template <std::size_t N>
std::optional<std::bitset<N>> ParseBits(const std::string& text) {
    try {
        return std::bitset<N>(text, 0, N);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// The three keys of a filter, each "Filters." + the kind's name + "." + field.
constexpr const char* kOverrideField = "OverrideControlChange";
constexpr const char* kFlagsField = "Flags";
constexpr const char* kControlChangesField = "ControlChanges";

std::string Key(const std::string& name, const char* field) {
    return "Filters." + name + "." + field;
}

// A damaged text gives the key's default and a log record; the filter stays usable.
template <std::size_t N, typename Parse>
std::bitset<N> ReadBits(zt::IConfig& config, const std::string& key, const std::string& def, Parse parse) {
    const std::string text = config.GetString(key, def);
    if (auto bits = parse(text)) return *bits;
    BOOST_LOG_TRIVIAL(warning) << zt::LogAt("midifilter.cpp") << " MidiFilter::Load: \"" << key
                               << "\" is not a text of 0 and 1 (\"" << text << "\"); the default is used";
    return *parse(def);
}

// The store reads a text it does not know as indeterminate; here it gives the default, with a
// log record.
boost::logic::tribool ReadOverride(zt::IConfig& config, const std::string& key, boost::logic::tribool fallback) {
    const boost::logic::tribool value = config.GetTribool(key, fallback);
    if (!boost::logic::indeterminate(value)) return value;
    constexpr const char* kIndeterminateText = "indeterminate";
    const std::string text = config.GetString(key, kIndeterminateText);
    if (text == kIndeterminateText) return value;
    BOOST_LOG_TRIVIAL(warning) << zt::LogAt("midifilter.cpp") << " MidiFilter::Load: \"" << key << "\" holds \"" << text
                               << "\"; the default is used";
    return fallback;
}

}  // namespace

std::string MidiFilterFlagLabel(std::size_t bit) {
    for (const auto& [number, label] : kFlagLabels) {
        if (number == bit) return label;
    }
    return {};
}

const char* MidiFilterKindName(MidiFilterKind kind) {
    switch (kind) {
    case MidiFilterKind::FileIn:
        return "FileIn";
    case MidiFilterKind::FileOut:
        return "FileOut";
    case MidiFilterKind::Merge:
        return "Merge";
    case MidiFilterKind::Paste:
        return "Paste";
    case MidiFilterKind::PasteSpecial:
        return "PasteSpecial";
    case MidiFilterKind::Play:
        return "Play";
    case MidiFilterKind::Record:
        return "Record";
    case MidiFilterKind::Default:
        return "Default";
    }
    return "";
}

std::optional<std::bitset<MidiFilter::kFlagCount>> ParseMidiFilterFlags(const std::string& text) {
    return ParseBits<MidiFilter::kFlagCount>(text);
}

std::optional<std::bitset<MidiFilter::kControlChangeCount>> ParseMidiFilterControlChanges(const std::string& text) {
    return ParseBits<MidiFilter::kControlChangeCount>(text);
}

const std::string& MidiFilter::DefaultControlChangesText() {
    static const std::string text = std::string(64, '0') + std::string(64, '1');
    return text;
}

MidiFilter::MidiFilter() : Flags(std::string(kDefaultFlagsText)), ControlChanges(DefaultControlChangesText()) {}

bool MidiFilter::HasTrackChoice() const {
    return Test(MidiFilterFlag::UseCurrentTrack) || Test(MidiFilterFlag::Tracks);
}

bool MidiFilter::HasStaveChoice() const {
    return Test(MidiFilterFlag::UseCurrentStave) || Test(MidiFilterFlag::Staves);
}

bool MidiFilter::PassesChannelMessage(MidiFilterFlag flag) const {
    return HasTrackChoice() && HasStaveChoice() && Test(flag);
}

bool MidiFilter::PassesControlChange(int controller) const {
    if (controller < 0 || controller >= static_cast<int>(kControlChangeCount)) return false;
    if (OverrideControlChange) return true;
    if (!OverrideControlChange) return false;
    return ControlChanges.test(static_cast<std::size_t>(controller));
}

MidiFilter MidiFilter::Load(zt::IConfig& config, const std::string& name) {
    MidiFilter filter;
    filter.OverrideControlChange = ReadOverride(config, Key(name, kOverrideField), filter.OverrideControlChange);
    filter.Flags = ReadBits<kFlagCount>(config, Key(name, kFlagsField), kDefaultFlagsText, ParseMidiFilterFlags);
    filter.ControlChanges = ReadBits<kControlChangeCount>(config, Key(name, kControlChangesField),
                                                          DefaultControlChangesText(), ParseMidiFilterControlChanges);
    return filter;
}

void MidiFilter::Save(zt::IConfig& config, const std::string& name) const {
    config.SetTribool(Key(name, kOverrideField), OverrideControlChange);
    config.SetString(Key(name, kFlagsField), Flags.to_string());
    config.SetString(Key(name, kControlChangesField), ControlChanges.to_string());
}

bool operator==(const MidiFilter& a, const MidiFilter& b) {
    const bool sameOverride = boost::logic::indeterminate(a.OverrideControlChange)
                                  ? boost::logic::indeterminate(b.OverrideControlChange)
                                  : !boost::logic::indeterminate(b.OverrideControlChange) &&
                                        bool(a.OverrideControlChange) == bool(b.OverrideControlChange);
    return sameOverride && a.Flags == b.Flags && a.ControlChanges == b.ControlChanges;
}
