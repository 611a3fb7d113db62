/*
 * Fills the preference record from the settings store and writes part of it back, by walking one
 * table that pairs a key with a pointer to a field, a default and a persistence mode. The pointer
 * sits in a variant, and its type picks the conversion at compile time, so the helpers visit it
 * and name no field. Construction sets defaults, overlays the stored values and then settles
 * fields that depend on others; destruction writes back unless the record was marked reloaded.
 * With no store the defaults stand and nothing is written.
 */
#include "core/appsettings.h"

#include <type_traits>

#include <boost/log/trivial.hpp>

#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/logsource.h"
#include "core/settingkeys.h"

namespace {

namespace setting = zt::setting;
using Persist = AppSetting::Persist;
using IntStoredAsBool = AppSetting::IntStoredAsBool;

// A row's default must be of the kind its field asks for: the constructors accept an integer key
// with a bool field, but std::get then throws std::bad_variant_access when the table is walked.
// loadDataFolder has two rows: it is read under kDirectoriesLoadData alone and written under both
// keys, so after a write-back they hold the same folder. WriteBack follows the row order.
const AppSetting kTable[] = {
    {setting::kPlayShowPlayPosition, &AppSettings::showPlayPosition, Persist::Yes},
    {setting::kRecordShowNotes, &AppSettings::showNotesWhileRecording, Persist::Yes},
    {setting::kPreferencesShowBeatWithinBar, &AppSettings::showBeatWithinBar, Persist::Yes},
    {setting::kPreferencesOneBasedPatches, &AppSettings::oneBasedPatches, Persist::Yes},
    {setting::kPreferencesOneBasedChannels, &AppSettings::oneBasedChannels, Persist::Yes},
    {setting::kPassThroughOn, &AppSettings::midiThruOn, Persist::Yes},
    {setting::kPlayAllMidiOutput, &AppSettings::playOnAllMidiOutputs, Persist::Yes},
    {setting::kMetronomeMode, &AppSettings::metronomeMode, Persist::Yes},
    {setting::kPassThroughDevice, &AppSettings::midiThruDevice, Persist::Yes},
    {setting::kPlayDevice, &AppSettings::playDevice, Persist::Yes},
    {setting::kRecordDevice, &AppSettings::recordDevice, Persist::Yes},
    {setting::kMetronomeDevice, &AppSettings::metronomeDevice, Persist::Yes},
    {setting::kNotePlayerDevice, &AppSettings::notePlayerDevice, Persist::Yes},
    {setting::kPassThroughDeviceName, &AppSettings::midiThruDeviceKey, Persist::Yes},
    {setting::kPlayDeviceName, &AppSettings::playDeviceKey, Persist::Yes},
    {setting::kRecordDeviceName, &AppSettings::recordDeviceKey, Persist::Yes},
    {setting::kMetronomeDeviceName, &AppSettings::metronomeDeviceKey, Persist::Yes},
    {setting::kNotePlayerDeviceName, &AppSettings::notePlayerDeviceKey, Persist::Yes},
    {setting::kPlayAutoRewind, &AppSettings::autoRewind, Persist::Yes},
    {setting::kPlayAutoRepeat, &AppSettings::autoRepeat, Persist::Yes},
    {setting::kPlayVerboseLevel, &AppSettings::playerVerbosity, Persist::Yes},
    {setting::kDirectoriesLoadData, &AppSettings::loadDataFolder, Persist::Yes},
    {setting::kDirectoriesSaveData, &AppSettings::loadDataFolder, Persist::WrittenOnly},
    {setting::kWarningsTranspose, &AppSettings::warnBeforeTransposing, Persist::Yes},
    {setting::kModesDisplayPitchAsMidi, &AppSettings::displayPitchAsMidi, Persist::No},
    {setting::kRecordUseDodgyChannelFix, &AppSettings::channelFixWhileRecording, Persist::No},
    {setting::kRecordUsePresetChannel, &AppSettings::usePresetChannelWhileRecording, Persist::No},
    {setting::kPlayControlPlayer, &AppSettings::playerControl, Persist::No},
    {setting::kPreferencesUseHexForMidiEvents, &AppSettings::midiEventsInHex, Persist::No},
    {setting::kPlaySingleChannelPatch, &AppSettings::singleChannelPatch, Persist::No},
    {setting::kPlayPlayEmptyTracks, &AppSettings::playEmptyTracks, Persist::No},
    {setting::kPlayWriteVelocityChanges, &AppSettings::writeVelocityChanges, Persist::No},
    {setting::kPreferencesDefaultTrackVelocity, &AppSettings::defaultTrackVelocity, Persist::No},
    {setting::kPreferencesDefaultNoteVelocity, &AppSettings::defaultNoteVelocity, Persist::No},
    {setting::kPreferencesDefaultClef, &AppSettings::defaultClef, Persist::No},
    {setting::kPreferencesUseClipRegions, &AppSettings::useClipRegions, Persist::No},
    {setting::kPreferencesUseMidiForNoteComparison, &AppSettings::compareNotesByMidiPitch, Persist::No},
    {setting::kPreferencesRoundNote, &AppSettings::roundNote, Persist::No},
    {setting::kDebugOsprey, &AppSettings::debugSwitch, Persist::No},
    {setting::kPreferencesUseVariableVelocity, &AppSettings::variableVelocity, Persist::No},
    {setting::kPreferencesUseTemplates, &AppSettings::useTemplates, Persist::No},
    {setting::kDisplayVerticalLineFix, &AppSettings::verticalLineFix, Persist::No},
    {setting::kNotesDrumHead, &AppSettings::drumHeadGlyph, Persist::No},
    {setting::kNotesBreveHead, &AppSettings::breveHeadGlyph, Persist::No},
    {setting::kNotesSemiBreveHead, &AppSettings::semibreveHeadGlyph, Persist::No},
    {setting::kNotesMinimHead, &AppSettings::minimHeadGlyph, Persist::No},
    {setting::kNotesCrotchetHead, &AppSettings::crotchetHeadGlyph, Persist::No},
    {setting::kRecordSpeedRecord, &AppSettings::speedRecord, Persist::No},
    {setting::kPreferencesShowTab, &AppSettings::showGuitarTabs, Persist::No},
    {setting::kDisplayStaveDefaultDistance, &AppSettings::defaultStaveDistance, Persist::No},
    {setting::kDisplayStaveFactor, &AppSettings::staveFactor, Persist::No},
    {setting::kPlayUsePatchCaches, &AppSettings::usePatchCaches, Persist::No},
    {setting::kPlayPatchBank, &AppSettings::patchBank, Persist::No},
    {setting::kPlayDrumPatchBank, &AppSettings::drumPatchBank, Persist::No},
    {setting::kPlayDrumPatch, &AppSettings::drumPatch, Persist::No},
    {setting::kPreferencesShowLeftDropOnRepeatMarkers, &AppSettings::leftDropOnRepeatMarkers, Persist::No},
    {setting::kMidiFileWriteMidiTime1, &AppSettings::midiFileWriteTime1, Persist::No},
    {setting::kMidiFileWriteMidiTime2, &AppSettings::midiFileWriteTime2, Persist::No},
    {setting::kDisplayUseMetaOutput, &AppSettings::metafileOutput, Persist::No},
    {setting::kModesSelectBeamEnds, &AppSettings::selectBeamEnds, Persist::No},
    {setting::kDebugShowObjectExtents, &AppSettings::showObjectExtents, Persist::No},
    {setting::kDebugSetDeletedMarkerToZero, IntStoredAsBool{&AppSettings::setDeletedMarkerToZero}, Persist::No},
    {setting::kMetaFilePageSizeX, &AppSettings::metafilePageWidth, Persist::No},
    {setting::kMetaFilePageSizeY, &AppSettings::metafilePageHeight, Persist::No},
    {setting::kMetaFileSizeMethod, &AppSettings::metafileSizeMethod, Persist::No},
    {setting::kMetaFilePageSizeMMX, &AppSettings::metafilePageWidthMM, Persist::No},
    {setting::kMetaFilePageSizeMMY, &AppSettings::metafilePageHeightMM, Persist::No},
    {setting::kDisplayJustifyLastSystem, &AppSettings::justifyLastSystem, Persist::No},
    {setting::kDebugClipRulers, &AppSettings::clipRulers, Persist::No},
    {setting::kDebugResizeRulers, &AppSettings::resizeRulers, Persist::No},
    {setting::kDisplayUseDoubleSharpSymbol, &AppSettings::doubleSharpSymbol, Persist::No},
    {setting::kPrintAllColorsToBlack, &AppSettings::printAllColorsBlack, Persist::No},
    {setting::kLimitsMaxNoOfPages, &AppSettings::maxNumberOfPages, Persist::No},
    {setting::kPreferencesPickArea, &AppSettings::pickArea, Persist::No},
    {setting::kPreferencesMouseMoveTolerance, &AppSettings::mouseMoveTolerance, Persist::No},
    {setting::kMidiTieTolerance, &AppSettings::tieTolerance, Persist::No},
    {setting::kDefaultsTempo, &AppSettings::defaultTempo, Persist::No},
    {setting::kDefaultsTimeSigNumerator, &AppSettings::defaultTimeSigNumerator, Persist::No},
    {setting::kDefaultsTimeSigDenominator, &AppSettings::defaultTimeSigDenominator, Persist::No},
    {setting::kDefaultsKeySignature, &AppSettings::defaultKeySignature, Persist::No},
    {setting::kDefaultsMusicFontName, &AppSettings::musicFontName, Persist::No},
    {setting::kPlaySoundFont, &AppSettings::soundFont, Persist::No},
    {setting::kPreferencesRightButtonSetPointer, &AppSettings::rightButtonSetsPointer, Persist::No},
    {setting::kPreferencesShowUndoTrim, &AppSettings::showUndoTrim, Persist::No},
};

// Integers narrowed to the field's width, as the record stores them.
template <typename T>
T ReadNarrow(zt::IConfig& s, const char* key, T def) {
    // The value is cut to the field's width, not clamped: 300 read into an 8-bit unsigned field
    // becomes 44. A caller that needs a range must check it afterwards.
    return static_cast<T>(s.GetInt(key, static_cast<int>(def)));
}

// Device numbers are written signed, so that the MIDI mapper (0xFFFFFFFF) reads -1 in the
// file; files written unsigned by earlier versions still read back whole.
std::uint32_t ReadDevice(zt::IConfig& s, const char* key, std::uint32_t def) {
    // Zero serves as the mark for no usable unsigned number, so it is not yet an answer. A large
    // number such as 4294967295, written unsigned, is returned at once.
    const std::uint32_t asUnsigned = s.GetValue(key, std::uint32_t{0});
    if (asUnsigned != 0) return asUnsigned;
    // The signed read settles what zero left open: a stored 0 stays 0, a missing key gives def,
    // and -1 converts to 0xFFFFFFFF. The default also passes through int and comes back unchanged,
    // as both types have 32 bits.
    return ReadNarrow<std::uint32_t>(s, key, def);
}

// Converts a row's default to the field type T. The three kinds of default cover the field types:
// bool for bool, long long for the integers, and text for strings and paths.
template <typename T>
T DefaultOf(const AppSetting& entry) {
    // Must be tested before the integral branch, because bool is an integral type too and would
    // otherwise ask the variant for a long long it does not hold.
    if constexpr (std::is_same_v<T, bool>) {
        return std::get<bool>(entry.value);
    } else if constexpr (std::is_integral_v<T>) {
        // The default is cut to T without a range check, so a key's fallback has to fit its field.
        return static_cast<T>(std::get<long long>(entry.value));
    } else {
        return T(std::get<const char*>(entry.value));
    }
}

// Uses no store, so it also serves a record that has none. The generic lambda is instantiated once
// for each type of field pointer.
void SetDefault(AppSettings& record, const AppSetting& entry) {
    std::visit(
        [&](auto field) {
            if constexpr (std::is_same_v<decltype(field), IntStoredAsBool>) {
                // The wrapper marks an int field whose key is boolean; a bare int pointer would
                // make DefaultOf look for a long long. The dot binds tighter than .*, so this
                // reads as record.*(field.field).
                record.*field.field = std::get<bool>(entry.value) ? 1 : 0;
            } else {
                using T = std::remove_reference_t<decltype(record.*field)>;
                record.*field = DefaultOf<T>(entry);
            }
        },
        entry.field);
}

// Overwrites one field with the stored value and passes the row's default as the fallback, the
// same value SetDefault gave, so a key missing from the store leaves the field at its default.
void Read(AppSettings& record, const AppSetting& entry, zt::IConfig& s) {
    std::visit(
        [&](auto field) {
            if constexpr (std::is_same_v<decltype(field), IntStoredAsBool>) {
                record.*field.field = s.GetBool(entry.key, std::get<bool>(entry.value)) ? 1 : 0;
            } else {
                using T = std::remove_reference_t<decltype(record.*field)>;
                const T def = DefaultOf<T>(entry);
                // The exact types come before the general integral test, which bool, int and
                // std::uint32_t would all pass as well; placed later, their own branches would not
                // be reached.
                if constexpr (std::is_same_v<T, bool>) {
                    record.*field = s.GetBool(entry.key, def);
                } else if constexpr (std::is_same_v<T, int>) {
                    record.*field = s.GetInt(entry.key, def);
                } else if constexpr (std::is_same_v<T, std::uint32_t>) {
                    // The type alone selects this reading. All std::uint32_t rows are device
                    // numbers; a new setting of that type would be read by the same rule, with
                    // zero leading to the second, signed read.
                    record.*field = ReadDevice(s, entry.key, def);
                } else if constexpr (std::is_integral_v<T>) {
                    record.*field = ReadNarrow<T>(s, entry.key, def);
                } else {
                    // Serves both strings and paths: the text returned is assigned to the field,
                    // and a path is built from it.
                    record.*field = s.GetString(entry.key, std::get<const char*>(entry.value));
                }
            }
        },
        entry.field);
}

// The counterpart of Read: each branch must store a form that the matching branch there can read
// back. A new field type needs a branch in both, and in DefaultOf if its default is of another
// kind.
void Write(const AppSettings& record, const AppSetting& entry, zt::IConfig& s) {
    std::visit(
        [&](auto field) {
            if constexpr (std::is_same_v<decltype(field), IntStoredAsBool>) {
                // Any non-zero number is stored as true, and Read turns true into 1, so a 5 in the
                // field would return as 1.
                s.SetBool(entry.key, record.*field.field != 0);
            } else {
                using T = std::remove_cvref_t<decltype(record.*field)>;
                // The record is const here, so the field's type comes out as a const reference.
                // Both parts are stripped in T, because std::is_same_v would tell const bool from
                // bool and the value would go to a wrong branch.
                if constexpr (std::is_same_v<T, bool>) {
                    s.SetBool(entry.key, record.*field);
                } else if constexpr (std::is_same_v<T, int>) {
                    s.SetInt(entry.key, record.*field);
                } else if constexpr (std::is_same_v<T, std::uint32_t>) {
                    // Keeps all 32 bits and changes only how they are written: 0xFFFFFFFF goes out
                    // as -1, while 2 stays 2. ReadDevice undoes it.
                    s.SetInt(entry.key, static_cast<std::int32_t>(record.*field));
                } else if constexpr (std::is_integral_v<T>) {
                    s.SetInt(entry.key, static_cast<int>(record.*field));
                } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
                    s.SetString(entry.key, (record.*field).string());
                } else {
                    s.SetString(entry.key, record.*field);
                }
            }
        },
        entry.field);
}

}  // namespace

