#pragma once
// The machine's MIDI devices and the program's choice among them: listing, the preferred
// output device, the first-run choice and the question about mixing the mapper with
// devices addressed directly.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "play/mididevice.h"

struct AppSettings;

namespace zt {
class IConfig;
class IContext;
}  // namespace zt

// The index of the first device whose technology (MOD_...) comes first in the ranking;
// 0 when none is ranked. The technologies are in device order and not empty.
std::size_t PreferredMidiOutDevice(const std::vector<std::uint16_t>& technologies,
                                   std::initializer_list<std::uint16_t> ranking);

// Output devices in device order, then the MIDI mapper (always listed, id -1).
std::vector<MidiDevice> GetMidiOutDevices();
std::vector<MidiDevice> GetMidiInDevices();

// The first FM synthesizer, else the first synthesizer, square-wave synthesizer, MIDI port
// (in that order), else device 0; empty when there is no output device.
OptionalMidiDevice ChooseDefaultMidiOutDevice();
// Input device 0; empty when there is no input device.
OptionalMidiDevice ChooseDefaultMidiInDevice();

// Stores the preferred output device as play, metronome, pass-through and note-player device
// (configuration and settings record) and reports it; with no device only reports that.
void SetDefaultMidiOutDevices(zt::IContext& context);
// Stores input device 0 as record device and reports it.
void SetDefaultMidiInDevice(zt::IContext& context);

// The first run of a version: chooses and stores the output device (the mapper technology
// ranks before device 0 here) and tells the user which.
void SelectFirstRunMidiOutDevice(zt::IConfig& config, AppSettings& settings);
void SelectFirstRunMidiInDevice(zt::IConfig& config, AppSettings& settings);

// Asks whether to go on although some outputs use the mapper and some a device directly;
// true for Yes.
bool ConfirmMixedMapperDevices(zt::IContext& context);
