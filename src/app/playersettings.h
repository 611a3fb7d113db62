// The values the MIDI Devices and Metronome settings show and keep: read from the settings
// into the form their dialogs exchange, and written back when the user confirms.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mididevice.h"
#include "platform/kit/comboboxdata.h"

struct AppSettings;

namespace zt {

class IConfig;

// Channels and patches are stored from 0 and shown from 1 when the preferences say so.
struct MetronomeValues {
    bool onRecord = false;
    bool onPlay = false;
    int downPitch = 50;
    int downVelocity = 120;
    int downDuration = 300;
    int downChannel = 0;
    int downPatch = 0;
    int upPitch = 60;
    int upVelocity = 100;
    int upDuration = 200;
    int upChannel = 0;
    int upPatch = 0;
    int countIn = 0;
};

[[nodiscard]] MetronomeValues ReadMetronomeValues(IConfig& config, const AppSettings& settings);
// Leaves the metronome mode's other bits as they were.
void WriteMetronomeValues(IConfig& config, AppSettings& settings, const MetronomeValues& values);

struct MidiDeviceChoice {
    bool sendAllToPlayer = false;
    bool echoWhileRecording = false;
    bool metronomeOnRecord = false;
    bool metronomeOnPlay = false;
    owl::TComboBoxData player;
    owl::TComboBoxData passThrough;
    owl::TComboBoxData metronome;
    owl::TComboBoxData notePlayer;
    owl::TComboBoxData recorder;
};

[[nodiscard]] MidiDeviceChoice ReadMidiDeviceChoice(const AppSettings& settings, const std::vector<MidiDevice>& outputs,
                                                    const std::vector<MidiDevice>& inputs);
// Each role takes the id of the first device whose name is the chosen text; a role whose
// text names no device gets the MIDI mapper (-1).
void ApplyMidiDeviceChoice(AppSettings& settings, const MidiDeviceChoice& choice,
                           const std::vector<MidiDevice>& outputs, const std::vector<MidiDevice>& inputs);

}  // namespace zt