// The span views a static array, so it may be kept for the rest of the run.
std::span<const AppSetting> AppSettingsTable() {
    return kTable;
}

// Gives a usable record even for a null context. A loaded record is returned by reference and not
// copied, so the caller sees later changes in it but must not keep the reference longer than the
// context keeps the record.
const AppSettings& PreferencesOf(const zt::IContext* context) {
    if (const AppSettings* loaded = context ? context->GetAppSettings() : nullptr) return *loaded;
    // Built at the first call that needs it and then shared. Its null store means that nothing is
    // read at construction or written when it is destroyed at exit.
    static const AppSettings defaults(nullptr, nullptr);
    return defaults;
}

// The store may be null. The members must hold both pointers before the body runs, since
// ReadFromStore takes the store from there.
AppSettings::AppSettings(zt::IContext* ctx, zt::IConfig* store) : context(ctx), settings(store) {
    ReadFromStore();
}

// Replaces the value of each setting it reads, so changes made in the record and not yet written
// back are lost.
void AppSettings::ReadFromStore() {
    for (const AppSetting& entry : kTable) {
        // WrittenOnly rows are skipped in both loops, as they share a field with another row:
        // taking the second row's default or stored value would overwrite what the first one gave.
        if (entry.persist != Persist::WrittenOnly) SetDefault(*this, entry);
    }
    if (!settings) return;
    for (const AppSetting& entry : kTable) {
        if (entry.persist != Persist::WrittenOnly) Read(*this, entry, *settings);
    }
    // The preset channel and the channel fix exclude each other.
    if (usePresetChannelWhileRecording) channelFixWhileRecording = false;
    // Anything outside 1 to 4 falls back to 0: 5 and -1 become 0, 3 stays. Neither this field nor
    // the channel fix is persistent, so these corrections stay in memory and the store keeps its
    // own values.
    if (defaultClef < 1 || defaultClef > 4) defaultClef = 0;
}

AppSettings::~AppSettings() {
    // A record that a reload has replaced holds older values, which would overwrite the ones in
    // the store.
    if (reloaded) return;
    try {
        WriteBack();
    } catch (const std::exception& e) {
        // A destructor is noexcept by default, so an exception leaving it would end the program.
        // It is logged instead; the keys written before the failure stay written.
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("appsettings") << " " << e.what();
    }
}

void AppSettings::WriteBack() const {
    if (!settings) return;
    for (const AppSetting& entry : kTable) {
        // Tests for No and not for Yes, so that WrittenOnly rows are written too.
        if (entry.persist != Persist::No) Write(*this, entry, *settings);
    }
}
