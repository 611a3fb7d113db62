#pragma once
// The user preferences that many parts of the program consult often. Read from the settings
// store in one pass when the configuration is loaded, read and changed in place by their
// users, and partly written back into the store when the record is destroyed.

#include <cstdint>
#include <filesystem>
#include <string>

namespace zt {
class IContext;
class IConfig;
}  // namespace zt

struct AppSettings {
    // Reads every field from the store; the context and the store must outlive the record.
    AppSettings(zt::IContext* context, zt::IConfig* settings);
    // Writes the persistent fields back unless the record was marked reloaded.
    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // Writes the persistent fields into the store in their fixed order.
    void WriteBack() const;

    bool showNotesWhileRecording = false;
    bool showPlayPosition = true;
    bool showBeatWithinBar = true;
    bool oneBasedPatches = true;
    bool oneBasedChannels = true;
    // Not a setting: starts false each run; read by the status line and the page window's
    // cursor report.
    bool cursorReportFlag = false;
    bool displayPitchAsMidi = true;
    bool midiThruOn = false;
    bool playOnAllMidiOutputs = true;
    bool autoRewind = false;
    bool autoRepeat = false;
    bool channelFixWhileRecording = true;
    bool usePresetChannelWhileRecording = false;
    int playerControl = 3;
    int metronomeMode = 0;
    std::uint32_t midiThruDevice = 0;
    std::uint32_t playDevice = 0;
    std::uint32_t recordDevice = 0;
    std::uint32_t metronomeDevice = 0;
    std::uint32_t notePlayerDevice = 0;
    int playerVerbosity = 0;
    bool midiEventsInHex = true;
    int singleChannelPatch = -1;
    bool playEmptyTracks = false;
    bool writeVelocityChanges = true;
    int defaultTrackVelocity = 127;
    int defaultNoteVelocity = 64;
    int defaultClef = 0;  // 0..4
    int useClipRegions = 0;
    bool compareNotesByMidiPitch = false;
    int roundNote = 0;
    bool debugSwitch = false;
    bool variableVelocity = true;
    bool useTemplates = false;
    bool verticalLineFix = true;
    int drumHeadGlyph = 100;
    int breveHeadGlyph = 96;
    int semibreveHeadGlyph = 97;
    int minimHeadGlyph = 98;
    int crotchetHeadGlyph = 99;
    bool speedRecord = false;
    int showGuitarTabs = 3;
    int defaultStaveDistance = 16;
    int staveFactor = 0;
    int usePatchCaches = 0;
    int patchBank = 0;
    int drumPatchBank = 0;
    int drumPatch = 0;
    bool leftDropOnRepeatMarkers = false;
    int midiFileWriteTime1 = 24;
    int midiFileWriteTime2 = 8;
    bool metafileOutput = false;
    bool selectBeamEnds = true;
    int showObjectExtents = 0;
    int setDeletedMarkerToZero = 0;  // 0 or 1, stored as a boolean
    int metafilePageWidth = 10000;
    int metafilePageHeight = 10000;
    int metafileSizeMethod = 2;
    int metafilePageWidthMM = 210;
    int metafilePageHeightMM = 297;
    bool justifyLastSystem = true;
    bool clipRulers = true;
    bool resizeRulers = true;
    bool doubleSharpSymbol = true;
    bool printAllColorsBlack = true;
    int maxNumberOfPages = 199;
    bool warnBeforeTransposing = true;
    zt::IContext* context = nullptr;
    zt::IConfig* settings = nullptr;
    std::filesystem::path loadDataFolder{"music\\"};
    // Set on the old record when the configuration is reloaded, so that it does not write back.
    bool reloaded = false;
    std::int16_t pickArea = 5;
    std::int16_t mouseMoveTolerance = 3;
    std::int16_t tieTolerance = 2;
    std::uint16_t defaultTempo = 120;
    std::uint8_t defaultTimeSigNumerator = 4;
    std::uint8_t defaultTimeSigDenominator = 4;
    std::int16_t defaultKeySignature = 0;
    std::string musicFontName{"ZTW Symbols"};
    // The SoundFont file of the built-in synthesizer; empty: the system's General MIDI one.
    std::string soundFont;
    bool rightButtonSetsPointer = true;
    bool showUndoTrim = false;
};
