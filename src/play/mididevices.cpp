/*
 * Lists the system's MIDI devices and turns a preference for certain device technologies into a
 * stored device number. ChooseOutput gathers names and technologies by device number and lets
 * PreferredMidiOutDevice pick an index, which is then the device number itself. The setters and
 * the first-run functions pass that number to the Store helpers, which write the configuration and
 * the settings record together, and then report the outcome through Tell. Inputs follow the same
 * path without a ranking.
 */
#include "play/mididevices.h"

#include <string>

#include "core/appsettings.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/userdialogs.h"
#include "platform/kit/windefs.h"
#include "platform/midi/midi.h"

namespace {

constexpr const char* kNoOutputs = "No MIDI output devices were found. You may need to reconfigure your system";
constexpr const char* kNoInputs = "No MIDI input devices were found. You may need to reconfigure your system";
constexpr int kMixedMapperQuestionId = 435;

// A device whose capabilities cannot be read is still listed, under a name of its own.
std::string OutName(UINT_PTR id, WORD* technology = nullptr) {
    MIDIOUTCAPSA caps;
    // The technology is left untouched on failure. The cast to int makes the mapper read "MIDI
    // output -1" instead of a huge unsigned number.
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

OptionalMidiDevice ChooseOutput(std::initializer_list<std::uint16_t> ranking) {
    const UINT count = midiOutGetNumDevs();
    if (count == 0) return {};
    std::vector<std::uint16_t> technologies;
    std::vector<std::string> names;
    for (UINT i = 0; i < count; ++i) {
        // Stays 0 for a device whose capabilities cannot be read; no ranked technology has that
        // value, so such a device is chosen only as the fallback.
        WORD technology = 0;
        names.push_back(OutName(i, &technology));
        technologies.push_back(technology);
    }
    // The early return for no devices keeps this index valid, even when nothing is ranked and the
    // answer is 0.
    const std::size_t chosen = PreferredMidiOutDevice(technologies, ranking);
    return OptionalMidiDevice(MidiDevice(static_cast<std::int32_t>(chosen), names[chosen]));
}

// Device numbers are stored signed, so that the mapper reads back as -1.
void StoreOutputDevice(zt::IConfig& config, AppSettings& settings, std::int32_t id) {
    config.SetInt("Play.Device", id);
    config.SetInt("Metronome.Device", id);
    config.SetInt("PassThrough.Device", id);
    config.SetInt("NotePlayer.Device", id);
    // The mapper's -1 turns into 0xFFFFFFFF here, the unsigned form in which the settings record
    // holds it.
    const auto device = static_cast<std::uint32_t>(id);
    settings.playDevice = device;
    settings.metronomeDevice = device;
    settings.midiThruDevice = device;
    settings.notePlayerDevice = device;
}

void StoreInputDevice(zt::IConfig& config, AppSettings& settings, std::int32_t id) {
    config.SetInt("Record.Device", id);
    settings.recordDevice = static_cast<std::uint32_t>(id);
}

void Tell(const std::string& text) { zt::UserDialogs().ShowMessageText(text, MB_OK); }

}  // namespace

// The ranking is the outer loop, so a better technology wins over a lower device number, and the
// lower number decides only between equals. With the devices MOD_MIDIPORT, MOD_FMSYNTH and a
// ranking that starts with MOD_FMSYNTH, the answer is 1.
std::size_t PreferredMidiOutDevice(const std::vector<std::uint16_t>& technologies,
                                   std::initializer_list<std::uint16_t> ranking) {
    for (std::uint16_t wanted : ranking) {
        for (std::size_t i = 0; i < technologies.size(); ++i) {
            if (technologies[i] == wanted) return i;
        }
    }
    return 0;
}

std::vector<MidiDevice> GetMidiOutDevices() {
    std::vector<MidiDevice> devices;
    for (UINT i = 0; i < midiOutGetNumDevs(); ++i) devices.emplace_back(static_cast<std::int32_t>(i), OutName(i));
    // The system's device count leaves the mapper out, so it is added by hand, and the list has an
    // entry even on a machine without outputs.
    devices.emplace_back(-1, OutName(MIDI_MAPPER));
    return devices;
}

std::vector<MidiDevice> GetMidiInDevices() {
    std::vector<MidiDevice> devices;
    for (UINT i = 0; i < midiInGetNumDevs(); ++i) devices.emplace_back(static_cast<std::int32_t>(i), InName(i));
    return devices;
}

OptionalMidiDevice ChooseDefaultMidiOutDevice() {
    return ChooseOutput({MOD_FMSYNTH, MOD_SYNTH, MOD_SQSYNTH, MOD_MIDIPORT});
}

// Input capabilities carry no technology to rank by, so the first device is taken.
OptionalMidiDevice ChooseDefaultMidiInDevice() {
    if (midiInGetNumDevs() == 0) return {};
    return OptionalMidiDevice(MidiDevice(0, InName(0)));
}

void SetDefaultMidiOutDevices(zt::IContext& context) {
    const OptionalMidiDevice chosen = ChooseDefaultMidiOutDevice();
    const auto config = context.GetConfig();
    AppSettings* settings = context.GetAppSettings();
    // A context without a configuration or settings record also ends here, before anything is
    // stored.
    if (!chosen.HasValue() || !config || !settings) {
        Tell(kNoOutputs);
        return;
    }
    const MidiDevice& device = chosen.GetDevice();
    StoreOutputDevice(*config, *settings, device.GetId());
    Tell("MIDI out device set to " + device.GetName() + " (device no " + std::to_string(device.GetId()) + ").");
}

void SetDefaultMidiInDevice(zt::IContext& context) {
    const OptionalMidiDevice chosen = ChooseDefaultMidiInDevice();
    const auto config = context.GetConfig();
    AppSettings* settings = context.GetAppSettings();
    if (!chosen.HasValue() || !config || !settings) {
        Tell(kNoInputs);
        return;
    }
    const MidiDevice& device = chosen.GetDevice();
    StoreInputDevice(*config, *settings, device.GetId());
    Tell("MIDI in device set to " + device.GetName() + " (device no " + std::to_string(device.GetId()) + ").");
}

void SelectFirstRunMidiOutDevice(zt::IConfig& config, AppSettings& settings) {
    // With the devices MOD_WAVETABLE, MOD_MAPPER this picks device 1, where
    // ChooseDefaultMidiOutDevice finds nothing ranked and falls back to 0.
    const OptionalMidiDevice chosen = ChooseOutput({MOD_FMSYNTH, MOD_SYNTH, MOD_SQSYNTH, MOD_MIDIPORT, MOD_MAPPER});
    if (!chosen.HasValue()) {
        Tell(kNoOutputs);
        return;
    }
    const MidiDevice& device = chosen.GetDevice();
    StoreOutputDevice(config, settings, device.GetId());
    Tell("MIDI out device set to " + device.GetName() + " (device no. " + std::to_string(device.GetId()) + ").");
}

void SelectFirstRunMidiInDevice(zt::IConfig& config, AppSettings& settings) {
    if (midiInGetNumDevs() == 0) {
        Tell(kNoInputs);
        return;
    }
    StoreInputDevice(config, settings, 0);
    Tell("MIDI in device set to " + InName(0) + ".");
}

// Only asks; whether the chosen outputs really mix the two kinds is for the caller to find out
// first.
bool ConfirmMixedMapperDevices(zt::IContext&) {
    return zt::UserDialogs().AskYesNo(kMixedMapperQuestionId);
}
