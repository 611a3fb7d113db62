// The MIDI Devices and Metronome Configuration dialogs: which lists "send all output" greys,
// when closing asks about mixing the mapper with direct devices, and which device and channel
// the metronome's test clicks use.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/appsettings.h"
#include "core/mididevices.h"
#include "dlg/metronomedlg.h"
#include "dlg/mididevicedlg.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/midi/midi.h"
#include "support/message_boxes.h"
#include "support/track_world.h"
#include "support/user_dialogs.h"

namespace devicedialogs_test {

using zt::dlg::MetronomeArgs;
using zt::dlg::MetronomeDlg;
using zt::dlg::MidiDeviceArgs;
using zt::dlg::MidiDeviceDlg;

// Runs the MIDI Devices and Metronome Configuration dialogs against a test world whose settings
// the tests can change. A test fills an args record, starts the dialog under a driver that clicks,
// types and presses buttons, and then looks at the record, the questions asked or the messages
// shown. The drivers cancel a dialog that refused OK, since Execute would otherwise not return.
// The metronome's test clicks are caught by a sending function that runs on another thread, so the
// list of sent messages is guarded by a mutex.
constexpr const char* kMapper = "Zentavo Synthesizer";

// The shared ground of both dialogs' tests: a world that supplies the context, and a recorder that
// counts the yes/no questions and gives the answer a test has set.
class DeviceDialogs : public testing::Test {
protected:
    // Three outputs named as given and one input; the player, pass-through and metronome
    // lists select the names given.
    MidiDeviceArgs Devices(const std::string& player, const std::string& passThrough, const std::string& metronome) {
        MidiDeviceArgs args;
        // The mapper is marked by its id, kMidiMapperId; the two ports have the ordinary ids 0 and
        // 1.
        const std::pair<const char*, std::uintptr_t> devices[] = {
            {"Port 1", 0}, {"Port 2", 1}, {kMapper, kMidiMapperId}};
        for (const auto& [name, id] : devices) {
            args.player.AddStringItem(name, id, name == player);
            args.passThrough.AddStringItem(name, id, name == passThrough);
            args.metronome.AddStringItem(name, id, name == metronome);
            // The note player list has no selection, so it adds nothing to the mix that the
            // closing question looks at.
            args.notePlayer.AddStringItem(name, id, false);
        }
        args.recorder.AddString("Keyboard In", true);
        return args;
    }

    // Runs the dialog, lets act work it and presses OK; true when it closed.
    bool RunAndPressOk(MidiDeviceArgs& args, const std::function<void(owl::TDialogTester&)>& act = {}) {
        bool closed = false;
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            owl::TDialogTester t(d);
            if (act) act(t);
            t.Press(IDOK);
            // Read right after OK: a question answered with no leaves the dialog running, and that
            // is what the result reports.
            closed = d.IsEnded();
            // Ends the modal run when OK was refused, so that Execute below can return.
            if (!closed) t.Press(IDCANCEL);
        });
        MidiDeviceDlg dialog(nullptr, args, &world.context);
        dialog.Execute();
        return closed;
    }

    zt::test::TrackWorld world;
    zt::test::RecordingUserDialogs questions;
};

TEST_F(DeviceDialogs, SendAllOutputGreysTheListsItMakesMeaninglessAndClosesWithoutAsking) {
    // With echo on, the mapper for playing and Port 1 for pass-through are a mix that would ask on
    // closing. Sending all output to the player is what makes the question needless here.
    MidiDeviceArgs args = Devices(kMapper, "Port 1", "Port 2");
    args.sendAllToPlayer = true;
    args.echoWhileRecording = true;
    bool greyed = false, enabledAgain = false;
    EXPECT_TRUE(RunAndPressOk(args, [&](owl::TDialogTester& t) {
        greyed = !t.IsEnabled(MidiDeviceDlg::kPassThroughId) && !t.IsEnabled(MidiDeviceDlg::kMetronomeId) &&
                 !t.IsEnabled(MidiDeviceDlg::kNotePlayerId) && t.IsEnabled(MidiDeviceDlg::kPlayerId) &&
                 t.IsEnabled(MidiDeviceDlg::kRecorderId);
        // Turns the option off, which has to enable the three lists again while the dialog is
        // still open.
        t.Click(MidiDeviceDlg::kSendAllId);
        enabledAgain = t.IsEnabled(MidiDeviceDlg::kPassThroughId) && t.IsEnabled(MidiDeviceDlg::kMetronomeId) &&
                       t.IsEnabled(MidiDeviceDlg::kNotePlayerId);
        // Turns the option back on before OK; left off, the mix of mapper and port would bring up
        // the question.
        t.Click(MidiDeviceDlg::kSendAllId);
    }));
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(enabledAgain);
    EXPECT_TRUE(questions.Requests().empty());
}

