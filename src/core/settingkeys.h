#pragma once
// Every setting the program keeps by name, each with the value that stands when the store has
// none or holds text that does not convert. Code reads a setting through Get with one of these
// keys and writes it under the key's name; no key text or default is written anywhere else.

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace zt {
class IConfig;
}

namespace zt::setting {

template <typename T>
struct Key {
    const char* name;
    T fallback;
};
using BoolKey = Key<bool>;
using IntKey = Key<int>;
using DoubleKey = Key<double>;
using TextKey = Key<const char*>;

// A key whose reader's empty value stands in for a missing one (a zero rectangle or point,
// an undecided three-way flag).
struct PlainKey {
    const char* name;
};

// Keys made from a member name: prefix + member + suffix, all with one fallback.
template <typename T>
struct Family {
    const char* prefix;
    const char* suffix;
    T fallback;
};

[[nodiscard]] bool Get(IConfig& config, const BoolKey& key);
[[nodiscard]] int Get(IConfig& config, const IntKey& key);
[[nodiscard]] double Get(IConfig& config, const DoubleKey& key);
[[nodiscard]] std::string Get(IConfig& config, const TextKey& key);
// The key's value, or its default while there is no store.
template <typename T>
[[nodiscard]] auto GetOrDefault(IConfig* config, const Key<T>& key) -> decltype(Get(*config, key)) {
    if (!config) return key.fallback;
    return Get(*config, key);
}
// A number that older stores may hold as a word: "true" stands for 1, "false" for 0.
[[nodiscard]] int GetNumberOrWord(IConfig& config, const IntKey& key);
// A count or length that only means something above zero: a stored value below 1 gives the
// key's default, so that a damaged store cannot make a song without ticks.
[[nodiscard]] int GetPositive(IConfig& config, const IntKey& key);
// The key's value, or a starting value of the caller's own while the store holds none: for a
// dialog whose fields start elsewhere than the key's other readers do.
[[nodiscard]] int GetOr(IConfig& config, const IntKey& key, int unset);
[[nodiscard]] bool Get(IConfig& config, const Family<bool>& family, std::string_view member);
[[nodiscard]] std::string Get(IConfig& config, const Family<const char*>& family, std::string_view member);

template <typename T>
[[nodiscard]] std::string NameOf(const Family<T>& family, std::string_view member) {
    return std::string(family.prefix).append(member).append(family.suffix);
}

// One row of the list of keys, for the checks that walk it.
struct KeyInfo {
    const char* name;
    std::variant<bool, int, double, const char*, std::monostate> fallback;
};
// Every key and family prefix below, each once.
[[nodiscard]] std::span<const KeyInfo> AllKeys();
inline constexpr TextKey kConfigureVersionNumberOfLastRun{"Configure.VersionNumberOfLastRun", "1.0.0.0"};
// When set, the next start chooses the default MIDI devices and clears it.
inline constexpr BoolKey kConfigureMidiDevices{"configure.mididevices", false};

inline constexpr BoolKey kDebugClipRulers{"Debug.ClipRulers", true};
inline constexpr IntKey kDebugFileNewTest{"Debug.FileNewTest", 0xFFFF};
inline constexpr BoolKey kDebugOsprey{"Debug.Osprey", false};
inline constexpr BoolKey kDebugResizeRulers{"Debug.ResizeRulers", true};
inline constexpr BoolKey kDebugSavePlayerToFile{"Debug.SavePlayerToFile", false};
inline constexpr TextKey kDebugSavePlayerToFileName{"Debug.SavePlayerToFileName", "playerlog.txt"};
inline constexpr BoolKey kDebugSetDeletedMarkerToZero{"Debug.SetDeletedMarkerToZero", false};
inline constexpr BoolKey kDebugShowError{"Debug.ShowError", false};
inline constexpr IntKey kDebugShowObjectExtents{"Debug.ShowObjectExtents", 0};
inline constexpr IntKey kDebugStartNewOpOnOpen{"Debug.StartNewOpOnOpen", 1};
inline constexpr IntKey kDebugWriteFileVersion{"Debug.WriteFileVersion", 0};

inline constexpr TextKey kDefaultsBassClefTitle{"Defaults.BassClefTitle", "Bass Clef"};
inline constexpr IntKey kDefaultsFontHeight{"Defaults.FontHeight", -12};
inline constexpr TextKey kDefaultsFontName{"Defaults.FontName", "Times New Roman"};
inline constexpr IntKey kDefaultsGuitarTabFontHeight{"Defaults.GuitarTabFontHeight", -8};
inline constexpr IntKey kDefaultsKeySignature{"Defaults.KeySignature", 0};
inline constexpr TextKey kDefaultsMusicFontName{"Defaults.MusicFontName", "ZTW Symbols"};
inline constexpr IntKey kDefaultsTempo{"Defaults.Tempo", 120};
inline constexpr IntKey kDefaultsTimeSigDenominator{"Defaults.TimeSig.Denominator", 4};
inline constexpr IntKey kDefaultsTimeSigNumerator{"Defaults.TimeSig.Numerator", 4};
inline constexpr TextKey kDefaultsTrebleClefTitle{"Defaults.TrebleClefTitle", "Treble Clef"};
inline constexpr IntKey kDefaultsStartBarNumber{"Defaults.StartBarNumber", 1};
inline constexpr IntKey kDefaultsNumberFromBar{"Defaults.NumberFromBar", 1};
inline constexpr TextKey kDefaultsBarNumberType{"Defaults.BarNumberType", "all"};
inline constexpr IntKey kDefaultsBarNumberInterval{"Defaults.BarNumberInterval", 1};
inline constexpr TextKey kDefaultsCustomBarNumbers{"Defaults.CustomBarNumbers", ""};
inline constexpr BoolKey kDefaultsAlwaysShowLeftBarLine{"Defaults.AlwaysShowLeftBarLine", true};
inline constexpr BoolKey kDefaultsAlwaysShowRightBarLine{"Defaults.AlwaysShowRightBarLine", true};

inline constexpr TextKey kDirectoriesLoadData{"Directories.LoadData", "music\\"};
inline constexpr TextKey kDirectoriesSaveData{"Directories.SaveData", "music\\"};
inline constexpr TextKey kDirectoriesSupportFiles{"Directories.SupportFiles", ""};
// The file type the open dialog for songs starts at: the one under which a file was last
// opened, 1 (every type the program reads) at first.
inline constexpr IntKey kDirectoriesLoadFileType{"Directories.LoadFileType", 1};

inline constexpr IntKey kDisplayGraceFontSize{"Display.GraceFontSize", 50};
inline constexpr IntKey kDisplayInLineClefSize{"Display.InLineClefSize", 80};
inline constexpr BoolKey kDisplayJustifyLastSystem{"Display.JustifyLastSystem", true};
inline constexpr IntKey kDisplayMaxCurvature{"Display.MaxCurvature", 100};
inline constexpr IntKey kDisplayMaxCurveExtension{"Display.MaxCurveExtension", 50};
inline constexpr IntKey kDisplayMaxCurveOffset{"Display.MaxCurveOffset", 200};
inline constexpr IntKey kDisplayMinCurvature{"Display.MinCurvature", 5};
inline constexpr PlainKey kDisplayShowTabBodies{"Display.ShowTabBodies"};
inline constexpr IntKey kDisplayStartPageNumber{"Display.StartPageNumber", 1};
inline constexpr IntKey kDisplayStaveDefaultDistance{"Display.StaveDefaultDistance", 16};
inline constexpr IntKey kDisplayStaveFactor{"Display.StaveFactor", 0};
inline constexpr IntKey kDisplayStaveFontSize{"Display.StaveFontSize", 199};
inline constexpr BoolKey kDisplayUseDoubleSharpSymbol{"Display.UseDoubleSharpSymbol", true};
inline constexpr BoolKey kDisplayUseMetaOutput{"Display.UseMetaOutput", false};
inline constexpr BoolKey kDisplayVerticalLineFix{"Display.VerticalLineFix", true};

// 0 no backups, 1 before saving over a file, 2 also of each file opened.
inline constexpr IntKey kFilesMakeBackup{"Files.MakeBackup", 1};
inline constexpr TextKey kFilesPrototype{"Files.Prototype", "zt.ztw"};
inline constexpr BoolKey kFilesReadDivisionSetting{"Files.ReadDivisionSetting", true};

inline constexpr PlainKey kLayoutMain{"Layout.Main"};
inline constexpr BoolKey kLayoutPlayerVisible{"Layout.Player.Visible", true};
inline constexpr BoolKey kLayoutRulerVisible{"Layout.Ruler.Visible", true};
inline constexpr BoolKey kLayoutToolBarVisible{"Layout.ToolBar.Visible", true};

inline constexpr IntKey kLimitsCrotchetDuration{"Limits.CrotchetDuration", 240};
inline constexpr IntKey kLimitsDivisionGap{"Limits.DivisionGap", 1};
inline constexpr IntKey kLimitsDragNotePlayDuration{"Limits.DragNotePlayDuration", 24};
// The note tones the song readers accept.
inline constexpr IntKey kLimitsHighestPitch{"Limits.HighestPitch", 75};
inline constexpr IntKey kLimitsLowestPitch{"Limits.LowestPitch", 10};
inline constexpr IntKey kLimitsMaxNoOfPages{"Limits.MaxNoOfPages", 199};

inline constexpr BoolKey kLoggingAddConsoleLogger{"Logging.AddConsoleLogger", false};
inline constexpr BoolKey kLoggingAutoFlush{"Logging.AutoFlush", false};
// Empty: "zentavo.log" beside the configuration file.
inline constexpr TextKey kLoggingFileName{"Logging.FileName", ""};
inline constexpr TextKey kLoggingLevel{"Logging.Level", "error"};

inline constexpr TextKey kMetaFileFileName{"MetaFile.FileName", ""};
inline constexpr IntKey kMetaFilePageSizeX{"MetaFile.PageSize.x", 10000};
inline constexpr IntKey kMetaFilePageSizeY{"MetaFile.PageSize.y", 10000};
inline constexpr IntKey kMetaFilePageSizeMMX{"MetaFile.PageSizeMM.x", 210};
inline constexpr IntKey kMetaFilePageSizeMMY{"MetaFile.PageSizeMM.y", 297};
inline constexpr IntKey kMetaFileRecalcPage{"MetaFile.RecalcPage", 0};
inline constexpr IntKey kMetaFileSizeMethod{"MetaFile.SizeMethod", 2};
inline constexpr IntKey kMetaFileUseCopyOperation{"MetaFile.UseCopyOperation", 0};
inline constexpr BoolKey kMetaFileWriteToFile{"MetaFile.WriteToFile", false};
inline constexpr IntKey kMetaFileXSize{"MetaFile.XSize", 210};
inline constexpr IntKey kMetaFileYSize{"MetaFile.YSize", 297};

inline constexpr IntKey kMetronomeCountIn{"Metronome.CountIn", 0};
inline constexpr IntKey kMetronomeDevice{"Metronome.Device", 0};
inline constexpr TextKey kMetronomeDeviceName{"Metronome.DeviceName", ""};
inline constexpr IntKey kMetronomeDownChannel{"Metronome.DownChannel", 0};
inline constexpr IntKey kMetronomeDownDuration{"Metronome.DownDuration", 10};
inline constexpr IntKey kMetronomeDownPatch{"Metronome.DownPatch", 0};
inline constexpr IntKey kMetronomeDownPitch{"Metronome.DownPitch", 50};
inline constexpr IntKey kMetronomeDownVelocity{"Metronome.DownVelocity", 60};
inline constexpr IntKey kMetronomeMode{"Metronome.Mode", 0};
inline constexpr IntKey kMetronomeUpChannel{"Metronome.UpChannel", 0};
inline constexpr IntKey kMetronomeUpDuration{"Metronome.UpDuration", 5};
inline constexpr IntKey kMetronomeUpPatch{"Metronome.UpPatch", 0};
inline constexpr IntKey kMetronomeUpPitch{"Metronome.UpPitch", 60};
inline constexpr IntKey kMetronomeUpVelocity{"Metronome.UpVelocity", 40};

inline constexpr IntKey kMidiTieTolerance{"Midi.TieTolerance", 2};

inline constexpr IntKey kMidiFileChangeToBassBreak{"MidiFile.ChangeToBassBreak", 60};
inline constexpr IntKey kMidiFileDefaultCuePointPitch{"MidiFile.DefaultCuePointPitch", 13};
inline constexpr IntKey kMidiFileDefaultLyricPitch{"MidiFile.DefaultLyricPitch", 25};
// Markers and tempo words stand above the stave (three spaces over the top line), where a
// player looks for them; under it they fell into the lyrics and the stave below.
inline constexpr IntKey kMidiFileDefaultMarkerPitch{"MidiFile.DefaultMarkerPitch", 45};
inline constexpr BoolKey kMidiFileDeleteEmptyTracks{"MidiFile.DeleteEmptyTracks", true};
inline constexpr IntKey kMidiFileFixStaves{"MidiFile.FixStaves", 5};
inline constexpr IntKey kMidiFileFixTitles{"MidiFile.FixTitles", 2};
inline constexpr IntKey kMidiFileWriteMidiTime1{"MidiFile.WriteMidiTime1", 24};
inline constexpr IntKey kMidiFileWriteMidiTime2{"MidiFile.WriteMidiTime2", 8};

inline constexpr IntKey kModesCopyUsingLowestSelectedBeat{"Modes.CopyUsingLowestSelectedBeat", 1};
inline constexpr BoolKey kModesDisplayPitchAsMidi{"Modes.DisplayPitchAsMidi", true};
inline constexpr BoolKey kModesDragOnlySelectedNotes{"Modes.DragOnlySelectedNotes", true};
inline constexpr IntKey kModesMainWindow{"Modes.MainWindow", 1};
inline constexpr BoolKey kModesSelectBeamEnds{"Modes.SelectBeamEnds", true};
inline constexpr BoolKey kModesSnap{"Modes.Snap", true};

inline constexpr IntKey kNotePlayerDevice{"NotePlayer.Device", 0};
inline constexpr TextKey kNotePlayerDeviceName{"NotePlayer.DeviceName", ""};

inline constexpr IntKey kNotesBreveHead{"Notes.BreveHead", 96};
inline constexpr IntKey kNotesCrotchetHead{"Notes.CrotchetHead", 99};
inline constexpr IntKey kNotesDrumHead{"Notes.DrumHead", 100};
inline constexpr IntKey kNotesMinimHead{"Notes.MinimHead", 98};
inline constexpr IntKey kNotesSemiBreveHead{"Notes.SemiBreveHead", 97};

inline constexpr IntKey kPassThroughDevice{"PassThrough.Device", 0};
inline constexpr TextKey kPassThroughDeviceName{"PassThrough.DeviceName", ""};
inline constexpr BoolKey kPassThroughOn{"PassThrough.On", false};

inline constexpr IntKey kPerformanceWaitToClearCount{"Performance.waitToClearCount", 100};

inline constexpr BoolKey kPlayAllMidiOutput{"Play.AllMidiOutput", true};
inline constexpr BoolKey kPlayAutoRepeat{"Play.AutoRepeat", false};
inline constexpr BoolKey kPlayAutoRewind{"Play.AutoRewind", false};
inline constexpr IntKey kPlayControlPlayer{"Play.ControlPlayer", 3};
inline constexpr IntKey kPlayDevice{"Play.Device", 0};
inline constexpr TextKey kPlayDeviceName{"Play.DeviceName", ""};
inline constexpr IntKey kPlayDrumPatch{"Play.DrumPatch", 0};
inline constexpr IntKey kPlayDrumPatchBank{"Play.DrumPatchBank", 0};
inline constexpr IntKey kPlayMaxUpdateBeat{"Play.MaxUpdateBeat", 32767};
inline constexpr IntKey kPlayMaxUpdateTime{"Play.MaxUpdateTime", 32767};
inline constexpr IntKey kPlayMinUpdateBeat{"Play.MinUpdateBeat", 0};
inline constexpr IntKey kPlayMinUpdateTime{"Play.MinUpdateTime", 0};
inline constexpr IntKey kPlayPatchBank{"Play.PatchBank", 0};
inline constexpr BoolKey kPlayPlayEmptyTracks{"Play.PlayEmptyTracks", false};
inline constexpr BoolKey kPlayShowPlayPosition{"Play.ShowPlayPosition", true};
inline constexpr IntKey kPlayShowStartBeat{"Play.ShowStartBeat", 0};
inline constexpr IntKey kPlaySingleChannelPatch{"Play.SingleChannelPatch", -1};
inline constexpr TextKey kPlaySoundFont{"Play.SoundFont", ""};
inline constexpr IntKey kPlayTimeDelay{"Play.TimeDelay", 10};
inline constexpr IntKey kPlayTimeResolution{"Play.TimeResolution", 10};
inline constexpr IntKey kPlayUsePatchCaches{"Play.UsePatchCaches", 0};
inline constexpr IntKey kPlayVerboseLevel{"Play.VerboseLevel", 0};
inline constexpr BoolKey kPlayWriteVelocityChanges{"Play.WriteVelocityChanges", true};

inline constexpr IntKey kPlayerMenuType{"Player.menuType", 1};

inline constexpr IntKey kPlayerBarScrollBarHeight{"PlayerBar.ScrollBarHeight", 16};

inline constexpr IntKey kPreferencesDefaultClef{"Preferences.DefaultClef", 0};
inline constexpr IntKey kPreferencesDefaultNoteVelocity{"Preferences.DefaultNoteVelocity", 64};
inline constexpr IntKey kPreferencesDefaultTrackVelocity{"Preferences.DefaultTrackVelocity", 127};
inline constexpr BoolKey kPreferencesDisableWarnings{"Preferences.DisableWarnings", true};
inline constexpr DoubleKey kPreferencesDivisionFactor{"Preferences.DivisionFactor", 1.0};
inline constexpr BoolKey kPreferencesDivisionsMatchNote{"Preferences.DivisionsMatchNote", true};
inline constexpr IntKey kPreferencesFileListSize{"Preferences.FileListSize", 5};
// The note-length names' wording: the default is British, this value American.
inline constexpr TextKey kPreferencesLanguage{"Preferences.Language", "ztweng"};
inline constexpr const char* kAmericanLanguage = "ztwusa";
inline constexpr IntKey kPreferencesMouseMoveTolerance{"Preferences.MouseMoveTolerance", 3};
inline constexpr BoolKey kPreferencesOneBasedChannels{"Preferences.OneBasedChannels", true};
inline constexpr BoolKey kPreferencesOneBasedPatches{"Preferences.OneBasedPatches", true};
inline constexpr BoolKey kPreferencesOpenFilesAtLastLocation{"Preferences.OpenFilesAtLastLocation", true};
inline constexpr IntKey kPreferencesPickArea{"Preferences.PickArea", 5};
inline constexpr BoolKey kPreferencesRightButtonSetPointer{"Preferences.RightButtonSetPointer", true};
inline constexpr IntKey kPreferencesRoundNote{"Preferences.RoundNote", 0};
inline constexpr BoolKey kPreferencesShowBeatWithinBar{"Preferences.ShowBeatWithinBar", true};
inline constexpr BoolKey kPreferencesShowHandles{"Preferences.ShowHandles", false};
inline constexpr BoolKey kPreferencesShowLeftDropOnRepeatMarkers{"Preferences.ShowLeftDropOnRepeatMarkers", false};
inline constexpr IntKey kPreferencesShowTab{"Preferences.ShowTab", 3};
inline constexpr BoolKey kPreferencesShowUndoTrim{"Preferences.ShowUndoTrim", false};
inline constexpr DoubleKey kPreferencesUnits{"Preferences.Units", 50.0};
inline constexpr IntKey kPreferencesUseClipRegions{"Preferences.UseClipRegions", 0};
inline constexpr BoolKey kPreferencesUseHexForMidiEvents{"Preferences.UseHexForMidiEvents", true};
inline constexpr BoolKey kPreferencesUseMidiForNoteComparison{"Preferences.UseMidiForNoteComparison", false};
inline constexpr BoolKey kPreferencesUseSavedLocation{"Preferences.UseSavedLocation", false};
inline constexpr BoolKey kPreferencesUseTemplates{"Preferences.UseTemplates", false};
inline constexpr BoolKey kPreferencesUseVariableVelocity{"Preferences.UseVariableVelocity", true};

inline constexpr BoolKey kPrintAllColorsToBlack{"Print.AllColorsToBlack", true};

inline constexpr IntKey kRecordDevice{"Record.Device", 0};
inline constexpr TextKey kRecordDeviceName{"Record.DeviceName", ""};
inline constexpr IntKey kRecordNumberOfBuffers{"Record.NumberOfBuffers", 2};
inline constexpr BoolKey kRecordShowNotes{"Record.ShowNotes", false};
inline constexpr IntKey kRecordSizeOfBuffers{"Record.SizeOfBuffers", 10240};
inline constexpr BoolKey kRecordSpeedRecord{"Record.SpeedRecord", false};
inline constexpr BoolKey kRecordUseDodgyChannelFix{"Record.UseDodgyChannelFix", true};
inline constexpr BoolKey kRecordUsePresetChannel{"Record.UsePresetChannel", false};

inline constexpr IntKey kStatusLineBeatWidth{"StatusLine.beatWidth", 100};
inline constexpr IntKey kStatusLinePageNumWidth{"StatusLine.PageNumWidth", 30};
inline constexpr IntKey kStatusLinePitchOrDrumWidth{"StatusLine.m_pitchOrDrumWidth", 100};
inline constexpr IntKey kStatusLineTitleWidth{"StatusLine.TitleWidth", 180};

inline constexpr TextKey kStringBassClefTitle{"String.BassClefTitle", "Bass Clef"};
inline constexpr TextKey kStringTrebleClefTitle{"String.TrebleClefTitle", "Treble Clef"};

inline constexpr IntKey kSysExNumberToSkip{"SysEx.NumberToSkip", 5};

inline constexpr BoolKey kTabsShowTabs{"Tabs.ShowTabs", true};

inline constexpr BoolKey kWarningsCreateTrack{"Warnings.CreateTrack", true};
inline constexpr BoolKey kWarningsPrintOnSingleStave{"Warnings.PrintOnSingleStave", true};
inline constexpr BoolKey kWarningsSetCurrentTrack{"Warnings.SetCurrentTrack", true};
inline constexpr BoolKey kWarningsTieDifferentPitchNotes{"Warnings.TieDifferentPitchNotes", true};
inline constexpr BoolKey kWarningsTieUnconsecutiveNotes{"Warnings.TieUnconsecutiveNotes", true};
inline constexpr BoolKey kWarningsTranspose{"Warnings.Transpose", true};

// The user's choice per optional warning ("don't show this again" clears it); the section is
// emptied to show them all again.
inline constexpr const char* kWarningsSection = "Warnings";
// A palette's place (a point) and whether it shows; the member is its layout name.
inline constexpr Family<bool> kPaletteVisible{"Layout.", ".Visible", false};
inline constexpr Family<std::monostate> kPalettePlace{"Layout.", "", {}};
// The recent files, numbered from 1.
inline constexpr Family<const char*> kRecentFile{"Files.Recent.File_", "", ""};
// The file chosen for a support file; the member is the support file's own key, and its own
// file name stands when none was chosen.
inline constexpr Family<std::monostate> kSupportFile{"Patches.", "", {}};

}  // namespace zt::setting
