// Device lists and choices. The ranking is checked on its own; the device paths as a machine
// without a sequencer (CI) meets them, with and without a SoundFont for the built-in
// synthesizer.

#include <gtest/gtest.h>

#include <optional>

#include "core/appsettings.h"
#include "core/context.h"
#include "core/mididevices.h"
#include "platform/kit/windefs.h"
#include "platform/midi/midi.h"
#include "support/config_text.h"
#include "support/user_dialogs.h"

namespace {

// The name the tests expect for the built-in synthesizer, which is listed under device number -1
// and not under a port number.
constexpr const char* kMapper = "Zentavo Synthesizer";

// Both results are indexes into technologies, or nullopt when no entry has a technology from the
// ranking in use.
struct RankCase {
    std::vector<std::uint16_t> technologies;
    std::optional<std::size_t> usual;
    std::optional<std::size_t> firstRun;
};

// The position in the ranking decides first and the position in the device list second. For
// {MOD_MIDIPORT, MOD_SQSYNTH, MOD_SYNTH, MOD_SYNTH} the answer is 2: MOD_SYNTH comes before the
// other two in the ranking, and of the two equal entries at 2 and 3 the earlier one wins.
TEST(MidiDeviceRanking, FmSynthThenSynthThenSquareWaveThenPort) {
    const RankCase cases[] = {
        {{MOD_MIDIPORT, MOD_SYNTH, MOD_FMSYNTH}, 2, 2},
        {{MOD_MIDIPORT, MOD_SQSYNTH, MOD_SYNTH, MOD_SYNTH}, 2, 2},
        {{MOD_MIDIPORT, MOD_SQSYNTH}, 1, 1},
        {{MOD_SWSYNTH, MOD_MIDIPORT, MOD_MIDIPORT}, 1, 1},
        {{MOD_FMSYNTH, MOD_FMSYNTH}, 0, 0},
        // Software and wavetable synthesizers (a loop-back port among them) are never preferred.
        {{MOD_SWSYNTH, MOD_WAVETABLE}, std::nullopt, std::nullopt},
        {{}, std::nullopt, std::nullopt},
        // A device reporting the mapper technology ranks only at the first run.
        {{MOD_SWSYNTH, MOD_MAPPER}, std::nullopt, 1},
        {{MOD_MAPPER, MOD_MIDIPORT}, 1, 1},
    };
    // The order of each list is the ranking itself, best first. The two differ just in MOD_MAPPER
    // at the end of the second, so a mapper is taken at the first run when nothing better is
    // there: {MOD_SWSYNTH, MOD_MAPPER} gives nullopt with the first list and 1 with the second.
    const std::initializer_list<std::uint16_t> usual = {MOD_FMSYNTH, MOD_SYNTH, MOD_SQSYNTH, MOD_MIDIPORT};
    const std::initializer_list<std::uint16_t> firstRun = {MOD_FMSYNTH, MOD_SYNTH, MOD_SQSYNTH, MOD_MIDIPORT,
                                                           MOD_MAPPER};
    for (const RankCase& c : cases) {
        EXPECT_EQ(PreferredMidiOutDevice(c.technologies, usual), c.usual) << ::testing::PrintToString(c.technologies);
        EXPECT_EQ(PreferredMidiOutDevice(c.technologies, firstRun), c.firstRun)
            << ::testing::PrintToString(c.technologies);
    }
}

// What the choice ends on with the ports a Linux machine offers: a port that sounds wins, the
// built-in synthesizer comes before a loop-back port, and device 0 only when nothing sounds.
TEST(MidiDeviceChoice, PrefersWhatSoundsAndNeverALoopBackPort) {
    // The choice goes through three steps: a ranked port, then the built-in synthesizer, then
    // device 0. A lone MOD_SWSYNTH port therefore gives the mapper when builtInSynth is true and
    // MidiDevice(0, "Midi Through Port-0") when it is false. No case holds a MOD_MAPPER port, so
    // both rankings end on the same device throughout.
    struct Case {
        const char* name;
        std::vector<std::uint16_t> technologies;
        // Runs parallel to technologies: entry i of both describes device number i, and the chosen
        // MidiDevice takes its name from here.
        std::vector<std::string> names;
        bool builtInSynth;
        MidiDevice usual;
        MidiDevice firstRun;
    };
    const MidiDevice mapper(-1, kMapper);
    const Case cases[] = {
        {"loop-back port alone", {MOD_SWSYNTH}, {"Midi Through Port-0"}, true, mapper, mapper},
        {"loop-back and a keyboard's port",
         {MOD_SWSYNTH, MOD_MIDIPORT},
         {"Midi Through Port-0", "USB Keyboard"},
         true,
         MidiDevice(1, "USB Keyboard"),
         MidiDevice(1, "USB Keyboard")},
        {"synthesizer server before a port",
         {MOD_SWSYNTH, MOD_MIDIPORT, MOD_SYNTH},
         {"Midi Through Port-0", "USB Keyboard", "Synth input port"},
         true,
         MidiDevice(2, "Synth input port"),
         MidiDevice(2, "Synth input port")},
        {"no sequencer", {}, {}, true, mapper, mapper},
        {"no SoundFont, loop-back alone",
         {MOD_SWSYNTH},
         {"Midi Through Port-0"},
         false,
         MidiDevice(0, "Midi Through Port-0"),
         MidiDevice(0, "Midi Through Port-0")},
    };
    for (const Case& c : cases) {
        // The synthesizer is passed as an optional name; nullopt stands for a machine that has no
        // SoundFont to play it with.
        const std::optional<std::string> synth = c.builtInSynth ? std::optional<std::string>(kMapper) : std::nullopt;
        const OptionalMidiDevice usual =
            ChooseMidiOutDevice(c.technologies, c.names, {MOD_FMSYNTH, MOD_SYNTH, MOD_SQSYNTH, MOD_MIDIPORT}, synth);
        const OptionalMidiDevice firstRun = ChooseMidiOutDevice(
            c.technologies, c.names, {MOD_FMSYNTH, MOD_SYNTH, MOD_SQSYNTH, MOD_MIDIPORT, MOD_MAPPER}, synth);
        // Stops the test before GetDevice is asked of an empty result.
        ASSERT_TRUE(usual.HasValue() && firstRun.HasValue()) << c.name;
        EXPECT_EQ(usual.GetDevice(), c.usual) << c.name;
        EXPECT_EQ(firstRun.GetDevice(), c.firstRun) << c.name;
    }
    // With no ports and no synthesizer there is not even a device 0 to fall back on, so the result
    // has no value.
    EXPECT_FALSE(ChooseMidiOutDevice({}, {}, {MOD_MIDIPORT}, std::nullopt).HasValue());
}

// Two ports of one name stay apart, and a setting follows its device when the numbers shift.
TEST(MidiDevices, AKeyKeepsEachDeviceItselfWhenNumbersShift) {
    // A key is the device name, a '#', and the how-manieth device of that name it is, counted from
    // 1 in list order. The second "Port" becomes "Port#2". A name may hold a '#' itself, as "A#B"
    // does, so the name is what stands before the last '#'.
    const std::vector<MidiDevice> before{MidiDevice(0, "Port"), MidiDevice(1, "Port"), MidiDevice(2, "A#B"),
                                         MidiDevice(-1, kMapper)};
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < before.size(); ++i) keys.push_back(MidiDeviceKey(before, i));
    EXPECT_EQ(keys, (std::vector<std::string>{"Port#1", "Port#2", "A#B#1", std::string(kMapper) + "#1"}));
    EXPECT_EQ(MidiDeviceKeyName("A#B#1"), "A#B");
    EXPECT_EQ(FindMidiDeviceByKey(before, "Port#2"), 1u);

