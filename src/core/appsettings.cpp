#include "core/appsettings.h"

#include <type_traits>

#include <boost/log/trivial.hpp>

#include "core/iconfig.h"

namespace {

using Persist = AppSetting::Persist;
using IntStoredAsBool = AppSetting::IntStoredAsBool;

const AppSetting kTable[] = {
    {"Play.ShowPlayPosition", &AppSettings::showPlayPosition, true, Persist::Yes},
    {"Record.ShowNotes", &AppSettings::showNotesWhileRecording, false, Persist::Yes},
    {"Preferences.ShowBeatWithinBar", &AppSettings::showBeatWithinBar, true, Persist::Yes},
    {"Preferences.OneBasedPatches", &AppSettings::oneBasedPatches, true, Persist::Yes},
    {"Preferences.OneBasedChannels", &AppSettings::oneBasedChannels, true, Persist::Yes},
    {"PassThrough.On", &AppSettings::midiThruOn, false, Persist::Yes},
    {"Play.AllMidiOutput", &AppSettings::playOnAllMidiOutputs, true, Persist::Yes},
    {"Metronome.Mode", &AppSettings::metronomeMode, 0, Persist::Yes},
    {"PassThrough.Device", &AppSettings::midiThruDevice, 0, Persist::Yes},
    {"Play.Device", &AppSettings::playDevice, 0, Persist::Yes},
    {"Record.Device", &AppSettings::recordDevice, 0, Persist::Yes},
    {"Metronome.Device", &AppSettings::metronomeDevice, 0, Persist::Yes},
    {"NotePlayer.Device", &AppSettings::notePlayerDevice, 0, Persist::Yes},
    {"PassThrough.DeviceName", &AppSettings::midiThruDeviceKey, "", Persist::Yes},
    {"Play.DeviceName", &AppSettings::playDeviceKey, "", Persist::Yes},
    {"Record.DeviceName", &AppSettings::recordDeviceKey, "", Persist::Yes},
    {"Metronome.DeviceName", &AppSettings::metronomeDeviceKey, "", Persist::Yes},
    {"NotePlayer.DeviceName", &AppSettings::notePlayerDeviceKey, "", Persist::Yes},
    {"Play.AutoRewind", &AppSettings::autoRewind, false, Persist::Yes},
    {"Play.AutoRepeat", &AppSettings::autoRepeat, false, Persist::Yes},
    {"Play.VerboseLevel", &AppSettings::playerVerbosity, 0, Persist::Yes},
    {"Directories.LoadData", &AppSettings::loadDataFolder, "music\\", Persist::Yes},
    {"Directories.SaveData", &AppSettings::loadDataFolder, "music\\", Persist::WrittenOnly},
    {"Warnings.Transpose", &AppSettings::warnBeforeTransposing, true, Persist::Yes},
    {"Modes.DisplayPitchAsMidi", &AppSettings::displayPitchAsMidi, true, Persist::No},
    {"Record.UseDodgyChannelFix", &AppSettings::channelFixWhileRecording, true, Persist::No},
    {"Record.UsePresetChannel", &AppSettings::usePresetChannelWhileRecording, false, Persist::No},
    {"Play.ControlPlayer", &AppSettings::playerControl, 3, Persist::No},
    {"Preferences.UseHexForMidiEvents", &AppSettings::midiEventsInHex, true, Persist::No},
    {"Play.SingleChannelPatch", &AppSettings::singleChannelPatch, -1, Persist::No},
    {"Play.PlayEmptyTracks", &AppSettings::playEmptyTracks, false, Persist::No},
    {"Play.WriteVelocityChanges", &AppSettings::writeVelocityChanges, true, Persist::No},
    {"Preferences.DefaultTrackVelocity", &AppSettings::defaultTrackVelocity, 127, Persist::No},
    {"Preferences.DefaultNoteVelocity", &AppSettings::defaultNoteVelocity, 64, Persist::No},
    {"Preferences.DefaultClef", &AppSettings::defaultClef, 0, Persist::No},
    {"Preferences.UseClipRegions", &AppSettings::useClipRegions, 0, Persist::No},
    {"Preferences.UseMidiForNoteComparison", &AppSettings::compareNotesByMidiPitch, false, Persist::No},
    {"Preferences.RoundNote", &AppSettings::roundNote, 0, Persist::No},
    {"Debug.Osprey", &AppSettings::debugSwitch, false, Persist::No},
    {"Preferences.UseVariableVelocity", &AppSettings::variableVelocity, true, Persist::No},
    {"Preferences.UseTemplates", &AppSettings::useTemplates, false, Persist::No},
    {"Display.VerticalLineFix", &AppSettings::verticalLineFix, true, Persist::No},
    {"Notes.DrumHead", &AppSettings::drumHeadGlyph, 100, Persist::No},
    {"Notes.BreveHead", &AppSettings::breveHeadGlyph, 96, Persist::No},
    {"Notes.SemiBreveHead", &AppSettings::semibreveHeadGlyph, 97, Persist::No},
    {"Notes.MinimHead", &AppSettings::minimHeadGlyph, 98, Persist::No},
    {"Notes.CrotchetHead", &AppSettings::crotchetHeadGlyph, 99, Persist::No},
    {"Record.SpeedRecord", &AppSettings::speedRecord, false, Persist::No},
    {"Preferences.ShowTab", &AppSettings::showGuitarTabs, 3, Persist::No},
    {"Display.StaveDefaultDistance", &AppSettings::defaultStaveDistance, 16, Persist::No},
    {"Display.StaveFactor", &AppSettings::staveFactor, 0, Persist::No},
    {"Play.UsePatchCaches", &AppSettings::usePatchCaches, 0, Persist::No},
    {"Play.PatchBank", &AppSettings::patchBank, 0, Persist::No},
    {"Play.DrumPatchBank", &AppSettings::drumPatchBank, 0, Persist::No},
    {"Play.DrumPatch", &AppSettings::drumPatch, 0, Persist::No},
    {"Preferences.ShowLeftDropOnRepeatMarkers", &AppSettings::leftDropOnRepeatMarkers, false, Persist::No},
    {"MidiFile.WriteMidiTime1", &AppSettings::midiFileWriteTime1, 24, Persist::No},
    {"MidiFile.WriteMidiTime2", &AppSettings::midiFileWriteTime2, 8, Persist::No},
    {"Display.UseMetaOutput", &AppSettings::metafileOutput, false, Persist::No},
    {"Modes.SelectBeamEnds", &AppSettings::selectBeamEnds, true, Persist::No},
    {"Debug.ShowObjectExtents", &AppSettings::showObjectExtents, 0, Persist::No},
    {"Debug.SetDeletedMarkerToZero", IntStoredAsBool{&AppSettings::setDeletedMarkerToZero}, false, Persist::No},
    {"MetaFile.PageSize.x", &AppSettings::metafilePageWidth, 10000, Persist::No},
    {"MetaFile.PageSize.y", &AppSettings::metafilePageHeight, 10000, Persist::No},
    {"MetaFile.SizeMethod", &AppSettings::metafileSizeMethod, 2, Persist::No},
    {"MetaFile.PageSizeMM.x", &AppSettings::metafilePageWidthMM, 210, Persist::No},
    {"MetaFile.PageSizeMM.y", &AppSettings::metafilePageHeightMM, 297, Persist::No},
    {"Display.JustifyLastSystem", &AppSettings::justifyLastSystem, true, Persist::No},
    {"Debug.ClipRulers", &AppSettings::clipRulers, true, Persist::No},
    {"Debug.ResizeRulers", &AppSettings::resizeRulers, true, Persist::No},
    {"Display.UseDoubleSharpSymbol", &AppSettings::doubleSharpSymbol, true, Persist::No},
    {"Print.AllColorsToBlack", &AppSettings::printAllColorsBlack, true, Persist::No},
    {"Limits.MaxNoOfPages", &AppSettings::maxNumberOfPages, 199, Persist::No},
    {"Preferences.PickArea", &AppSettings::pickArea, 5, Persist::No},
    {"Preferences.MouseMoveTolerance", &AppSettings::mouseMoveTolerance, 3, Persist::No},
    {"Midi.TieTolerance", &AppSettings::tieTolerance, 2, Persist::No},
    {"Defaults.Tempo", &AppSettings::defaultTempo, 120, Persist::No},
    {"Defaults.TimeSig.Numerator", &AppSettings::defaultTimeSigNumerator, 4, Persist::No},
    {"Defaults.TimeSig.Denominator", &AppSettings::defaultTimeSigDenominator, 4, Persist::No},
    {"Defaults.KeySignature", &AppSettings::defaultKeySignature, 0, Persist::No},
    {"Defaults.MusicFontName", &AppSettings::musicFontName, "ZTW Symbols", Persist::No},
    {"Play.SoundFont", &AppSettings::soundFont, "", Persist::No},
    {"Preferences.RightButtonSetPointer", &AppSettings::rightButtonSetsPointer, true, Persist::No},
    {"Preferences.ShowUndoTrim", &AppSettings::showUndoTrim, false, Persist::No},
};

// Integers narrowed to the field's width, as the record stores them.
template <typename T>
T ReadNarrow(zt::IConfig& s, const char* key, T def) {
    return static_cast<T>(s.GetInt(key, static_cast<int>(def)));
}

// Device numbers are written back unsigned; reading them as int alone would turn the
// largest ones (the MIDI mapper is 0xFFFFFFFF) into 0 at the next start.
std::uint32_t ReadDevice(zt::IConfig& s, const char* key) {
    const std::uint32_t asUnsigned = s.GetValue(key, std::uint32_t{0});
    if (asUnsigned != 0) return asUnsigned;
    return ReadNarrow<std::uint32_t>(s, key, 0);
}

template <typename T>
T DefaultOf(const AppSetting& entry) {
    if constexpr (std::is_same_v<T, bool>) {
        return std::get<bool>(entry.value);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(std::get<long long>(entry.value));
    } else {
        return T(std::get<const char*>(entry.value));
    }
}

void SetDefault(AppSettings& record, const AppSetting& entry) {
    std::visit(
        [&](auto field) {
            if constexpr (std::is_same_v<decltype(field), IntStoredAsBool>) {
                record.*field.field = std::get<bool>(entry.value) ? 1 : 0;
            } else {
                using T = std::remove_reference_t<decltype(record.*field)>;
                record.*field = DefaultOf<T>(entry);
            }
        },
        entry.field);
}

void Read(AppSettings& record, const AppSetting& entry, zt::IConfig& s) {
    std::visit(
        [&](auto field) {
            if constexpr (std::is_same_v<decltype(field), IntStoredAsBool>) {
                record.*field.field = s.GetBool(entry.key, std::get<bool>(entry.value)) ? 1 : 0;
            } else {
                using T = std::remove_reference_t<decltype(record.*field)>;
                const T def = DefaultOf<T>(entry);
                if constexpr (std::is_same_v<T, bool>) {
                    record.*field = s.GetBool(entry.key, def);
                } else if constexpr (std::is_same_v<T, int>) {
                    record.*field = s.GetInt(entry.key, def);
                } else if constexpr (std::is_same_v<T, std::uint32_t>) {
                    record.*field = ReadDevice(s, entry.key);
                } else if constexpr (std::is_integral_v<T>) {
                    record.*field = ReadNarrow<T>(s, entry.key, def);
                } else {
                    record.*field = s.GetString(entry.key, std::get<const char*>(entry.value));
                }
            }
        },
        entry.field);
}

void Write(const AppSettings& record, const AppSetting& entry, zt::IConfig& s) {
    std::visit(
        [&](auto field) {
            if constexpr (std::is_same_v<decltype(field), IntStoredAsBool>) {
                s.SetBool(entry.key, record.*field.field != 0);
            } else {
                using T = std::remove_cvref_t<decltype(record.*field)>;
                if constexpr (std::is_same_v<T, bool>) {
                    s.SetBool(entry.key, record.*field);
                } else if constexpr (std::is_same_v<T, int>) {
                    s.SetInt(entry.key, record.*field);
                } else if constexpr (std::is_same_v<T, std::uint32_t>) {
                    s.SetValue(entry.key, record.*field);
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

std::span<const AppSetting> AppSettingsTable() { return kTable; }

AppSettings::AppSettings(zt::IContext* ctx, zt::IConfig* store) : context(ctx), settings(store) { ReadFromStore(); }

void AppSettings::ReadFromStore() {
    for (const AppSetting& entry : kTable) {
        if (entry.persist != Persist::WrittenOnly) SetDefault(*this, entry);
    }
    if (!settings) return;
    for (const AppSetting& entry : kTable) {
        if (entry.persist != Persist::WrittenOnly) Read(*this, entry, *settings);
    }
    // The preset channel and the channel fix exclude each other.
    if (usePresetChannelWhileRecording) channelFixWhileRecording = false;
    if (defaultClef < 1 || defaultClef > 4) defaultClef = 0;
}

AppSettings::~AppSettings() {
    if (reloaded) return;
    try {
        WriteBack();
    } catch (const std::exception& e) {
        BOOST_LOG_TRIVIAL(error) << "appsettings " << __LINE__ << " " << e.what();
    }
}

void AppSettings::WriteBack() const {
    if (!settings) return;
    for (const AppSetting& entry : kTable) {
        if (entry.persist != Persist::No) Write(*this, entry, *settings);
    }
}
