#include "core/settingkeys.h"

#include "core/iconfig.h"

namespace zt::setting {

namespace {

template <typename T>
constexpr KeyInfo Entry(const Key<T>& key) {
    return {key.name, key.fallback};
}
constexpr KeyInfo Entry(const PlainKey& key) {
    return {key.name, std::monostate{}};
}
template <typename T>
constexpr KeyInfo Entry(const Family<T>& family) {
    return {family.prefix, family.fallback};
}

const KeyInfo kAll[] = {
    Entry(kConfigureVersionNumberOfLastRun),
    Entry(kConfigureMidiDevices),
    Entry(kDebugClipRulers),
    Entry(kDebugFileNewTest),
    Entry(kDebugOsprey),
    Entry(kDebugResizeRulers),
    Entry(kDebugSavePlayerToFile),
    Entry(kDebugSavePlayerToFileName),
    Entry(kDebugSetDeletedMarkerToZero),
    Entry(kDebugShowError),
    Entry(kDebugShowObjectExtents),
    Entry(kDebugStartNewOpOnOpen),
    Entry(kDebugWriteFileVersion),
    Entry(kDefaultsBassClefTitle),
    Entry(kDefaultsFontHeight),
    Entry(kDefaultsFontName),
    Entry(kDefaultsGuitarTabFontHeight),
    Entry(kDefaultsKeySignature),
    Entry(kDefaultsMusicFontName),
    Entry(kDefaultsTempo),
    Entry(kDefaultsTimeSigDenominator),
    Entry(kDefaultsTimeSigNumerator),
    Entry(kDefaultsTrebleClefTitle),
    Entry(kDefaultsStartBarNumber),
    Entry(kDefaultsNumberFromBar),
    Entry(kDefaultsBarNumberType),
    Entry(kDefaultsBarNumberInterval),
    Entry(kDefaultsCustomBarNumbers),
    Entry(kDefaultsAlwaysShowLeftBarLine),
    Entry(kDefaultsAlwaysShowRightBarLine),
    Entry(kDirectoriesLoadData),
    Entry(kDirectoriesSaveData),
    Entry(kDirectoriesSupportFiles),
    Entry(kDirectoriesLoadFileType),
    Entry(kDisplayGraceFontSize),
    Entry(kDisplayInLineClefSize),
    Entry(kDisplayJustifyLastSystem),
    Entry(kDisplayMaxCurvature),
    Entry(kDisplayMaxCurveExtension),
    Entry(kDisplayMaxCurveOffset),
    Entry(kDisplayMinCurvature),
    Entry(kDisplayShowTabBodies),
    Entry(kDisplayStartPageNumber),
    Entry(kDisplayStaveDefaultDistance),
    Entry(kDisplayStaveFactor),
    Entry(kDisplayStaveFontSize),
    Entry(kDisplayUseDoubleSharpSymbol),
    Entry(kDisplayUseMetaOutput),
    Entry(kDisplayVerticalLineFix),
    Entry(kFilesMakeBackup),
    Entry(kFilesPrototype),
    Entry(kFilesReadDivisionSetting),
    Entry(kLayoutMain),
    Entry(kLayoutPlayerVisible),
    Entry(kLayoutRulerVisible),
    Entry(kLayoutToolBarVisible),
    Entry(kLimitsCrotchetDuration),
    Entry(kLimitsDivisionGap),
    Entry(kLimitsDragNotePlayDuration),
    Entry(kLimitsHighestPitch),
    Entry(kLimitsLowestPitch),
    Entry(kLimitsMaxNoOfPages),
    Entry(kLoggingAddConsoleLogger),
    Entry(kLoggingAutoFlush),
    Entry(kLoggingFileName),
    Entry(kLoggingLevel),
    Entry(kMetaFileFileName),
    Entry(kMetaFilePageSizeX),
    Entry(kMetaFilePageSizeY),
    Entry(kMetaFilePageSizeMMX),
    Entry(kMetaFilePageSizeMMY),
    Entry(kMetaFileRecalcPage),
    Entry(kMetaFileSizeMethod),
    Entry(kMetaFileUseCopyOperation),
    Entry(kMetaFileWriteToFile),
    Entry(kMetaFileXSize),
    Entry(kMetaFileYSize),
    Entry(kMetronomeCountIn),
    Entry(kMetronomeDevice),
    Entry(kMetronomeDeviceName),
    Entry(kMetronomeDownChannel),
    Entry(kMetronomeDownDuration),
    Entry(kMetronomeDownPatch),
    Entry(kMetronomeDownPitch),
    Entry(kMetronomeDownVelocity),
    Entry(kMetronomeMode),
    Entry(kMetronomeUpChannel),
    Entry(kMetronomeUpDuration),
    Entry(kMetronomeUpPatch),
    Entry(kMetronomeUpPitch),
    Entry(kMetronomeUpVelocity),
    Entry(kMidiTieTolerance),
    Entry(kMidiFileChangeToBassBreak),
    Entry(kMidiFileDefaultCuePointPitch),
    Entry(kMidiFileDefaultLyricPitch),
    Entry(kMidiFileDefaultMarkerPitch),
    Entry(kMidiFileDeleteEmptyTracks),
    Entry(kMidiFileFixStaves),
    Entry(kMidiFileFixTitles),
    Entry(kMidiFileWriteMidiTime1),
    Entry(kMidiFileWriteMidiTime2),
    Entry(kModesCopyUsingLowestSelectedBeat),
    Entry(kModesDisplayPitchAsMidi),
    Entry(kModesDragOnlySelectedNotes),
    Entry(kModesMainWindow),
    Entry(kModesSelectBeamEnds),
    Entry(kModesSnap),
    Entry(kNotePlayerDevice),
    Entry(kNotePlayerDeviceName),
    Entry(kNotesBreveHead),
    Entry(kNotesCrotchetHead),
    Entry(kNotesDrumHead),
    Entry(kNotesMinimHead),
    Entry(kNotesSemiBreveHead),
    Entry(kPassThroughDevice),
    Entry(kPassThroughDeviceName),
    Entry(kPassThroughOn),
    Entry(kPerformanceWaitToClearCount),
    Entry(kPlayAllMidiOutput),
    Entry(kPlayAutoRepeat),
    Entry(kPlayAutoRewind),
    Entry(kPlayControlPlayer),
    Entry(kPlayDevice),
    Entry(kPlayDeviceName),
    Entry(kPlayDrumPatch),
    Entry(kPlayDrumPatchBank),
    Entry(kPlayMaxUpdateBeat),
    Entry(kPlayMaxUpdateTime),
    Entry(kPlayMinUpdateBeat),
    Entry(kPlayMinUpdateTime),
    Entry(kPlayPatchBank),
    Entry(kPlayPlayEmptyTracks),
    Entry(kPlayShowPlayPosition),
    Entry(kPlayShowStartBeat),
    Entry(kPlaySingleChannelPatch),
    Entry(kPlaySoundFont),
    Entry(kPlayTimeDelay),
    Entry(kPlayTimeResolution),
    Entry(kPlayUsePatchCaches),
    Entry(kPlayVerboseLevel),
    Entry(kPlayWriteVelocityChanges),
    Entry(kPlayerMenuType),
    Entry(kPlayerBarScrollBarHeight),
    Entry(kPreferencesDefaultClef),
    Entry(kPreferencesDefaultNoteVelocity),
    Entry(kPreferencesDefaultTrackVelocity),
    Entry(kPreferencesDisableWarnings),
    Entry(kPreferencesDivisionFactor),
    Entry(kPreferencesDivisionsMatchNote),
    Entry(kPreferencesFileListSize),
    Entry(kPreferencesLanguage),
    Entry(kPreferencesMouseMoveTolerance),
    Entry(kPreferencesOneBasedChannels),
    Entry(kPreferencesOneBasedPatches),
    Entry(kPreferencesOpenFilesAtLastLocation),
    Entry(kPreferencesPickArea),
    Entry(kPreferencesRightButtonSetPointer),
    Entry(kPreferencesRoundNote),
    Entry(kPreferencesShowBeatWithinBar),
    Entry(kPreferencesShowHandles),
    Entry(kPreferencesShowLeftDropOnRepeatMarkers),
    Entry(kPreferencesShowTab),
    Entry(kPreferencesShowUndoTrim),
    Entry(kPreferencesUnits),
    Entry(kPreferencesUseClipRegions),
    Entry(kPreferencesUseHexForMidiEvents),
    Entry(kPreferencesUseMidiForNoteComparison),
    Entry(kPreferencesUseSavedLocation),
    Entry(kPreferencesUseTemplates),
    Entry(kPreferencesUseVariableVelocity),
    Entry(kPrintAllColorsToBlack),
    Entry(kRecordDevice),
    Entry(kRecordDeviceName),
    Entry(kRecordNumberOfBuffers),
    Entry(kRecordShowNotes),
    Entry(kRecordSizeOfBuffers),
    Entry(kRecordSpeedRecord),
    Entry(kRecordUseDodgyChannelFix),
    Entry(kRecordUsePresetChannel),
    Entry(kStatusLineBeatWidth),
    Entry(kStatusLinePageNumWidth),
    Entry(kStatusLinePitchOrDrumWidth),
    Entry(kStatusLineTitleWidth),
    Entry(kStringBassClefTitle),
    Entry(kStringTrebleClefTitle),
    Entry(kSysExNumberToSkip),
    Entry(kTabsShowTabs),
    Entry(kWarningsCreateTrack),
    Entry(kWarningsPrintOnSingleStave),
    Entry(kWarningsSetCurrentTrack),
    Entry(kWarningsTieDifferentPitchNotes),
    Entry(kWarningsTieUnconsecutiveNotes),
    Entry(kWarningsTranspose),
    Entry(kPaletteVisible),
    Entry(kRecentFile),
    Entry(kSupportFile),
};

}  // namespace

bool Get(IConfig& config, const BoolKey& key) {
    return config.GetBool(key.name, key.fallback);
}
int Get(IConfig& config, const IntKey& key) {
    return config.GetInt(key.name, key.fallback);
}
double Get(IConfig& config, const DoubleKey& key) {
    return config.GetDouble(key.name, key.fallback);
}
std::string Get(IConfig& config, const TextKey& key) {
    return config.GetString(key.name, key.fallback);
}
int GetNumberOrWord(IConfig& config, const IntKey& key) {
    // The flag reader gives back its default for anything that is no word, so two readers
    // with opposite defaults agree only on a word.
    const bool onUnlessWord = config.GetBool(key.name, true);
    const bool offUnlessWord = config.GetBool(key.name, false);
    const int fromWord = onUnlessWord == offUnlessWord ? (onUnlessWord ? 1 : 0) : key.fallback;
    return config.GetInt(key.name, fromWord);
}

int GetPositive(IConfig& config, const IntKey& key) {
    const int value = Get(config, key);
    return value < 1 ? key.fallback : value;
}

int GetOr(IConfig& config, const IntKey& key, int unset) {
    return config.GetInt(key.name, unset);
}

bool Get(IConfig& config, const Family<bool>& family, std::string_view member) {
    return config.GetBool(NameOf(family, member), family.fallback);
}

std::string Get(IConfig& config, const Family<const char*>& family, std::string_view member) {
    return config.GetString(NameOf(family, member), family.fallback);
}

std::span<const KeyInfo> AllKeys() {
    return kAll;
}

}  // namespace zt::setting
