#include "core/appsettings.h"

#include <boost/log/trivial.hpp>

#include "core/iconfig.h"

namespace {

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

int ReadClef(zt::IConfig& s) {
    const int clef = s.GetInt("Preferences.DefaultClef", 0);
    return clef >= 1 && clef <= 4 ? clef : 0;
}

}  // namespace

AppSettings::AppSettings(zt::IContext* ctx, zt::IConfig* store) : context(ctx), settings(store) {
    if (!settings) return;
    zt::IConfig& s = *settings;
    showNotesWhileRecording = s.GetBool("Record.ShowNotes", false);
    showPlayPosition = s.GetBool("Play.ShowPlayPosition", true);
    showBeatWithinBar = s.GetBool("Preferences.ShowBeatWithinBar", true);
    oneBasedPatches = s.GetBool("Preferences.OneBasedPatches", true);
    oneBasedChannels = s.GetBool("Preferences.OneBasedChannels", true);
    displayPitchAsMidi = s.GetBool("Modes.DisplayPitchAsMidi", true);
    midiThruOn = s.GetBool("PassThrough.On", false);
    playOnAllMidiOutputs = s.GetBool("Play.AllMidiOutput", true);
    autoRewind = s.GetBool("Play.AutoRewind", false);
    autoRepeat = s.GetBool("Play.AutoRepeat", false);
    channelFixWhileRecording = s.GetBool("Record.UseDodgyChannelFix", true);
    usePresetChannelWhileRecording = s.GetBool("Record.UsePresetChannel", false);
    // The preset channel and the channel fix exclude each other.
    if (usePresetChannelWhileRecording) channelFixWhileRecording = false;
    playerControl = s.GetInt("Play.ControlPlayer", 3);
    metronomeMode = s.GetInt("Metronome.Mode", 0);
    midiThruDevice = ReadDevice(s, "PassThrough.Device");
    playDevice = ReadDevice(s, "Play.Device");
    recordDevice = ReadDevice(s, "Record.Device");
    metronomeDevice = ReadDevice(s, "Metronome.Device");
    notePlayerDevice = ReadDevice(s, "NotePlayer.Device");
    playerVerbosity = s.GetInt("Play.VerboseLevel", 0);
    midiEventsInHex = s.GetBool("Preferences.UseHexForMidiEvents", true);
    singleChannelPatch = s.GetInt("Play.SingleChannelPatch", -1);
    playEmptyTracks = s.GetBool("Play.PlayEmptyTracks", false);
    writeVelocityChanges = s.GetBool("Play.WriteVelocityChanges", true);
    defaultTrackVelocity = s.GetInt("Preferences.DefaultTrackVelocity", 127);
    defaultNoteVelocity = s.GetInt("Preferences.DefaultNoteVelocity", 64);
    defaultClef = ReadClef(s);
    useClipRegions = s.GetInt("Preferences.UseClipRegions", 0);
    compareNotesByMidiPitch = s.GetBool("Preferences.UseMidiForNoteComparison", false);
    roundNote = s.GetInt("Preferences.RoundNote", 0);
    debugSwitch = s.GetBool("Debug.Osprey", false);
    variableVelocity = s.GetBool("Preferences.UseVariableVelocity", true);
    useTemplates = s.GetBool("Preferences.UseTemplates", false);
    verticalLineFix = s.GetBool("Display.VerticalLineFix", true);
    drumHeadGlyph = s.GetInt("Notes.DrumHead", 100);
    breveHeadGlyph = s.GetInt("Notes.BreveHead", 96);
    semibreveHeadGlyph = s.GetInt("Notes.SemiBreveHead", 97);
    minimHeadGlyph = s.GetInt("Notes.MinimHead", 98);
    crotchetHeadGlyph = s.GetInt("Notes.CrotchetHead", 99);
    speedRecord = s.GetBool("Record.SpeedRecord", false);
    showGuitarTabs = s.GetInt("Preferences.ShowTab", 3);
    defaultStaveDistance = s.GetInt("Display.StaveDefaultDistance", 16);
    staveFactor = s.GetInt("Display.StaveFactor", 0);
    usePatchCaches = s.GetInt("Play.UsePatchCaches", 0);
    patchBank = s.GetInt("Play.PatchBank", 0);
    drumPatchBank = s.GetInt("Play.DrumPatchBank", 0);
    drumPatch = s.GetInt("Play.DrumPatch", 0);
    leftDropOnRepeatMarkers = s.GetBool("Preferences.ShowLeftDropOnRepeatMarkers", false);
    midiFileWriteTime1 = s.GetInt("MidiFile.WriteMidiTime1", 24);
    midiFileWriteTime2 = s.GetInt("MidiFile.WriteMidiTime2", 8);
    metafileOutput = s.GetBool("Display.UseMetaOutput", false);
    selectBeamEnds = s.GetBool("Modes.SelectBeamEnds", true);
    showObjectExtents = s.GetInt("Debug.ShowObjectExtents", 0);
    setDeletedMarkerToZero = s.GetBool("Debug.SetDeletedMarkerToZero", false) ? 1 : 0;
    metafilePageWidth = s.GetInt("MetaFile.PageSize.x", 10000);
    metafilePageHeight = s.GetInt("MetaFile.PageSize.y", 10000);
    metafileSizeMethod = s.GetInt("MetaFile.SizeMethod", 2);
    metafilePageWidthMM = s.GetInt("MetaFile.PageSizeMM.x", 210);
    metafilePageHeightMM = s.GetInt("MetaFile.PageSizeMM.y", 297);
    justifyLastSystem = s.GetBool("Display.JustifyLastSystem", true);
    clipRulers = s.GetBool("Debug.ClipRulers", true);
    resizeRulers = s.GetBool("Debug.ResizeRulers", true);
    doubleSharpSymbol = s.GetBool("Display.UseDoubleSharpSymbol", true);
    printAllColorsBlack = s.GetBool("Print.AllColorsToBlack", true);
    maxNumberOfPages = s.GetInt("Limits.MaxNoOfPages", 199);
    warnBeforeTransposing = s.GetBool("Warnings.Transpose", true);
    loadDataFolder = s.GetString("Directories.LoadData", "music\\");
    pickArea = ReadNarrow<std::int16_t>(s, "Preferences.PickArea", 5);
    mouseMoveTolerance = ReadNarrow<std::int16_t>(s, "Preferences.MouseMoveTolerance", 3);
    tieTolerance = ReadNarrow<std::int16_t>(s, "Midi.TieTolerance", 2);
    defaultTempo = ReadNarrow<std::uint16_t>(s, "Defaults.Tempo", 120);
    defaultTimeSigNumerator = ReadNarrow<std::uint8_t>(s, "Defaults.TimeSig.Numerator", 4);
    defaultTimeSigDenominator = ReadNarrow<std::uint8_t>(s, "Defaults.TimeSig.Denominator", 4);
    defaultKeySignature = ReadNarrow<std::int16_t>(s, "Defaults.KeySignature", 0);
    musicFontName = s.GetString("Defaults.MusicFontName", "ZTW Symbols");
    soundFont = s.GetString("Play.SoundFont", "");
    rightButtonSetsPointer = s.GetBool("Preferences.RightButtonSetPointer", true);
    showUndoTrim = s.GetBool("Preferences.ShowUndoTrim", false);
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
    zt::IConfig& s = *settings;
    s.SetBool("Play.ShowPlayPosition", showPlayPosition);
    s.SetBool("Record.ShowNotes", showNotesWhileRecording);
    s.SetBool("Preferences.ShowBeatWithinBar", showBeatWithinBar);
    s.SetBool("Preferences.OneBasedPatches", oneBasedPatches);
    s.SetBool("Preferences.OneBasedChannels", oneBasedChannels);
    s.SetBool("PassThrough.On", midiThruOn);
    s.SetBool("Play.AllMidiOutput", playOnAllMidiOutputs);
    s.SetInt("Metronome.Mode", metronomeMode);
    s.SetValue("PassThrough.Device", midiThruDevice);
    s.SetValue("Play.Device", playDevice);
    s.SetValue("Record.Device", recordDevice);
    s.SetValue("Metronome.Device", metronomeDevice);
    s.SetValue("NotePlayer.Device", notePlayerDevice);
    s.SetBool("Play.AutoRewind", autoRewind);
    s.SetBool("Play.AutoRepeat", autoRepeat);
    s.SetInt("Play.VerboseLevel", playerVerbosity);
    s.SetString("Directories.LoadData", loadDataFolder.string());
    s.SetString("Directories.SaveData", loadDataFolder.string());
    s.SetBool("Warnings.Transpose", warnBeforeTransposing);
}
