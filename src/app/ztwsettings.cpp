// The dialogs that edit settings only: each reads its settings, runs its dialog, and writes
// the settings back only on OK. No song data changes and no undo operation opens.
#include <cstdint>
#include <vector>

#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/midifilter.h"
#include "core/mididevices.h"
#include "core/resmessagebox.h"
#include "core/resourceids.h"
#include "dlg/metronomedlg.h"
#include "dlg/midifilepreferencesdlg.h"
#include "dlg/mididevicedlg.h"
#include "io/midifile.h"
#include "platform/kit/waitcursor.h"

namespace {

constexpr const char* kFixStavesKey = "MidiFile.FixStaves";
// "Metronome.Mode": bit 0 sounds while recording, bit 1 while playing; other bits are kept.
constexpr int kMetronomeOnRecord = 1;
constexpr int kMetronomeOnPlay = 2;

bool SameDevice(const MidiDevice& device, std::uint32_t stored) {
    return static_cast<std::uint32_t>(device.GetId()) == stored;
}

// The id of the first device whose name is the list's selected text; -1 (the mapper) when
// none is.
std::uint32_t ChosenDevice(const std::vector<MidiDevice>& devices, const owl::TComboBoxData& list) {
    for (const MidiDevice& device : devices)
        if (device.GetName() == list.GetSelString())
            return static_cast<std::uint32_t>(device.GetId());
    return static_cast<std::uint32_t>(-1);
}

int WithMetronomeBits(int mode, bool onRecord, bool onPlay) {
    mode &= ~(kMetronomeOnRecord | kMetronomeOnPlay);
    return mode | (onRecord ? kMetronomeOnRecord : 0) | (onPlay ? kMetronomeOnPlay : 0);
}

// The click settings, in the order they are written back.
struct ClickKey {
    const char* key;
    int def;
    int zt::dlg::MetronomeArgs::*field;
    bool channel;  // shown counting from 1 when channels do
    bool patch;    // likewise for patches
};
constexpr ClickKey kClickKeys[] = {
    {"Metronome.CountIn", 0, &zt::dlg::MetronomeArgs::countIn, false, false},
    {"Metronome.DownPitch", 50, &zt::dlg::MetronomeArgs::downPitch, false, false},
    {"Metronome.DownVelocity", 120, &zt::dlg::MetronomeArgs::downVelocity, false, false},
    {"Metronome.DownDuration", 300, &zt::dlg::MetronomeArgs::downDuration, false, false},
    {"Metronome.DownChannel", 0, &zt::dlg::MetronomeArgs::downChannel, true, false},
    {"Metronome.DownPatch", 0, &zt::dlg::MetronomeArgs::downPatch, false, true},
    {"Metronome.UpPitch", 60, &zt::dlg::MetronomeArgs::upPitch, false, false},
    {"Metronome.UpVelocity", 100, &zt::dlg::MetronomeArgs::upVelocity, false, false},
    {"Metronome.UpDuration", 200, &zt::dlg::MetronomeArgs::upDuration, false, false},
    {"Metronome.UpChannel", 0, &zt::dlg::MetronomeArgs::upChannel, true, false},
    {"Metronome.UpPatch", 0, &zt::dlg::MetronomeArgs::upPatch, false, true},
};

int ShownOffset(const ClickKey& key, const AppSettings& settings) {
    return (key.channel && settings.oneBasedChannels) || (key.patch && settings.oneBasedPatches) ? 1 : 0;
}

}  // namespace

void CZTBaseWnd::RegisterSettingsCommands(const std::function<void(int, std::function<void()>)>& command) {
    command(zt::cmd::kMidiImport, [this] { CmMidiImport(); });
    command(zt::cmd::kMidiDevices, [this] { CmMidiDevices(); });
    command(zt::cmd::kMetronome, [this] { CmMetronome(); });
}

