/*
 * Lists the system's MIDI devices, picks a default among them and records a choice in the
 * configuration and the settings. Device numbers are positions in the system's list and can shift
 * when a device is added or removed, so a choice also gets a key made of the device's name and its
 * rank among devices of that name. Storing a choice computes the key from a fresh list;
 * ResolveMidiDeviceNumbers later turns keys back into current numbers. The choice and key
 * functions work on lists passed in, and thin wrappers query the system for them.
 */
#include "core/mididevices.h"

#include <algorithm>
#include <string>

#include "core/appsettings.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/resourceids.h"
#include "core/settingkeys.h"
#include "core/userdialogs.h"
#include "platform/kit/windefs.h"
#include "platform/midi/midi.h"

namespace {

constexpr int kMixedMapperQuestionId = zt::ids::kMixedMapperString;

// A device whose capabilities cannot be read is still listed, under a name of its own.
std::string OutName(UINT_PTR id, WORD* technology = nullptr) {
    MIDIOUTCAPSA caps;
    // The mapper's id prints as -1 in the fallback name because of the cast to int. The technology
    // is left untouched on failure, so the caller must set it beforehand.
    if (midiOutGetDevCapsA(id, &caps, sizeof caps) != MMSYSERR_NOERROR)
        return "MIDI output " + std::to_string(static_cast<int>(id));
    if (technology) *technology = caps.wTechnology;
    return caps.szPname;
}

std::string InName(UINT id) {
    MIDIINCAPSA caps;
    if (midiInGetDevCapsA(id, &caps, sizeof caps) != MMSYSERR_NOERROR) return "MIDI input " + std::to_string(id);
    return caps.szPname;
}

// Builds two parallel lists in which the index is the device number. A device that cannot be read
// keeps technology 0, which matches no ranked kind, yet it can still be taken as device 0.
OptionalMidiDevice ChooseOutput(std::initializer_list<std::uint16_t> ranking) {
    const UINT count = midiOutGetNumDevs();
    std::vector<std::uint16_t> technologies;
    std::vector<std::string> names;
    for (UINT i = 0; i < count; ++i) {
        WORD technology = 0;
        names.push_back(OutName(i, &technology));
        technologies.push_back(technology);
    }
    std::optional<std::string> soundingMapper;
    // The mapper is offered only when the built-in synthesizer is there to sound behind it.
    if (zt::midi::BuiltInSynthAvailable()) soundingMapper = OutName(MIDI_MAPPER);
    return ChooseMidiOutDevice(technologies, names, ranking, soundingMapper);
}

std::string KeyOfId(const std::vector<MidiDevice>& devices, std::int32_t id) {
    const auto it = std::find_if(devices.begin(), devices.end(), [&](const MidiDevice& d) { return d.GetId() == id; });
    // The key needs the position in the list, not the id: the mapper has id -1 but stands last. An
    // id that is not listed gives an empty key.
    return it == devices.end() ? std::string{} : MidiDeviceKey(devices, static_cast<std::size_t>(it - devices.begin()));
}

void Tell(const std::string& text) {
    zt::UserDialogs().ShowMessageText(text, MB_OK);
}

}  // namespace

std::optional<std::size_t> PreferredMidiOutDevice(const std::vector<std::uint16_t>& technologies,
                                                  std::initializer_list<std::uint16_t> ranking) {
    // The ranking decides before the device order: with technologies {MOD_MIDIPORT, MOD_SYNTH} and
    // MOD_SYNTH ranked first, the result is index 1.
    for (std::uint16_t wanted : ranking) {
        const auto it = std::find(technologies.begin(), technologies.end(), wanted);
        if (it != technologies.end()) return static_cast<std::size_t>(it - technologies.begin());
    }
    return std::nullopt;
}

// A ranked device first; then the built-in synthesizer, which always sounds, before device 0,
// which on this system may be a loop-back port that sounds nowhere.
OptionalMidiDevice ChooseMidiOutDevice(const std::vector<std::uint16_t>& technologies,
                                       const std::vector<std::string>& names,
                                       std::initializer_list<std::uint16_t> ranking,
                                       const std::optional<std::string>& soundingMapper) {
    // The index found serves as the device number and also reads names, so names must be at least
    // as long as technologies.
    if (const auto chosen = PreferredMidiOutDevice(technologies, ranking))
        return OptionalMidiDevice(MidiDevice(static_cast<std::int32_t>(*chosen), names[*chosen]));
    if (soundingMapper) return OptionalMidiDevice(MidiDevice(-1, *soundingMapper));
    if (!names.empty()) return OptionalMidiDevice(MidiDevice(0, names[0]));
    return {};
}

std::vector<MidiDevice> GetMidiOutDevices() {
    std::vector<MidiDevice> devices;
    for (UINT i = 0; i < midiOutGetNumDevs(); ++i) devices.emplace_back(static_cast<std::int32_t>(i), OutName(i));
    // The mapper goes last so that every other device's position equals its number, and a device
    // sharing its name is counted before it.
    devices.emplace_back(-1, OutName(MIDI_MAPPER));
    return devices;
}

std::vector<MidiDevice> GetMidiInDevices() {
    std::vector<MidiDevice> devices;
    for (UINT i = 0; i < midiInGetNumDevs(); ++i) devices.emplace_back(static_cast<std::int32_t>(i), InName(i));
    return devices;
}