    // The first port is unplugged: the second is now the only one of its name, the others move up.
    const std::vector<MidiDevice> after{MidiDevice(0, "Port"), MidiDevice(1, "A#B"), MidiDevice(-1, kMapper)};
    const std::vector<MidiDevice> inputs{MidiDevice(0, "Keys"), MidiDevice(1, "Keys")};
    zt::Context context{nullptr, ConfigFromText("")};
    AppSettings& settings = *context.GetAppSettings();
    // "A#B" had number 2 and stands at number 1 in the new list, so the key must win over the
    // stored number.
    settings.playDevice = 2, settings.playDeviceKey = "A#B#1";
    // Just one "Port" is left and its key is now "Port#1", so "Port#2" finds nothing and the
    // number stays 1.
    settings.metronomeDevice = 1, settings.metronomeDeviceKey = "Port#2";
    // An empty key means there is nothing to look up.
    settings.notePlayerDevice = 0, settings.notePlayerDeviceKey = "";
    // The mapper stands at index 2 of the new list but has number -1, so this fails if the
    // resolver stores the list index instead of the device's own number.
    settings.midiThruDevice = kMidiMapperId, settings.midiThruDeviceKey = std::string(kMapper) + "#1";
    // Recording devices are looked up in the inputs list; "Keys#2" is its second entry, number 1.
    settings.recordDevice = 0, settings.recordDeviceKey = "Keys#2";
    ResolveMidiDeviceNumbers(settings, after, inputs);
    EXPECT_EQ(settings.playDevice, 1u);
    EXPECT_EQ(settings.metronomeDevice, 1u) << "a device not present keeps its setting";
    EXPECT_EQ(settings.notePlayerDevice, 0u) << "a setting of an earlier version keeps its number";
    EXPECT_EQ(settings.midiThruDevice, kMidiMapperId);
    EXPECT_EQ(settings.recordDevice, 1u);
}

