#pragma once
// The user preferences that many parts of the program consult often. Read from the settings
// store in one pass when the configuration is loaded, read and changed in place by their
// users, and partly written back into the store when the record is destroyed.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>

#include "core/settingkeys.h"

namespace zt {
class IContext;
class IConfig;
}  // namespace zt

// The fields' keys and defaults are the table AppSettingsTable below; a field outside it
// keeps the value written here.
struct AppSettings {
    // Gives every field its default, then reads it from the store; the context and the store
    // must outlive the record.
    AppSettings(zt::IContext* context, zt::IConfig* settings);
    // Writes the persistent fields back unless the record was marked reloaded.
    ~AppSettings();
    // Every setting again from the store, its default where the store has none; the record
    // stays where it is, so whoever holds it sees the new values.
    void ReadFromStore();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // Writes the persistent fields into the store in their fixed order.
    void WriteBack() const;

    bool showNotesWhileRecording{};
    bool showPlayPosition{};
    bool showBeatWithinBar{};
    bool oneBasedPatches{};
    bool oneBasedChannels{};
    // Not a setting: starts false each run; read by the status line and the page window's
    // cursor report.
    bool cursorReportFlag = false;
    bool displayPitchAsMidi{};
    bool midiThruOn{};
    bool playOnAllMidiOutputs{};
    bool autoRewind{};
    bool autoRepeat{};
    bool channelFixWhileRecording{};
    bool usePresetChannelWhileRecording{};
    int playerControl{};
    int metronomeMode{};
    std::uint32_t midiThruDevice{};
    std::uint32_t playDevice{};
    std::uint32_t recordDevice{};
    std::uint32_t metronomeDevice{};
    std::uint32_t notePlayerDevice{};
    // Which device each number above means, as MidiDeviceKey writes it: the numbers follow
    // the devices present at each start, the keys stay with the device chosen.
    std::string midiThruDeviceKey{};
    std::string playDeviceKey{};
    std::string recordDeviceKey{};
    std::string metronomeDeviceKey{};
    std::string notePlayerDeviceKey{};
    int playerVerbosity{};
    bool midiEventsInHex{};
    int singleChannelPatch{};
    bool playEmptyTracks{};
    bool writeVelocityChanges{};
    int defaultTrackVelocity{};
    int defaultNoteVelocity{};
    int defaultClef{};  // 0..4
    int useClipRegions{};
    bool compareNotesByMidiPitch{};
    int roundNote{};
    bool debugSwitch{};
    bool variableVelocity{};
    bool useTemplates{};
    bool verticalLineFix{};
    int drumHeadGlyph{};
    int breveHeadGlyph{};
    int semibreveHeadGlyph{};
    int minimHeadGlyph{};
    int crotchetHeadGlyph{};
    bool speedRecord{};
    int showGuitarTabs{};
    int defaultStaveDistance{};
    int staveFactor{};
    int usePatchCaches{};
    int patchBank{};
    int drumPatchBank{};
    int drumPatch{};
    bool leftDropOnRepeatMarkers{};
    int midiFileWriteTime1{};
    int midiFileWriteTime2{};
    bool metafileOutput{};
    bool selectBeamEnds{};
    int showObjectExtents{};
    int setDeletedMarkerToZero{};  // 0 or 1, stored as a boolean
    int metafilePageWidth{};
    int metafilePageHeight{};
    int metafileSizeMethod{};
    int metafilePageWidthMM{};
    int metafilePageHeightMM{};
    bool justifyLastSystem{};
    bool clipRulers{};
    bool resizeRulers{};
    bool doubleSharpSymbol{};
    bool printAllColorsBlack{};
    int maxNumberOfPages{};
    bool warnBeforeTransposing{};
    zt::IContext* context = nullptr;
    zt::IConfig* settings = nullptr;
    std::filesystem::path loadDataFolder{};
    // Set on the old record when the configuration is reloaded, so that it does not write back.
    bool reloaded = false;
    std::int16_t pickArea{};
    std::int16_t mouseMoveTolerance{};
    std::int16_t tieTolerance{};
    std::uint16_t defaultTempo{};
    std::uint8_t defaultTimeSigNumerator{};
    std::uint8_t defaultTimeSigDenominator{};
    std::int16_t defaultKeySignature{};
    std::string musicFontName{};
    // The SoundFont file of the built-in synthesizer; empty: the system's General MIDI one.
    std::string soundFont{};
    bool rightButtonSetsPointer{};
    bool showUndoTrim{};
};

// One setting of the record: its key, its field, its default and whether the record writes it
// back. Reading, writing and the tests all go by this table.
struct AppSetting {
    // An int field kept in the store as a boolean.
    struct IntStoredAsBool {
        int AppSettings::*field;
    };
    using Field = std::variant<bool AppSettings::*, int AppSettings::*, std::uint32_t AppSettings::*,
                               std::int16_t AppSettings::*, std::uint16_t AppSettings::*, std::uint8_t AppSettings::*,
                               std::string AppSettings::*, std::filesystem::path AppSettings::*, IntStoredAsBool>;
    using Default = std::variant<bool, long long, const char*>;
    // Yes: read and written back; No: only read; WrittenOnly: written back, never read (a
    // second key for a field another key reads).
    enum class Persist { No, Yes, WrittenOnly };

    // The key and its default come from the list of setting keys.
    AppSetting(const zt::setting::BoolKey& k, Field f, Persist p)
        : key(k.name), field(f), value(k.fallback), persist(p) {}
    AppSetting(const zt::setting::IntKey& k, Field f, Persist p)
        : key(k.name), field(f), value(static_cast<long long>(k.fallback)), persist(p) {}
    AppSetting(const zt::setting::TextKey& k, Field f, Persist p)
        : key(k.name), field(f), value(k.fallback), persist(p) {}

    const char* key;
    Field field;
    Default value;
    Persist persist;
};

// The settings in the order they are written back; the read-only ones follow.
std::span<const AppSetting> AppSettingsTable();

// The context's preferences, or the keys' defaults while it has none (no context, no store).
[[nodiscard]] const AppSettings& PreferencesOf(const zt::IContext* context);

// The channels (bit 0 for the first) whose notes are drums: MIDI channel 10 on every General MIDI
// device, and those "Play.DrumPatch" names, one bit each.
[[nodiscard]] int DrumChannels(const AppSettings* settings);
