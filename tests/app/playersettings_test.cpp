// The MIDI Devices and Metronome settings: shown counting from one where the preferences say,
// stored as they were, and devices chosen by name.
#include <gtest/gtest.h>

#include "app/playersettings.h"
#include "core/appsettings.h"
#include "support/config_text.h"

namespace {

TEST(MetronomeSettings, OneBasedChannelsAndPatchesShowOneMoreAndStoreBackUnchanged) {
    auto config = ConfigFromText("Metronome\n{\n    DownChannel 9\n    UpPatch 4\n    CountIn 2\n}\n");
    AppSettings settings(nullptr, config.get());
    settings.oneBasedChannels = true;
    settings.oneBasedPatches = false;
    settings.metronomeMode = 2 | 8;
    const zt::MetronomeValues shown = zt::ReadMetronomeValues(*config, settings);
    EXPECT_EQ(shown.downChannel, 10);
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
    EXPECT_EQ(config->GetInt("Metronome.DownChannel", -1), 9);
    EXPECT_EQ(config->GetInt("Metronome.UpChannel", -1), 0);
    EXPECT_EQ(config->GetInt("Metronome.UpPatch", -1), 4);
    EXPECT_EQ(config->GetInt("Metronome.DownVelocity", -1), 120);
    // Only the two metronome bits change.
    EXPECT_EQ(settings.metronomeMode, 1 | 8);
}

TEST(MidiDeviceSettings, RolesAreChosenByNameTheFirstOfTwoEqualNamesWinsAndNoMatchIsTheMapper) {
    const std::vector<MidiDevice> outputs{{0, "Synth"}, {1, "Synth"}, {2, "Port"}, {-1, "MIDI Mapper"}};
    const std::vector<MidiDevice> inputs{{0, "Keyboard"}};
    auto config = ConfigFromText("");
    AppSettings settings(nullptr, config.get());
    settings.playDevice = 1;
    settings.metronomeDevice = 2;
    settings.notePlayerDevice = 7;  // no longer there
    settings.recordDevice = 0;
    settings.playOnAllMidiOutputs = true;
    zt::MidiDeviceChoice choice = zt::ReadMidiDeviceChoice(settings, outputs, inputs);
    EXPECT_EQ(choice.player.GetSelString(), "Synth");
    EXPECT_EQ(choice.metronome.GetSelString(), "Port");
    EXPECT_EQ(choice.notePlayer.GetSelString(), "");
    EXPECT_EQ(choice.recorder.GetSelString(), "Keyboard");
    EXPECT_TRUE(choice.sendAllToPlayer);

    choice.metronomeOnPlay = true;
    zt::ApplyMidiDeviceChoice(settings, choice, outputs, inputs);
    EXPECT_EQ(settings.playDevice, 0u);
    EXPECT_EQ(settings.metronomeDevice, 2u);
    EXPECT_EQ(settings.notePlayerDevice, static_cast<std::uint32_t>(-1));
    EXPECT_EQ(settings.recordDevice, 0u);
    EXPECT_EQ(settings.metronomeMode, 2);
}

}  // namespace