// The SoundFont setting for the length of a test; the context reads it when made, so the
// guard is made after the context.
class SoundFontScope {
public:
    // The path is set through a free function and outlasts the context, so the destructor empties
    // it again for the tests that follow.
    explicit SoundFontScope(const std::string& path) { zt::midi::SetSoundFontPath(path); }
    ~SoundFontScope() { zt::midi::SetSoundFontPath(""); }
};

// The expectations hold just where the system reports no ports at all, so SetUp skips the test
// body elsewhere. The stored devices 3 and 2 differ from what the default choices would write,
// which makes a change visible.
class MidiDevicesWithoutSequencer : public ::testing::Test {
protected:
    void SetUp() override {
        if (midiOutGetNumDevs() != 0 || midiInGetNumDevs() != 0) GTEST_SKIP() << "this machine has MIDI ports";
    }
    // The fallback -5 is stored nowhere, so reading it back for NotePlayer.Device proves that the
    // key was never written.
    void ExpectSettingsKept() const {
        EXPECT_EQ(settings.playDevice, 3u);
        EXPECT_EQ(settings.recordDevice, 2u);
        EXPECT_EQ(config->GetInt("Play.Device", -5), 3);
        EXPECT_EQ(config->GetInt("NotePlayer.Device", -5), -5);
    }
    // Members are initialized in the order of declaration: the context needs config, and settings
    // refers into the context. Reordering them would use a member before it exists.
    std::shared_ptr<zt::IConfig> config = ConfigFromText("Play { Device 3 }\nRecord { Device 2 }");
    zt::Context context{nullptr, config};
    AppSettings& settings = *context.GetAppSettings();
};

TEST_F(MidiDevicesWithoutSequencer, ListsHoldTheBuiltInSynthesizerAlone) {
    // Without a SoundFont the later expectations would fail for a reason that has nothing to do
    // with the device lists, so the test stops here and names the package to install.
    ASSERT_TRUE(zt::midi::BuiltInSynthAvailable()) << "install timgm6mb-soundfont (scripts/packages.txt)";
    EXPECT_EQ(GetMidiOutDevices(), (std::vector<MidiDevice>{MidiDevice(-1, kMapper)}));
    EXPECT_TRUE(GetMidiInDevices().empty());
    const OptionalMidiDevice out = ChooseDefaultMidiOutDevice();
    ASSERT_TRUE(out.HasValue());
    EXPECT_EQ(out.GetDevice(), MidiDevice(-1, kMapper));
    EXPECT_FALSE(ChooseDefaultMidiInDevice().HasValue());
}

// The output choice is written both to the config and to the live settings for four uses: play,
// metronome, pass-through and note player. The input choice finds nothing, so it reports that and
// leaves recordDevice at the stored 2.
TEST_F(MidiDevicesWithoutSequencer, FirstRunEndsOnTheBuiltInSynthesizer) {
    zt::test::RecordingUserDialogs user;
    SelectFirstRunMidiOutDevice(*config, settings);
    SelectFirstRunMidiInDevice(*config, settings);
    EXPECT_EQ(user.Texts(), (std::vector<std::string>{"MIDI out device set to Zentavo Synthesizer (device no. -1).",
                                                      kNoMidiInputsText}));
    for (const auto& request : user.Requests()) {
        EXPECT_EQ(request.kind, zt::test::UserRequest::Kind::Message);
        EXPECT_EQ(request.style, MB_OK);
    }
    // The fallback is 0, so -1 can only come from a written key.
    for (const char* key : {"Play.Device", "Metronome.Device", "PassThrough.Device", "NotePlayer.Device"})
        EXPECT_EQ(config->GetInt(key, 0), -1) << key;
    EXPECT_EQ(settings.playDevice, MIDI_MAPPER);
    EXPECT_EQ(settings.metronomeDevice, MIDI_MAPPER);
    EXPECT_EQ(settings.midiThruDevice, MIDI_MAPPER);
    EXPECT_EQ(settings.notePlayerDevice, MIDI_MAPPER);
    EXPECT_EQ(settings.recordDevice, 2u);
}