std::string MidiDeviceKey(const std::vector<MidiDevice>& devices, std::size_t index) {
    if (index >= devices.size()) return {};
    const std::string name = devices[index].GetName();
    // Counts the earlier devices of the same name, so for "Synth", "Port", "Synth" the index 2
    // gives "Synth#2" and index 0 gives "Synth#1".
    const auto sameName = std::count_if(devices.begin(), devices.begin() + static_cast<std::ptrdiff_t>(index),
                                        [&](const MidiDevice& device) { return device.GetName() == name; });
    return name + "#" + std::to_string(sameName + 1);
}

std::optional<std::size_t> FindMidiDeviceByKey(const std::vector<MidiDevice>& devices, const std::string& key) {
    // An empty key means no device was recorded, so the caller keeps what it has.
    if (key.empty()) return std::nullopt;
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (MidiDeviceKey(devices, i) == key) return i;
    return std::nullopt;
}

std::string MidiDeviceKeyName(const std::string& key) {
    // Searches from the end because the name itself may hold a '#': "Port #A#1" gives "Port #A".
    const auto mark = key.rfind('#');
    return mark == std::string::npos ? key : key.substr(0, mark);
}

void ResolveMidiDeviceNumbers(AppSettings& settings, const std::vector<MidiDevice>& outputs,
                              const std::vector<MidiDevice>& inputs) {
    const auto resolve = [](std::uint32_t& number, const std::string& key, const std::vector<MidiDevice>& devices) {
        // A key that is empty or matches no present device leaves the stored number as it was. If
        // "Synth#1" was number 0 and a new port now comes before it, the number becomes 1; the
        // mapper's -1 becomes the largest unsigned value.
        if (const auto found = FindMidiDeviceByKey(devices, key))
            number = static_cast<std::uint32_t>(devices[*found].GetId());
    };
    resolve(settings.playDevice, settings.playDeviceKey, outputs);
    resolve(settings.midiThruDevice, settings.midiThruDeviceKey, outputs);
    resolve(settings.metronomeDevice, settings.metronomeDeviceKey, outputs);
    resolve(settings.notePlayerDevice, settings.notePlayerDeviceKey, outputs);
    resolve(settings.recordDevice, settings.recordDeviceKey, inputs);
}

OptionalMidiDevice ChooseDefaultMidiOutDevice() {
    return ChooseOutput({MOD_FMSYNTH, MOD_SYNTH, MOD_SQSYNTH, MOD_MIDIPORT});
}

OptionalMidiDevice ChooseDefaultMidiInDevice() {
    if (midiInGetNumDevs() == 0) return {};
    return OptionalMidiDevice(MidiDevice(0, InName(0)));
}

// Device numbers are stored signed, so that the mapper reads back as -1.
void StoreMidiOutDevice(zt::IConfig& config, AppSettings& settings, std::int32_t id) {
    // All four output roles take the same device, in the configuration and in the settings alike,
    // so they must be changed together.
    config.SetInt(zt::setting::kPlayDevice.name, id);
    config.SetInt(zt::setting::kMetronomeDevice.name, id);
    config.SetInt(zt::setting::kPassThroughDevice.name, id);
    config.SetInt(zt::setting::kNotePlayerDevice.name, id);
    const auto device = static_cast<std::uint32_t>(id);
    settings.playDevice = device;
    settings.metronomeDevice = device;
    settings.midiThruDevice = device;
    settings.notePlayerDevice = device;
    // If the device has gone from the list by now, the key is empty and later resolving falls back
    // on the number.
    const std::string key = KeyOfId(GetMidiOutDevices(), id);
    for (std::string* field : {&settings.playDeviceKey, &settings.metronomeDeviceKey, &settings.midiThruDeviceKey,
                               &settings.notePlayerDeviceKey})
        *field = key;
}

void StoreMidiInDevice(zt::IConfig& config, AppSettings& settings, std::int32_t id) {
    config.SetInt(zt::setting::kRecordDevice.name, id);
    settings.recordDevice = static_cast<std::uint32_t>(id);
    settings.recordDeviceKey = KeyOfId(GetMidiInDevices(), id);
}

void SelectFirstRunMidiOutDevice(zt::IConfig& config, AppSettings& settings) {
    // Unlike the default choice, this ranking also accepts a listed device that reports itself as
    // a mapper, after all other kinds. Nothing is chosen only when there is neither an output
    // device nor a built-in synthesizer, and then the configuration and settings stay unchanged.
    const OptionalMidiDevice chosen = ChooseOutput({MOD_FMSYNTH, MOD_SYNTH, MOD_SQSYNTH, MOD_MIDIPORT, MOD_MAPPER});
    if (!chosen.HasValue()) {
        Tell(kNoMidiOutputsText);
        return;
    }
    const MidiDevice& device = chosen.GetDevice();
    StoreMidiOutDevice(config, settings, device.GetId());
    Tell("MIDI out device set to " + device.GetName() + " (device no. " + std::to_string(device.GetId()) + ").");
}

void SelectFirstRunMidiInDevice(zt::IConfig& config, AppSettings& settings) {
    if (midiInGetNumDevs() == 0) {
        Tell(kNoMidiInputsText);
        return;
    }
    StoreMidiInDevice(config, settings, 0);
    Tell("MIDI in device set to " + InName(0) + ".");
}

bool ConfirmMixedMapperDevices(zt::IContext&) {
    return zt::UserDialogs().AskYesNo(kMixedMapperQuestionId);
}