// Which lists count: the player always, pass-through only while echoing, the metronome only
// while it sounds.
TEST_F(DeviceDialogs, MixingTheMapperWithADirectDeviceInTheListsInUseAsksBeforeClosing) {
    struct Case {
        const char* name;
        std::string player, passThrough, metronome;
        bool echo, metronomePlay;
        bool asks;
    };
    // In the second row both ports are ignored because neither echo nor the metronome is on,
    // leaving the mapper alone. In the third, echo brings Port 1 into use beside the mapper, so it
    // asks. In the last, two different ports are no mix, as no mapper is among them.
    const Case cases[] = {
        {"metronome on a port while playing", kMapper, kMapper, "Port 1", false, true, true},
        {"unused pass-through and metronome", kMapper, "Port 1", "Port 2", false, false, false},
        {"echo on a port", kMapper, "Port 1", kMapper, true, false, true},
        {"all on the mapper", kMapper, kMapper, kMapper, true, true, false},
        {"all on ports", "Port 1", "Port 2", "Port 1", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiDeviceArgs args = Devices(c.player, c.passThrough, c.metronome);
        args.echoWhileRecording = c.echo;
        args.metronomeOnPlay = c.metronomePlay;
        // The recorder keeps its requests from one case to the next, so each case counts only what
        // it added.
        const auto before = questions.Requests().size();
        // A yes lets the dialog close, so RunAndPressOk is true whether or not the case asks.
        questions.yes = true;
        EXPECT_TRUE(RunAndPressOk(args));
        EXPECT_EQ(questions.Requests().size() - before, c.asks ? 1u : 0u);
    }
}

TEST_F(DeviceDialogs, AnsweringNoKeepsTheDialogOpenAndTheMapperIsKnownByItsIdNotItsName) {
    // A port that happens to bear the synthesizer's name is a port; the mapper is whatever it
    // is called.
    const auto run = [&](const char* mapperName) {
        MidiDeviceArgs args;
        // Id 0 carries the synthesizer's name and the real mapper carries the name passed in, so a
        // comparison by name would take the wrong one.
        const std::pair<const char*, std::uintptr_t> devices[] = {{kMapper, 0}, {mapperName, kMidiMapperId}};
        for (const auto& [name, id] : devices) {
            // Selection goes by id: the player is on the mapper and the metronome on port 0, the
            // mix that must ask.
            args.player.AddStringItem(name, id, id == kMidiMapperId);
            args.passThrough.AddStringItem(name, id, false);
            args.metronome.AddStringItem(name, id, id == 0);
            args.notePlayer.AddStringItem(name, id, false);
        }
        // Recording with the metronome on is enough to bring its list into use; metronomeOnPlay is
        // not set here.
        args.metronomeOnRecord = true;
        return RunAndPressOk(args);
    };
    questions.yes = false;
    EXPECT_FALSE(run("Built-in"));
    // The counts add up over the two runs, one question each. In the second run both devices have
    // the same name, and only the ids tell them apart.
    EXPECT_EQ(questions.Requests().size(), 1u);
    EXPECT_FALSE(run(kMapper));
    EXPECT_EQ(questions.Requests().size(), 2u);
}

TEST_F(DeviceDialogs, DefaultWithoutAnInputDeviceSaysSoAndStillChoosesTheOutput) {
    // The message and the expected choice hold only on a machine without ports, so others skip the
    // test.
    if (midiOutGetNumDevs() != 0 || midiInGetNumDevs() != 0) GTEST_SKIP() << "this machine has MIDI ports";
    // Here the only output is the built-in synthesizer, listed last as the mapper.
    MidiDeviceArgs args;
    for (const MidiDevice& device : GetMidiOutDevices()) {
        // The four output lists get the same devices with none selected, so whatever is shown
        // later was chosen by the Default button. The recorder list stays empty.
        for (auto* list : {&args.player, &args.passThrough, &args.metronome, &args.notePlayer})
            list->AddStringItem(device.GetName(), static_cast<std::uint32_t>(device.GetId()), false);
    }
    // In place before the dialog runs, so that the message about the absent input is recorded.
    zt::test::MessageBoxRecorder boxes;
    std::vector<std::string> chosen;
    RunAndPressOk(args, [&](owl::TDialogTester& t) {
        t.Click(MidiDeviceDlg::kDefaultId);
        // The texts are read while the dialog is still open, after Default and before
        // RunAndPressOk presses OK.
        for (int id : {MidiDeviceDlg::kPlayerId, MidiDeviceDlg::kPassThroughId, MidiDeviceDlg::kMetronomeId,
                       MidiDeviceDlg::kNotePlayerId})
            chosen.push_back(t.Text(id));
    });
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, kNoMidiInputsText);
    const std::string mapper = GetMidiOutDevices().back().GetName();
    // The absent input stops nothing else: all four output lists show the mapper.
    EXPECT_EQ(chosen, std::vector<std::string>(4, mapper));
}

