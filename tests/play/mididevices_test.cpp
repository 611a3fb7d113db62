// Device lists and choices. The ranking is checked on its own; the device paths as a machine
// without MIDI devices (CI) meets them.

#include <gtest/gtest.h>

#include "core/appsettings.h"
#include "core/context.h"
#include "platform/kit/windefs.h"
#include "platform/midi/midi.h"
#include "play/mididevices.h"
#include "support/config_text.h"
#include "support/message_boxes.h"

namespace {

// The two numbers are the expected indexes into the technologies, one for each order of
// preference.
struct RankCase {
    std::vector<std::uint16_t> technologies;
    std::size_t usual;
    std::size_t firstRun;
};

TEST(MidiDeviceRanking, FmSynthThenSynthThenSquareWaveThenPortElseDeviceZero) {
    // The technology decides first and the position only breaks ties: with a port, a square-wave
    // synth and two synths, the first synth wins at index 2, although the square-wave device comes
    // earlier.
    const RankCase cases[] = {
        {{MOD_MIDIPORT, MOD_SYNTH, MOD_FMSYNTH}, 2, 2},
        {{MOD_MIDIPORT, MOD_SQSYNTH, MOD_SYNTH, MOD_SYNTH}, 2, 2},
        {{MOD_MIDIPORT, MOD_SQSYNTH}, 1, 1},
        {{MOD_SWSYNTH, MOD_MIDIPORT, MOD_MIDIPORT}, 1, 1},
        {{MOD_FMSYNTH, MOD_FMSYNTH}, 0, 0},
        // Software and wavetable synthesizers are never preferred; only as device 0.
        {{MOD_SWSYNTH, MOD_WAVETABLE}, 0, 0},
        {{MOD_WAVETABLE, MOD_SWSYNTH}, 0, 0},
        // A device reporting the mapper technology ranks before device 0 only at the first run.
        {{MOD_SWSYNTH, MOD_MAPPER}, 0, 1},
        {{MOD_MAPPER, MOD_MIDIPORT}, 1, 1},
    };
    const std::initializer_list<std::uint16_t> usual = {MOD_FMSYNTH, MOD_SYNTH, MOD_SQSYNTH, MOD_MIDIPORT};
    // The same order with the mapper added at the end. A software synth followed by a mapper thus
    // gives 0 in the usual order, where nothing matches, and 1 here; a mapper followed by a port
    // gives 1 in both.
    const std::initializer_list<std::uint16_t> firstRun = {MOD_FMSYNTH, MOD_SYNTH, MOD_SQSYNTH, MOD_MIDIPORT, MOD_MAPPER};
    for (const RankCase& c : cases) {
        EXPECT_EQ(PreferredMidiOutDevice(c.technologies, usual), c.usual) << ::testing::PrintToString(c.technologies);
        // Prints the device list of the failing case, as the loop itself doesn't say which one it
        // was.
        EXPECT_EQ(PreferredMidiOutDevice(c.technologies, firstRun), c.firstRun)
            << ::testing::PrintToString(c.technologies);
    }
}

class MidiDevicesWithoutPorts : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, since its expectations hold only when there
    // are no ports in either direction.
    void SetUp() override {
        if (midiOutGetNumDevs() != 0 || midiInGetNumDevs() != 0) GTEST_SKIP() << "this machine has MIDI ports";
    }
    // The stored devices are neither zero nor equal, so a choice that reset one or mixed up the
    // two would show. The context below is built from this configuration, so the order of the
    // members matters.
    std::shared_ptr<zt::IConfig> config = ConfigFromText("Play { Device 3 }\nRecord { Device 2 }");
    zt::Context context{nullptr, config};
    AppSettings& settings = *context.GetAppSettings();
};

TEST_F(MidiDevicesWithoutPorts, ListsHoldOnlyTheMapper) {
    // The mapper is listed under -1, its usual device number on Windows, so it is there even when
    // no device is counted.
    EXPECT_EQ(GetMidiOutDevices(), (std::vector<MidiDevice>{MidiDevice(-1, "MIDI Mapper")}));
    EXPECT_TRUE(GetMidiInDevices().empty());
    EXPECT_FALSE(ChooseDefaultMidiOutDevice().HasValue());
    // Without a choice the device still reads as number 0 with an empty name, which looks like a
    // real index; callers have to ask HasValue first.
    EXPECT_EQ(ChooseDefaultMidiOutDevice().GetDevice(), MidiDevice(0, ""));
    EXPECT_FALSE(ChooseDefaultMidiInDevice().HasValue());
}

TEST_F(MidiDevicesWithoutPorts, ChoicesReportTheLackAndKeepTheSettings) {
    // Has to exist before the choices are made, as the boxes they show are checked through it.
    zt::test::MessageBoxRecorder boxes;
    SetDefaultMidiOutDevices(context);
    SetDefaultMidiInDevice(context);
    SelectFirstRunMidiOutDevice(*config, settings);
    SelectFirstRunMidiInDevice(*config, settings);
    const char* out = "No MIDI output devices were found. You may need to reconfigure your system";
    const char* in = "No MIDI input devices were found. You may need to reconfigure your system";
    // One box for each of the four calls above, in the same order.
    const std::vector<std::string> expected = {out, in, out, in};
    // Stops the test on a wrong count, so the loop can't index past the recorded boxes.
    ASSERT_EQ(boxes.Count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(boxes.Shown()[i].text, expected[i]);
        EXPECT_EQ(boxes.Shown()[i].caption, "Zentavo");
        EXPECT_EQ(boxes.Shown()[i].style, MB_OK);
    }
    // With no device to offer, the choices leave the stored numbers alone, even though neither
    // number fits this machine.
    EXPECT_EQ(settings.playDevice, 3u);
    EXPECT_EQ(settings.recordDevice, 2u);
    EXPECT_EQ(config->GetInt("Play.Device", -5), 3);
    // Reading back the default of -5 means the key was never written; the line above reads 3 with
    // the same default because that key exists.
    EXPECT_EQ(config->GetInt("NotePlayer.Device", -5), -5);
}

TEST(MidiDevices, MixedMapperQuestionIsAnsweredByTheUser) {
    zt::Context context{nullptr, ConfigFromText("")};
    for (int answer : {IDYES, IDNO}) {
        // A new recorder for each answer keeps the count at one and makes the reply the user's yes
        // or no.
        zt::test::MessageBoxRecorder boxes(answer);
        EXPECT_EQ(ConfirmMixedMapperDevices(context), answer == IDYES);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Some output devices are set to MIDI Mapper and some are set directly to a device. This may cause a "
                  "conflict when recording music.\nContinue ?");
        EXPECT_EQ(boxes.Shown()[0].caption, "Zentavo");
        EXPECT_EQ(boxes.Shown()[0].style, MB_YESNO | MB_ICONWARNING);
    }
}

}  // namespace
