// The dialogs that edit settings only: each reads its settings, runs its dialog, and writes
// the settings back only on OK. No song data changes and no undo operation opens.
#include <vector>

#include "app/playersettings.h"
#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/mididevices.h"
#include "core/midifilter.h"
#include "core/resmessagebox.h"
#include "core/resourceids.h"
#include "dlg/metronomedlg.h"
#include "dlg/mididevicedlg.h"
#include "dlg/midifilepreferencesdlg.h"
#include "io/midifile.h"
#include "platform/kit/waitcursor.h"

namespace {}  // namespace

void CZTBaseWnd::RegisterSettingsCommands(const std::function<void(int, std::function<void()>)>& command) {
    command(zt::cmd::kMidiImport, [this] { CmMidiImport(); });
    command(zt::cmd::kMidiDevices, [this] { CmMidiDevices(); });
    command(zt::cmd::kMetronome, [this] { CmMetronome(); });
}

// The dialog's values live in two places: the stave flags are bits of one config integer, while
// patches-from-text belongs to the default MIDI filter.
void CZTBaseWnd::CmMidiImport() {
    auto config = m_context->GetConfig();
    const auto filter = m_context->GetMidiFilters().find(MidiFilterKind::Default);
    const int flags = zt::setting::Get(*config, zt::setting::kMidiFileFixStaves);
    zt::dlg::MidiFilePreferencesArgs args;
    args.createMultipleStaves = (flags & zt::io::MidiFile::kMultipleStavesFlag) != 0;
    args.patchesFromText = filter != m_context->GetMidiFilters().end() && filter->second.GetPatchesFromText();
    // By name wins over by pitch when both are set.
    args.staveSelection = (flags & zt::io::MidiFile::kBassByNameFlag)    ? 0
                          : (flags & zt::io::MidiFile::kBassByNotesFlag) ? 1
                                                                         : 2;
    zt::dlg::MidiFilePreferencesDlg dialog(this, args);
    if (dialog.Execute() != IDOK) return;
    // Without a default filter the option was shown as off, and there is nowhere to store it, so
    // the choice is dropped.
    if (filter != m_context->GetMidiFilters().end()) filter->second.SetPatchesFromText(args.patchesFromText);
    // Built up from zero rather than from the old flags, so at most one bass flag is stored.
    // Multiple staves with selection 1 gives kMultipleStavesFlag | kBassByNotesFlag; selection 2
    // adds no bass flag.
    int stored = args.createMultipleStaves ? zt::io::MidiFile::kMultipleStavesFlag : 0;
    if (args.staveSelection == 0)
        stored |= zt::io::MidiFile::kBassByNameFlag;
    else if (args.staveSelection == 1)
        stored |= zt::io::MidiFile::kBassByNotesFlag;
    config->SetInt(zt::setting::kMidiFileFixStaves.name, stored);
}

void CZTBaseWnd::CmMidiDevices() {
    owl::TWaitCursor wait;
    // The same two lists fill the dialog and interpret its result, so a choice is matched against
    // the devices that were offered, even if one is plugged in or removed meanwhile.
    const std::vector<MidiDevice> outputs = GetMidiOutDevices();
    const std::vector<MidiDevice> inputs = GetMidiInDevices();
    // One kind of device is enough to open the dialog; it is refused only when there are neither
    // outputs nor inputs.
    if (outputs.empty() && inputs.empty()) {
        ResMessageBox(this, zt::ids::kNoMidiDevicesString, MB_OK);
        return;
    }
    AppSettings& settings = *m_context->GetAppSettings();
    zt::dlg::MidiDeviceArgs args = zt::ReadMidiDeviceChoice(settings, outputs, inputs);
    zt::dlg::MidiDeviceDlg dialog(this, args, m_context.get());
    if (dialog.Execute() != IDOK) return;
    zt::ApplyMidiDeviceChoice(settings, args, outputs, inputs);
}

// Needs at least one MIDI output, unlike the device dialog, which also opens with inputs alone.
void CZTBaseWnd::CmMetronome() {
    AppSettings& settings = *m_context->GetAppSettings();
    zt::dlg::MetronomeArgs args = zt::ReadMetronomeValues(*m_context->GetConfig(), settings);
    const std::vector<MidiDevice> outputs = GetMidiOutDevices();
    if (outputs.empty()) {
        ResMessageBox(this, zt::ids::kNoMidiOutputString, MB_OK);
        return;
    }
    // Works on the dialog's copy in args; the settings themselves change only after OK.
    zt::AddDeviceNames(args.devices, outputs, settings.metronomeDevice, settings.metronomeDeviceKey);
    zt::dlg::MetronomeDlg dialog(this, args, m_context.get(), outputs);
    if (dialog.Execute() != IDOK) return;
    // The device goes back through the list it was offered from; the remaining values are written
    // separately to config and settings.
    zt::ApplyDeviceChoice(args.devices, outputs, settings.metronomeDevice, settings.metronomeDeviceKey);
    zt::WriteMetronomeValues(*m_context->GetConfig(), settings, args);
}