// Adds a filled-in metronome record and a matching device list to the shared fixture.
class MetronomeDialog : public DeviceDialogs {
protected:
    // The values lie within the ranges the dialog accepts, so a refusal in a test comes from what
    // that test typed. Port 2 is the one selected.
    MetronomeArgs Clicks() {
        MetronomeArgs args;
        args.downPitch = 50, args.downVelocity = 120, args.downDuration = 300, args.downChannel = 1, args.downPatch = 1;
        args.upPitch = 60, args.upVelocity = 100, args.upDuration = 200, args.upChannel = 10, args.upPatch = 1;
        args.devices.AddString("Port 1", false);
        args.devices.AddString("Port 2", true);
        return args;
    }
    // In the same order as the names in Clicks, so the selected second entry stands for device id
    // 1.
    std::vector<MidiDevice> devices{MidiDevice(0, "Port 1"), MidiDevice(1, "Port 2")};
};

TEST_F(MetronomeDialog, TheTestSoundsOnTheChosenDeviceOrThePlayDeviceWhenAllOutputGoesThere) {
    AppSettings& settings = *world.context.GetAppSettings();
    // An id that no listed device has, so a result of 7 can only have come from the play device
    // setting.
    settings.playDevice = 7;
    for (bool allToPlayer : {false, true}) {
        settings.playOnAllMidiOutputs = allToPlayer;
        MetronomeArgs args = Clicks();
        // Neither expected answer, so a driver that did not run fails the check.
        unsigned device = 99;
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            device = static_cast<MetronomeDlg&>(d).SelectedDevice();
            owl::TDialogTester(d).Press(IDCANCEL);
        });
        MetronomeDlg dialog(nullptr, args, &world.context, devices);
        dialog.Execute();
        EXPECT_EQ(device, allToPlayer ? 7u : 1u);
    }
}

