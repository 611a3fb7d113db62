#include "core/mididevices.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/appsettings.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/resourceids.h"
#include "core/userdialogs.h"
#include "platform/kit/windefs.h"
#include "platform/midi/midi.h"

namespace {

constexpr int kMixedMapperQuestionId = zt::ids::kMixedMapperString;

// A device whose capabilities cannot be read is still listed, under a name of its own.
std::string OutName(UINT_PTR id, WORD* technology = nullptr) {
    MIDIOUTCAPSA caps;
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
    std::vector<std::uint16_t> technologies;
    std::vector<std::string> names;
    for (UINT i = 0; i < count; ++i) {
        WORD technology = 0;
        names.push_back(OutName(i, &technology));
        technologies.push_back(technology);
    }
    std::optional<std::string> soundingMapper;
    if (zt::midi::BuiltInSynthAvailable()) soundingMapper = OutName(MIDI_MAPPER);
    return ChooseMidiOutDevice(technologies, names, ranking, soundingMapper);
}

void Tell(const std::string& text) { zt::UserDialogs().ShowMessageText(text, MB_OK); }

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::optional<std::size_t> PreferredMidiOutDevice(const std::vector<std::uint16_t>& technologies,
                                                  std::initializer_list<std::uint16_t> ranking) {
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
    if (const auto chosen = PreferredMidiOutDevice(technologies, ranking))
        return OptionalMidiDevice(MidiDevice(static_cast<std::int32_t>(*chosen), names[*chosen]));
    if (soundingMapper) return OptionalMidiDevice(MidiDevice(-1, *soundingMapper));
    if (!names.empty()) return OptionalMidiDevice(MidiDevice(0, names[0]));
    return {};
}

std::vector<MidiDevice> GetMidiOutDevices() {
    std::vector<MidiDevice> devices;
    for (UINT i = 0; i < midiOutGetNumDevs(); ++i) devices.emplace_back(static_cast<std::int32_t>(i), OutName(i));
    devices.emplace_back(-1, OutName(MIDI_MAPPER));
    return devices;
}

std::vector<MidiDevice> GetMidiInDevices() {
    std::vector<MidiDevice> devices;
    for (UINT i = 0; i < midiInGetNumDevs(); ++i) devices.emplace_back(static_cast<std::int32_t>(i), InName(i));
    return devices;
}

bool IsMidiMapperName(std::string_view text) { return Lower(text) == Lower(zt::midi::kMapperName); }

OptionalMidiDevice ChooseDefaultMidiOutDevice() {
    return ChooseOutput({MOD_FMSYNTH, MOD_SYNTH, MOD_SQSYNTH, MOD_MIDIPORT});
}

OptionalMidiDevice ChooseDefaultMidiInDevice() {
    if (midiInGetNumDevs() == 0) return {};
    return OptionalMidiDevice(MidiDevice(0, InName(0)));
}

// Device numbers are stored signed, so that the mapper reads back as -1.
void StoreMidiOutDevice(zt::IConfig& config, AppSettings& settings, std::int32_t id) {
    config.SetInt("Play.Device", id);
    config.SetInt("Metronome.Device", id);
    config.SetInt("PassThrough.Device", id);
    config.SetInt("NotePlayer.Device", id);
    const auto device = static_cast<std::uint32_t>(id);
    settings.playDevice = device;
    settings.metronomeDevice = device;
    settings.midiThruDevice = device;
    settings.notePlayerDevice = device;
}

void StoreMidiInDevice(zt::IConfig& config, AppSettings& settings, std::int32_t id) {
    config.SetInt("Record.Device", id);
    settings.recordDevice = static_cast<std::uint32_t>(id);
}

void SelectFirstRunMidiOutDevice(zt::IConfig& config, AppSettings& settings) {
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
