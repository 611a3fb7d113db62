// The values the MIDI Devices and Metronome settings show and keep: read from the settings
// into the form their dialogs exchange, and written back when the user confirms.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mididevice.h"
#include "dlg/metronomedlg.h"
#include "dlg/mididevicedlg.h"
#include "platform/kit/comboboxdata.h"

struct AppSettings;

namespace zt {

class IConfig;

// Channels and patches are stored from 0 and shown from 1 when the preferences say so. The
// device list is not read or written here.
using MetronomeValues = dlg::MetronomeArgs;

[[nodiscard]] MetronomeValues ReadMetronomeValues(IConfig& config, const AppSettings& settings);
// Leaves the metronome mode's other bits as they were.
void WriteMetronomeValues(IConfig& config, AppSettings& settings, const MetronomeValues& values);

using MidiDeviceChoice = dlg::MidiDeviceArgs;

[[nodiscard]] MidiDeviceChoice ReadMidiDeviceChoice(const AppSettings& settings, const std::vector<MidiDevice>& outputs,
                                                    const std::vector<MidiDevice>& inputs);
// Each role takes the id of the first device whose name is the chosen text; a role whose
// text names no device gets the MIDI mapper (-1).
// Fills a list with the devices' names, the one whose id is chosen selected.
void AddDeviceNames(owl::TComboBoxData& list, const std::vector<MidiDevice>& devices, std::uint32_t chosen);
// The id of the first device whose name is the list's chosen text; the mapper (-1) when none.
[[nodiscard]] std::uint32_t ChosenDeviceId(const owl::TComboBoxData& list, const std::vector<MidiDevice>& devices);
void ApplyMidiDeviceChoice(AppSettings& settings, const MidiDeviceChoice& choice,
                           const std::vector<MidiDevice>& outputs, const std::vector<MidiDevice>& inputs);

}  // namespace zt