TEST_F(MetronomeDialog, PlayStartsAndStopsTheTestWithOneBasedChannelsAndClosingStopsIt) {
    // Set before the dialog is built, so that channel 1 in the record is read as the first
    // channel.
    world.context.GetAppSettings()->oneBasedChannels = true;
    world.context.GetAppSettings()->oneBasedPatches = true;
    // The sending function runs on the test's timer thread while this thread reads the list, so
    // each access takes this lock.
    std::mutex lock;
    std::vector<DWORD> sent;
    // Stands in for the MIDI output: it stores each message and reports success. The player is
    // declared before the dialog that uses it and so outlives it.
    zt::play::MetronomeTestPlayer player([&](DWORD message) {
        std::lock_guard guard(lock);
        sent.push_back(message);
        return MMRESULT{MMSYSERR_NOERROR};
    });
    MetronomeArgs args = Clicks();
    std::vector<std::string> captions;
    bool stoppedByButton = false, runningAtClose = false;
    MetronomeDlg dialog(nullptr, args, &world.context, devices, &player);
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        owl::TDialogTester t(d);
        captions.push_back(t.Text(MetronomeDlg::kTestId));
        // Three clicks in all: start, stop, and start again, so that the dialog is closed with the
        // test still running.
        t.Click(MetronomeDlg::kTestId);
        captions.push_back(t.Text(MetronomeDlg::kTestId));
        t.Click(MetronomeDlg::kTestId);
        stoppedByButton = !dialog.IsTestRunning() && !player.IsStarted();
        t.Click(MetronomeDlg::kTestId);
        runningAtClose = dialog.IsTestRunning();
        // The first click sounds at once on the test's timer thread.
        const auto anySent = [&] {
            std::lock_guard guard(lock);
            return !sent.empty();
        };
        // Waits at most 200 times 10 ms, about two seconds, and stops as soon as a message has
        // been stored.
        for (int waited = 0; waited < 200 && !anySent(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        t.Press(IDOK);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(captions, (std::vector<std::string>{"Play", "Stop"}));
    EXPECT_TRUE(stoppedByButton);
    EXPECT_TRUE(runningAtClose);
    // The test was running when OK was pressed, so closing the dialog is what stopped it.
    EXPECT_FALSE(player.IsStarted());
    std::lock_guard guard(lock);
    ASSERT_FALSE(sent.empty());
    // The shown channel 1 is MIDI channel 0: the first click's note-on goes out on it.
    bool sawNoteOnChannel0 = false;
    // The high four bits of the status byte give the message kind, 0x90 being note-on, and the low
    // four the channel. Only the first note-on is judged: 0x90 passes, while 0x91 would mean the
    // shown 1 had been sent without subtracting one.
    for (DWORD m : sent)
        if ((m & 0xF0) == 0x90) {
            sawNoteOnChannel0 = (m & 0x0F) == 0;
            break;
        }
    EXPECT_TRUE(sawNoteOnChannel0);
    EXPECT_EQ(args.downChannel, 1);  // OK moves the shown values back unchanged
}

// A value MIDI cannot carry keeps the dialog open with the range's message and the record as
// it was; the ranges of channel and patch follow how they are shown.
TEST_F(MetronomeDialog, OkRefusesAClickValueOutOfMidisRange) {
    // One value typed into one field. The flag sets how both channels and patches are shown, which
    // moves their limits: with one-based patches 128 is still allowed and 129 refused, with
    // zero-based ones 128 is already refused.
    struct Case {
        bool oneBased;
        int id;
        const char* typed;
        const char* message;  // none: accepted
    } const cases[] = {
        {true, MetronomeDlg::kDownPitchId, "200", "value must be in range 0 to 127"},
        {true, MetronomeDlg::kUpPitchId, "-1", "value must be in range 0 to 127"},
        {true, MetronomeDlg::kDownVelocityId, "300", "value must be in range 0 to 127"},
        {true, MetronomeDlg::kUpVelocityId, "loud", "value must be in range 0 to 127"},
        {true, MetronomeDlg::kDownChannelId, "0", "value must be in range 1 to 16"},
        {true, MetronomeDlg::kUpPatchId, "129", "value must be in range 1 to 128"},
        {false, MetronomeDlg::kUpChannelId, "16", "value must be in range 0 to 15"},
        {false, MetronomeDlg::kDownPatchId, "128", "value must be in range 0 to 127"},
        {false, MetronomeDlg::kDownChannelId, "0", nullptr},
        {true, MetronomeDlg::kDownPitchId, "127", nullptr},
        // Lengths and the count-in are counts: none below 0, none past what the setting holds.
        {true, MetronomeDlg::kDownDurationId, "-300", "value must be in range 0 to 2147483647"},
        {true, MetronomeDlg::kUpDurationId, "99999999999", "value must be in range 0 to 2147483647"},
        {true, MetronomeDlg::kCountInId, "99999999999", "value must be in range 0 to 2147483647"},
        {true, MetronomeDlg::kCountInId, "0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        AppSettings& settings = *world.context.GetAppSettings();
        // Has to come before the dialog is built below, since the expected limits depend on it.
        settings.oneBasedChannels = settings.oneBasedPatches = c.oneBased;
        MetronomeArgs args = Clicks();
        // A new recorder for each case, so one refused value means a count of exactly one.
        zt::test::MessageBoxRecorder boxes;
        bool closed = false;
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            owl::TDialogTester t(d);
            // Replaces one field only; the others keep the accepted values from Clicks, so the
            // message can only concern the typed one.
            t.Type(c.id, c.typed);
            t.Press(IDOK);
            closed = d.IsEnded();
            if (!closed) t.Press(IDCANCEL);
        });
        MetronomeDlg dialog(nullptr, args, &world.context, devices);
        dialog.Execute();
        EXPECT_EQ(closed, c.message == nullptr);
        if (c.message == nullptr) continue;
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.message);
        // Pitch and channel still hold the values from Clicks, so a refused OK has not written
        // even part of the record.
        EXPECT_EQ(args.downPitch, 50);
        EXPECT_EQ(args.downChannel, 1);
    }
}

}  // namespace devicedialogs_test
