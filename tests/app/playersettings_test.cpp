// The MIDI Devices and Metronome settings: shown counting from one where the preferences say,
// stored as they were, and devices chosen by name.
#include <gtest/gtest.h>

#include "app/playersettings.h"
#include "core/appsettings.h"
#include "support/config_text.h"

namespace {

TEST(MetronomeSettings, OneBasedChannelsAndPatchesShowOneMoreAndStoreBackUnchanged) {
    // UpChannel, DownPitch and DownVelocity are left out on purpose, so the expectations below
    // also cover the values used when a key is missing.
    auto config = ConfigFromText("Metronome\n{\n    DownChannel 9\n    UpPatch 4\n    CountIn 2\n}\n");
    AppSettings settings(nullptr, config.get());
    settings.oneBasedChannels = true;
    settings.oneBasedPatches = false;
    // Bit 2 is read as onPlay and bit 1 as onRecord; 8 belongs to neither and has to survive the
    // round trip.
    settings.metronomeMode = 2 | 8;
    const zt::MetronomeValues shown = zt::ReadMetronomeValues(*config, settings);
    EXPECT_EQ(shown.downChannel, 10);
    // The missing UpChannel counts as a stored 0, so it shows as 1, while the patch stays at 4
    // because its own flag is off.
    EXPECT_EQ(shown.upChannel, 1);
    EXPECT_EQ(shown.upPatch, 4);
    EXPECT_EQ(shown.countIn, 2);
    EXPECT_EQ(shown.downPitch, 50);
    EXPECT_FALSE(shown.onRecord);
    EXPECT_TRUE(shown.onPlay);

    zt::MetronomeValues confirmed = shown;
    confirmed.onRecord = true;
    confirmed.onPlay = false;
    zt::WriteMetronomeValues(*config, settings, confirmed);
    // The shown 10 goes back as 9; without the subtraction, each OK would move the channel up by
    // one.
    EXPECT_EQ(config->GetInt("Metronome.DownChannel", -1), 9);
    EXPECT_EQ(config->GetInt("Metronome.UpChannel", -1), 0);
    EXPECT_EQ(config->GetInt("Metronome.UpPatch", -1), 4);
    // The fallback of -1 would surface if the key were absent, so 120 proves that defaults are
    // written out too.
    EXPECT_EQ(config->GetInt("Metronome.DownVelocity", -1), 120);
    // Only the two metronome bits change.
    EXPECT_EQ(settings.metronomeMode, 1 | 8);
}

TEST(MidiDeviceSettings, EachRoleKeepsItsOwnDeviceAmongEqualNamesAndWhileItIsAway) {
    // Two outputs share a name, so a key adds the position among equals, counted from one:
    // "Synth#2" is device number 1.
    const std::vector<MidiDevice> outputs{{0, "Synth"}, {1, "Synth"}, {2, "Port"}, {-1, "Zentavo Synthesizer"}};
    const std::vector<MidiDevice> inputs{{0, "Keyboard"}};
    auto config = ConfigFromText("");
    AppSettings settings(nullptr, config.get());
    settings.playDevice = 1, settings.playDeviceKey = "Synth#2";
    settings.metronomeDevice = 2;  // a setting of an earlier version: the number alone
    settings.notePlayerDevice = 7, settings.notePlayerDeviceKey = "Expander#1";  // unplugged
    settings.midiThruDevice = static_cast<std::uint32_t>(-1);
    settings.recordDevice = 0;
    settings.playOnAllMidiOutputs = true;
    zt::MidiDeviceChoice choice = zt::ReadMidiDeviceChoice(settings, outputs, inputs);
    // The index is compared because the text "Synth" would match either device.
    EXPECT_EQ(choice.player.GetSelIndex(), 1);
    EXPECT_EQ(choice.metronome.GetSelString(), "Port");
    EXPECT_EQ(choice.notePlayer.GetSelString(), "Expander (not present)");
    EXPECT_EQ(choice.passThrough.GetSelString(), "Zentavo Synthesizer");
    EXPECT_EQ(choice.recorder.GetSelString(), "Keyboard");
    // Device numbers are held as unsigned 32-bit values, so -1 becomes 0xFFFFFFFF even where
    // uintptr_t is wider.
    EXPECT_EQ(choice.player.GetItemDatas(), (std::vector<std::uintptr_t>{0, 1, 2, 0xFFFFFFFFu}));
    EXPECT_TRUE(choice.sendAllToPlayer);

    // OK as shown changes no device; the missing one stays chosen.
    choice.metronomeOnPlay = true;
    zt::ApplyMidiDeviceChoice(settings, choice, outputs, inputs);
    EXPECT_EQ(settings.playDevice, 1u);
    EXPECT_EQ(settings.playDeviceKey, "Synth#2");
    EXPECT_EQ(settings.metronomeDevice, 2u);
    // Applying adds the key that the number-only setting lacked.
    EXPECT_EQ(settings.metronomeDeviceKey, "Port#1");
    EXPECT_EQ(settings.notePlayerDevice, 7u);
    EXPECT_EQ(settings.notePlayerDeviceKey, "Expander#1");
    EXPECT_EQ(settings.midiThruDevice, static_cast<std::uint32_t>(-1));
    EXPECT_EQ(settings.recordDevice, 0u);
    EXPECT_EQ(settings.metronomeMode, 2);

    // Until the user chooses another.
    choice.notePlayer.Select(0);
    zt::ApplyMidiDeviceChoice(settings, choice, outputs, inputs);
    // Index 0 is the first output, so the entry for the absent device does not displace it.
    EXPECT_EQ(settings.notePlayerDevice, 0u);
    EXPECT_EQ(settings.notePlayerDeviceKey, "Synth#1");
}

}  // namespace