void CZTBaseWnd::CmMidiImport() {
    auto config = m_context->GetConfig();
    const auto filter = m_context->midiFilters.find(MidiFilterKind::Default);
    const int flags = config->GetInt(kFixStavesKey, zt::io::MidiFile::DefaultStaveFlags);
    zt::dlg::MidiFilePreferencesArgs args;
    args.createMultipleStaves = (flags & zt::io::MidiFile::MultipleStavesFlag) != 0;
    args.patchesFromText = filter != m_context->midiFilters.end() && filter->second.GetPatchesFromText();
    // By name wins over by pitch when both are set.
    args.staveSelection = (flags & zt::io::MidiFile::BassByNameFlag) ? 0 : (flags & zt::io::MidiFile::BassByNotesFlag) ? 1 : 2;
    zt::dlg::MidiFilePreferencesDlg dialog(this, args);
    if (dialog.Execute() != IDOK)
        return;
    if (filter != m_context->midiFilters.end())
        filter->second.SetPatchesFromText(args.patchesFromText);
    int stored = args.createMultipleStaves ? zt::io::MidiFile::MultipleStavesFlag : 0;
    if (args.staveSelection == 0)
        stored |= zt::io::MidiFile::BassByNameFlag;
    else if (args.staveSelection == 1)
        stored |= zt::io::MidiFile::BassByNotesFlag;
    config->SetInt(kFixStavesKey, stored);
}

void CZTBaseWnd::CmMidiDevices() {
    owl::TWaitCursor wait;
    const std::vector<MidiDevice> outputs = GetMidiOutDevices();
    const std::vector<MidiDevice> inputs = GetMidiInDevices();
    if (outputs.empty() && inputs.empty()) {
        ResMessageBox(this, zt::ids::kNoMidiDevicesString, MB_OK);
        return;
    }
    AppSettings& settings = *m_context->GetAppSettings();
    zt::dlg::MidiDeviceArgs args;
    for (const MidiDevice& device : outputs) {
        args.player.AddString(device.GetName(), SameDevice(device, settings.playDevice));
        args.passThrough.AddString(device.GetName(), SameDevice(device, settings.midiThruDevice));
        args.metronome.AddString(device.GetName(), SameDevice(device, settings.metronomeDevice));
        args.notePlayer.AddString(device.GetName(), SameDevice(device, settings.notePlayerDevice));
    }
    for (const MidiDevice& device : inputs)
        args.recorder.AddString(device.GetName(), SameDevice(device, settings.recordDevice));
    args.sendAllOutputToPlayer = settings.playOnAllMidiOutputs;
    args.echoWhileRecording = settings.midiThruOn;
    args.metronomeOnRecord = (settings.metronomeMode & kMetronomeOnRecord) != 0;
    args.metronomeOnPlay = (settings.metronomeMode & kMetronomeOnPlay) != 0;
    zt::dlg::MidiDeviceDlg dialog(this, args, m_context.get());
    if (dialog.Execute() != IDOK)
        return;
    settings.playOnAllMidiOutputs = args.sendAllOutputToPlayer;
    settings.midiThruOn = args.echoWhileRecording;
    settings.playDevice = ChosenDevice(outputs, args.player);
    settings.midiThruDevice = ChosenDevice(outputs, args.passThrough);
    settings.metronomeDevice = ChosenDevice(outputs, args.metronome);
    settings.notePlayerDevice = ChosenDevice(outputs, args.notePlayer);
    settings.recordDevice = ChosenDevice(inputs, args.recorder);
    settings.metronomeMode = WithMetronomeBits(settings.metronomeMode, args.metronomeOnRecord, args.metronomeOnPlay);
}

void CZTBaseWnd::CmMetronome() {
    auto config = m_context->GetConfig();
    AppSettings& settings = *m_context->GetAppSettings();
    zt::dlg::MetronomeArgs args;
    for (const ClickKey& key : kClickKeys)
        args.*key.field = config->GetInt(key.key, key.def) + ShownOffset(key, settings);
    args.onRecord = (settings.metronomeMode & kMetronomeOnRecord) != 0;
    args.onPlay = (settings.metronomeMode & kMetronomeOnPlay) != 0;
    const std::vector<MidiDevice> outputs = GetMidiOutDevices();
    if (outputs.empty()) {
        ResMessageBox(this, zt::ids::kNoMidiOutputString, MB_OK);
        return;
    }
    for (const MidiDevice& device : outputs)
        args.devices.AddString(device.GetName(), SameDevice(device, settings.metronomeDevice));
    zt::dlg::MetronomeDlg dialog(this, args, m_context.get(), outputs);
    if (dialog.Execute() != IDOK)
        return;
    settings.metronomeDevice = ChosenDevice(outputs, args.devices);
    for (const ClickKey& key : kClickKeys)
        config->SetInt(key.key, args.*key.field - ShownOffset(key, settings));
    settings.metronomeMode = WithMetronomeBits(settings.metronomeMode, args.onRecord, args.onPlay);
}
