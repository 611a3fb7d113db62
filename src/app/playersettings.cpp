// The MIDI Devices and Metronome settings in the form their dialogs exchange.
#include "app/playersettings.h"

#include "core/appsettings.h"
#include "core/iconfig.h"

namespace zt {

namespace {

constexpr int kMetronomeOnRecord = 1;
constexpr int kMetronomeOnPlay = 2;
constexpr std::uint32_t kMidiMapper = static_cast<std::uint32_t>(-1);

struct MetronomeKey {
    const char* key;
    int MetronomeValues::*field;
    enum { Plain, Channel, Patch } kind;
};

constexpr MetronomeKey kMetronomeKeys[] = {
    {"Metronome.CountIn", &MetronomeValues::countIn, MetronomeKey::Plain},
    {"Metronome.DownPitch", &MetronomeValues::downPitch, MetronomeKey::Plain},
    {"Metronome.DownVelocity", &MetronomeValues::downVelocity, MetronomeKey::Plain},
    {"Metronome.DownDuration", &MetronomeValues::downDuration, MetronomeKey::Plain},
    {"Metronome.DownChannel", &MetronomeValues::downChannel, MetronomeKey::Channel},
    {"Metronome.DownPatch", &MetronomeValues::downPatch, MetronomeKey::Patch},
    {"Metronome.UpPitch", &MetronomeValues::upPitch, MetronomeKey::Plain},
    {"Metronome.UpVelocity", &MetronomeValues::upVelocity, MetronomeKey::Plain},
    {"Metronome.UpDuration", &MetronomeValues::upDuration, MetronomeKey::Plain},
    {"Metronome.UpChannel", &MetronomeValues::upChannel, MetronomeKey::Channel},
    {"Metronome.UpPatch", &MetronomeValues::upPatch, MetronomeKey::Patch},
};

// 1 when the value is shown counting from 1, else 0.
int ShownOffset(const AppSettings& settings, const MetronomeKey& key) {
    if (key.kind == MetronomeKey::Channel) return settings.oneBasedChannels ? 1 : 0;
    if (key.kind == MetronomeKey::Patch) return settings.oneBasedPatches ? 1 : 0;
    return 0;
}

void SetBit(int& bits, int bit, bool on) { bits = on ? (bits | bit) : (bits & ~bit); }

}  // namespace

void AddDeviceNames(owl::TComboBoxData& list, const std::vector<MidiDevice>& devices, std::uint32_t chosen) {
    for (const MidiDevice& device : devices)
        list.AddString(device.GetName(), static_cast<std::uint32_t>(device.GetId()) == chosen);
}

std::uint32_t ChosenDeviceId(const owl::TComboBoxData& list, const std::vector<MidiDevice>& devices) {
    for (const MidiDevice& device : devices)
        if (device.GetName() == list.GetSelString()) return static_cast<std::uint32_t>(device.GetId());
    return kMidiMapper;
}

MetronomeValues ReadMetronomeValues(IConfig& config, const AppSettings& settings) {
    MetronomeValues values;
    for (const MetronomeKey& key : kMetronomeKeys)
        values.*key.field = config.GetInt(key.key, values.*key.field) + ShownOffset(settings, key);
    values.onRecord = (settings.metronomeMode & kMetronomeOnRecord) != 0;
    values.onPlay = (settings.metronomeMode & kMetronomeOnPlay) != 0;
    return values;
}

void WriteMetronomeValues(IConfig& config, AppSettings& settings, const MetronomeValues& values) {
    for (const MetronomeKey& key : kMetronomeKeys) config.SetInt(key.key, values.*key.field - ShownOffset(settings, key));
    SetBit(settings.metronomeMode, kMetronomeOnRecord, values.onRecord);
    SetBit(settings.metronomeMode, kMetronomeOnPlay, values.onPlay);
}

MidiDeviceChoice ReadMidiDeviceChoice(const AppSettings& settings, const std::vector<MidiDevice>& outputs,
                                      const std::vector<MidiDevice>& inputs) {
    MidiDeviceChoice choice;
    AddDeviceNames(choice.player, outputs, settings.playDevice);
    AddDeviceNames(choice.passThrough, outputs, settings.midiThruDevice);
    AddDeviceNames(choice.metronome, outputs, settings.metronomeDevice);
    AddDeviceNames(choice.notePlayer, outputs, settings.notePlayerDevice);
    AddDeviceNames(choice.recorder, inputs, settings.recordDevice);
    choice.sendAllToPlayer = settings.playOnAllMidiOutputs;
    choice.echoWhileRecording = settings.midiThruOn;
    choice.metronomeOnRecord = (settings.metronomeMode & kMetronomeOnRecord) != 0;
    choice.metronomeOnPlay = (settings.metronomeMode & kMetronomeOnPlay) != 0;
    return choice;
}

void ApplyMidiDeviceChoice(AppSettings& settings, const MidiDeviceChoice& choice,
                           const std::vector<MidiDevice>& outputs, const std::vector<MidiDevice>& inputs) {
    settings.playOnAllMidiOutputs = choice.sendAllToPlayer;
    settings.midiThruOn = choice.echoWhileRecording;
    settings.playDevice = ChosenDeviceId(choice.player, outputs);
    settings.midiThruDevice = ChosenDeviceId(choice.passThrough, outputs);
    settings.metronomeDevice = ChosenDeviceId(choice.metronome, outputs);
    settings.notePlayerDevice = ChosenDeviceId(choice.notePlayer, outputs);
    settings.recordDevice = ChosenDeviceId(choice.recorder, inputs);
    SetBit(settings.metronomeMode, kMetronomeOnRecord, choice.metronomeOnRecord);
    SetBit(settings.metronomeMode, kMetronomeOnPlay, choice.metronomeOnPlay);
}

}  // namespace zt
