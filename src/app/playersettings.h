// The values the MIDI Devices and Metronome settings show and keep: read from the settings
// into the form their dialogs exchange, and written back when the user confirms.
#pragma once

#include <cstdint>
#include <string>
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
// Fills a list with the devices, each entry carrying its device id, and selects the one the
// key names; without a key (settings of earlier versions), the one whose id is chosen. A device
// chosen by key that is not present gets an entry of its own, "... (not present)", last.
void AddDeviceNames(owl::TComboBoxData& list, const std::vector<MidiDevice>& devices, std::uint32_t chosen,
                    const std::string& chosenKey);
// The device the list's selection names, as an id and a key; the setting as it was when the
// selection is the entry of a device not present, or nothing.
void ApplyDeviceChoice(const owl::TComboBoxData& list, const std::vector<MidiDevice>& devices, std::uint32_t& chosen,
                       std::string& chosenKey);
void ApplyMidiDeviceChoice(AppSettings& settings, const MidiDeviceChoice& choice,
                           const std::vector<MidiDevice>& outputs, const std::vector<MidiDevice>& inputs);

}  // namespace zt
