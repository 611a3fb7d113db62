// The MIDI Devices and Metronome settings in the form their dialogs exchange.
#include "app/playersettings.h"

#include <algorithm>
#include <optional>

#include "core/appsettings.h"
#include "core/iconfig.h"
#include "core/mididevices.h"
#include "core/settingkeys.h"

namespace zt {

namespace {

constexpr int kMetronomeOnRecord = 1;
constexpr int kMetronomeOnPlay = 2;

struct MetronomeKey {
    const setting::IntKey& key;
    int MetronomeValues::*field;
    enum { kPlain, kChannel, kPatch } kind;
};

const MetronomeKey kMetronomeKeys[] = {
    {setting::kMetronomeCountIn, &MetronomeValues::countIn, MetronomeKey::kPlain},
    {setting::kMetronomeDownPitch, &MetronomeValues::downPitch, MetronomeKey::kPlain},
    {setting::kMetronomeDownVelocity, &MetronomeValues::downVelocity, MetronomeKey::kPlain},
    {setting::kMetronomeDownDuration, &MetronomeValues::downDuration, MetronomeKey::kPlain},
    {setting::kMetronomeDownChannel, &MetronomeValues::downChannel, MetronomeKey::kChannel},
    {setting::kMetronomeDownPatch, &MetronomeValues::downPatch, MetronomeKey::kPatch},
    {setting::kMetronomeUpPitch, &MetronomeValues::upPitch, MetronomeKey::kPlain},
    {setting::kMetronomeUpVelocity, &MetronomeValues::upVelocity, MetronomeKey::kPlain},
    {setting::kMetronomeUpDuration, &MetronomeValues::upDuration, MetronomeKey::kPlain},
    {setting::kMetronomeUpChannel, &MetronomeValues::upChannel, MetronomeKey::kChannel},
    {setting::kMetronomeUpPatch, &MetronomeValues::upPatch, MetronomeKey::kPatch},
};

// 1 when the value is shown counting from 1, else 0.
int ShownOffset(const AppSettings& settings, const MetronomeKey& key) {
    if (key.kind == MetronomeKey::kChannel) return settings.oneBasedChannels ? 1 : 0;
    if (key.kind == MetronomeKey::kPatch) return settings.oneBasedPatches ? 1 : 0;
    return 0;
}

void SetBit(int& bits, int bit, bool on) {
    bits = on ? (bits | bit) : (bits & ~bit);
}

}  // namespace

void AddDeviceNames(owl::TComboBoxData& list, const std::vector<MidiDevice>& devices, std::uint32_t chosen,
                    const std::string& chosenKey) {
    std::optional<std::size_t> selected = FindMidiDeviceByKey(devices, chosenKey);
    if (!selected && (chosenKey.empty() || chosen == kMidiMapperId)) {
        const auto it = std::find_if(devices.begin(), devices.end(), [&](const MidiDevice& device) {
            return static_cast<std::uint32_t>(device.GetId()) == chosen;
        });
        if (it != devices.end()) selected = static_cast<std::size_t>(it - devices.begin());
    }
    for (std::size_t i = 0; i < devices.size(); ++i)
        list.AddStringItem(devices[i].GetName(), static_cast<std::uint32_t>(devices[i].GetId()), selected == i);
    // A device chosen by name stays chosen until the user chooses another, even while it is
    // unplugged; a bare number that no device has shows no choice (and is kept as it is).
    if (selected || chosenKey.empty()) return;
    list.AddStringItem(MidiDeviceKeyName(chosenKey) + " (not present)", chosen, true);
}

void ApplyDeviceChoice(const owl::TComboBoxData& list, const std::vector<MidiDevice>& devices, std::uint32_t& chosen,
                       std::string& chosenKey) {
    const int index = list.GetSelIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= devices.size()) return;
    chosen = static_cast<std::uint32_t>(devices[static_cast<std::size_t>(index)].GetId());
    chosenKey = MidiDeviceKey(devices, static_cast<std::size_t>(index));
}

MetronomeValues ReadMetronomeValues(IConfig& config, const AppSettings& settings) {
    // Where the settings hold nothing the dialog shows its own starting values.
    MetronomeValues values;
    for (const MetronomeKey& key : kMetronomeKeys)
        values.*key.field = setting::GetOr(config, key.key, values.*key.field) + ShownOffset(settings, key);
    values.onRecord = (settings.metronomeMode & kMetronomeOnRecord) != 0;
    values.onPlay = (settings.metronomeMode & kMetronomeOnPlay) != 0;
    return values;
}

void WriteMetronomeValues(IConfig& config, AppSettings& settings, const MetronomeValues& values) {
    for (const MetronomeKey& key : kMetronomeKeys)
        config.SetInt(key.key.name, values.*key.field - ShownOffset(settings, key));
    SetBit(settings.metronomeMode, kMetronomeOnRecord, values.onRecord);
    SetBit(settings.metronomeMode, kMetronomeOnPlay, values.onPlay);
}

MidiDeviceChoice ReadMidiDeviceChoice(const AppSettings& settings, const std::vector<MidiDevice>& outputs,
                                      const std::vector<MidiDevice>& inputs) {
    MidiDeviceChoice choice;
    AddDeviceNames(choice.player, outputs, settings.playDevice, settings.playDeviceKey);
    AddDeviceNames(choice.passThrough, outputs, settings.midiThruDevice, settings.midiThruDeviceKey);
    AddDeviceNames(choice.metronome, outputs, settings.metronomeDevice, settings.metronomeDeviceKey);
    AddDeviceNames(choice.notePlayer, outputs, settings.notePlayerDevice, settings.notePlayerDeviceKey);
    AddDeviceNames(choice.recorder, inputs, settings.recordDevice, settings.recordDeviceKey);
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
    ApplyDeviceChoice(choice.player, outputs, settings.playDevice, settings.playDeviceKey);
    ApplyDeviceChoice(choice.passThrough, outputs, settings.midiThruDevice, settings.midiThruDeviceKey);
    ApplyDeviceChoice(choice.metronome, outputs, settings.metronomeDevice, settings.metronomeDeviceKey);
    ApplyDeviceChoice(choice.notePlayer, outputs, settings.notePlayerDevice, settings.notePlayerDeviceKey);
    ApplyDeviceChoice(choice.recorder, inputs, settings.recordDevice, settings.recordDeviceKey);
    SetBit(settings.metronomeMode, kMetronomeOnRecord, choice.metronomeOnRecord);
    SetBit(settings.metronomeMode, kMetronomeOnPlay, choice.metronomeOnPlay);
}

}  // namespace zt
