#pragma once
// The machine's MIDI devices and the program's choice among them: listing, the preferred
// output device, the first-run choice and the question about mixing the mapper with
// devices addressed directly. The choices prefer a device that makes sound: a synthesizer or
// MIDI port, else the built-in synthesizer behind the MIDI mapper, and only then device 0
// (which may be a silent loop-back port).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mididevice.h"

struct AppSettings;

namespace zt {
class IConfig;
class IContext;
}  // namespace zt

// The index of the first device whose technology (MOD_...) comes first in the ranking;
// none when no device has a ranked technology. The technologies are in device order.
[[nodiscard]] std::optional<std::size_t> PreferredMidiOutDevice(const std::vector<std::uint16_t>& technologies,
                                                                std::initializer_list<std::uint16_t> ranking);

// The choice among the output devices, given in device order by technology and name: a ranked
// device, else the mapper when the built-in synthesizer can sound (its name given), else
// device 0; empty when there is none of these.
[[nodiscard]] OptionalMidiDevice ChooseMidiOutDevice(const std::vector<std::uint16_t>& technologies,
                                                     const std::vector<std::string>& names,
                                                     std::initializer_list<std::uint16_t> ranking,
                                                     const std::optional<std::string>& soundingMapper);

// Output devices in device order, then the MIDI mapper (always listed, id -1).
[[nodiscard]] std::vector<MidiDevice> GetMidiOutDevices();
[[nodiscard]] std::vector<MidiDevice> GetMidiInDevices();

// The id of the MIDI mapper (the built-in synthesizer) as the device settings keep it.
inline constexpr std::uint32_t kMidiMapperId = static_cast<std::uint32_t>(-1);

// What keeps a device itself from one start to the next, where the numbers may shift and two
// ports may share a name: its name and which of the devices of that name it is ("Port#2" is
// the second device named "Port"). Empty for an index outside the list.
[[nodiscard]] std::string MidiDeviceKey(const std::vector<MidiDevice>& devices, std::size_t index);
// The index of the device a key names; none when no such device is present.
[[nodiscard]] std::optional<std::size_t> FindMidiDeviceByKey(const std::vector<MidiDevice>& devices,
                                                             const std::string& key);
// The device name within a key, to show for a device that is not present.
[[nodiscard]] std::string MidiDeviceKeyName(const std::string& key);

// Every device setting whose key names a device present now takes that device's number.
void ResolveMidiDeviceNumbers(AppSettings& settings, const std::vector<MidiDevice>& outputs,
                              const std::vector<MidiDevice>& inputs);

// The first FM synthesizer, else the first synthesizer, square-wave synthesizer, MIDI port
// (in that order), else the built-in synthesizer (the mapper, -1), else device 0; empty when
// there is no output device and no built-in synthesizer.
[[nodiscard]] OptionalMidiDevice ChooseDefaultMidiOutDevice();
// Input device 0; empty when there is no input device.
[[nodiscard]] OptionalMidiDevice ChooseDefaultMidiInDevice();

// Stores an output device as play, metronome, pass-through and note-player device, in the
// configuration and the settings record.
void StoreMidiOutDevice(zt::IConfig& config, AppSettings& settings, std::int32_t id);
// Stores an input device as record device.
void StoreMidiInDevice(zt::IConfig& config, AppSettings& settings, std::int32_t id);

// The first run of a version: chooses and stores the output device (the mapper technology
// ranks before the built-in synthesizer and device 0 here) and tells the user which.
void SelectFirstRunMidiOutDevice(zt::IConfig& config, AppSettings& settings);
void SelectFirstRunMidiInDevice(zt::IConfig& config, AppSettings& settings);

// Asks whether to go on although some outputs use the mapper and some a device directly;
// true for Yes.
[[nodiscard]] bool ConfirmMixedMapperDevices(zt::IContext& context);

// The notices the choices show.
inline constexpr const char* kNoMidiOutputsText =
    "No MIDI output devices were found. You may need to reconfigure your system";
inline constexpr const char* kNoMidiInputsText =
    "No MIDI input devices were found. You may need to reconfigure your system";