TEST_F(MidiDevicesWithoutSequencer, ContextDefaultsNameTheMapperAndReportTheMissingInput) {
    zt::test::RecordingUserDialogs user;
    context.SetDefaultMidiOutDevices();
    context.SetDefaultMidiInDevice();
    // The wording differs from the first run's message: "device no -1" here, "device no. -1"
    // there. Each text is matched exactly, so a change to one must not be carried over to the
    // other.
    EXPECT_EQ(user.Texts(), (std::vector<std::string>{"MIDI out device set to Zentavo Synthesizer (device no -1).",
                                                      kNoMidiInputsText}));
    EXPECT_EQ(config->GetInt("PassThrough.Device", 0), -1);
    EXPECT_EQ(settings.playDevice, MIDI_MAPPER);
    EXPECT_EQ(settings.recordDevice, 2u);
}

// A device was found; a context that has no settings to keep it in must not claim otherwise.
TEST_F(MidiDevicesWithoutSequencer, AContextWithoutSettingsNeverSaysNoDeviceWasFound) {
    // Made without a config, unlike the fixture's context.
    zt::Context bare;
    zt::test::RecordingUserDialogs user;
    bare.SetDefaultMidiOutDevices();
    EXPECT_TRUE(user.Requests().empty()) << ::testing::PrintToString(user.Texts());
}

// Runs both ways of choosing defaults, the context's and the first run's, and expects each to
// report the missing output and input in call order, which gives four texts. Neither may touch the
// stored numbers.
TEST_F(MidiDevicesWithoutSequencer, WithoutASoundFontNothingIsFoundAndNothingChanges) {
    // Constructed after the fixture's context, whose own SoundFont setting would otherwise replace
    // this path.
    SoundFontScope missing("/nonexistent/none.sf2");
    EXPECT_FALSE(ChooseDefaultMidiOutDevice().HasValue());
    zt::test::RecordingUserDialogs user;
    context.SetDefaultMidiOutDevices();
    context.SetDefaultMidiInDevice();
    SelectFirstRunMidiOutDevice(*config, settings);
    SelectFirstRunMidiInDevice(*config, settings);
    EXPECT_EQ(user.Texts(),
              (std::vector<std::string>{kNoMidiOutputsText, kNoMidiInputsText, kNoMidiOutputsText, kNoMidiInputsText}));
    ExpectSettingsKept();
    // The list still offers the mapper, which says why it cannot play when opened.
    EXPECT_EQ(GetMidiOutDevices(), (std::vector<MidiDevice>{MidiDevice(-1, kMapper)}));
}

TEST(MidiDevices, MixedMapperQuestionIsAnsweredByTheUser) {
    zt::Context context{nullptr, ConfigFromText("")};
    for (bool yes : {true, false}) {
        // A new recorder for each answer keeps the count of requests at one per round.
        zt::test::RecordingUserDialogs user;
        user.yes = yes;
        EXPECT_EQ(ConfirmMixedMapperDevices(context), yes);
        // Must hold before Requests()[0] is read below.
        ASSERT_EQ(user.Requests().size(), 1u);
        EXPECT_EQ(user.Requests()[0].kind, zt::test::UserRequest::Kind::Question);
        EXPECT_EQ(user.Requests()[0].text,
                  "Some output devices are set to MIDI Mapper and some are set directly to a device. This may cause a "
                  "conflict when recording music.\nContinue ?");
    }
}

// The settings name the SoundFont; the context hands it to the built-in synthesizer.
TEST(MidiDevices, SoundFontSettingReachesTheSynthesizer) {
    zt::Context context{nullptr, ConfigFromText("Play { SoundFont \"/nonexistent/chosen.sf2\" }")};
    EXPECT_EQ(context.GetAppSettings()->soundFont, "/nonexistent/chosen.sf2");
    EXPECT_FALSE(zt::midi::BuiltInSynthAvailable());
    // The status has to name the path, so that a user can see which setting points at a missing
    // file.
    EXPECT_NE(zt::midi::GetBuiltInSynthStatus().find("/nonexistent/chosen.sf2"), std::string::npos);
    // No SoundFontScope is used here, as the context itself set the path; it still has to be
    // emptied for later tests.
    zt::midi::SetSoundFontPath("");
}

}  // namespace
