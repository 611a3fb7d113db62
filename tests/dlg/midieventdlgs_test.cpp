// The MIDI Event, Pitch Wheel and System Exclusive dialogs, opened from their launchers on
// events of a real song and worked as a person would.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/appsettings.h"
#include "core/iconfig.h"
#include "dlg/controlchangedlg.h"
#include "dlg/notationeditcommands.h"
#include "dlg/notationeditor.h"
#include "dlg/noteeditor.h"
#include "dlg/pitchwheeldlg.h"
#include "dlg/sysexdlg.h"
#include "notes/event.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "platform/dialogs/opensavedialog.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/edit.h"
#include "song/tracklist.h"
#include "support/dialog_person.h"
#include "support/message_boxes.h"
#include "support/note_world.h"
#include "support/temp_dir.h"

namespace midieventdlgs_test {

using namespace owl;
using zt::dlg::MidiEventDlg;
using zt::dlg::PitchWheelDlg;
using zt::dlg::SysExDlg;
using Bytes = EventImpl::Data;

// The song has the world's own track, "Piano", at index 0 and "Bass" at index 1. Events start on
// the first at tick 480 and the edits move them to the second. The undo store and the notifier in
// world show what an edit recorded.
class MidiEventDialogs : public ::testing::Test {
protected:
    MidiEventDialogs() {
        world.song->GetTrackList()->AddTrack(bass);
        std::vector<std::string> names;
        // The numbered names differ from one another, so a name stands for one controller.
        // SharedControllerNameStoresTheLowestNumber breaks this on purpose.
        for (int i = 0; i < 128; ++i) names.push_back("Controller " + std::to_string(i));
        names[7] = "Volume";
        world.context.GetSupportLists().controlChangeNames = names;
        // Forgetting the setup leaves the undo store and the notifier with nothing but what the
        // test itself does.
        world.Forget();
    }

    template <class Kind, class Make>
    std::shared_ptr<Kind> Listed(Make make, int status, Bytes data, bool onTrack = true) {
        // The event is made at tick 480, the value ExpectOneOperation looks for after undo.
        // Without onTrack it gets no track at all, which the dispatch test needs.
        auto event = make(world.Services(), onTrack ? world.track : nullptr, world.stave, 480, 0, status, data);
        world.song->GetNoteList()->Attach(event);
        // Attaching must be forgotten as well, or it would stand in the undo store beneath the
        // edit under test.
        world.Forget();
        return event;
    }
    std::shared_ptr<Event> Control(Bytes data, bool onTrack = true) {
        // The status bytes are those of the MIDI standard: 0xB0 for a control change, 0xE0 for the
        // pitch wheel and 0xF0 for system exclusive.
        return Listed<Event>(CreateEvent, 0xB0, std::move(data), onTrack);
    }
    std::shared_ptr<PitchWheel> Wheel(Bytes data) {
        return Listed<PitchWheel>(CreatePitchWheel, 0xE0, std::move(data));
    }
    std::shared_ptr<SysEx> Message(Bytes data) { return Listed<SysEx>(CreateSysEx, 0xF0, std::move(data)); }

    // The caller must keep the returned scope in a variable until the edit command has returned,
    // because the answers are given while it lives. Each dialog answered is counted in shown.
    TDialogDriverScope Person(int resourceId, zt::test::DialogStep act) {
        return zt::test::AnswerDialogs(shown, {std::move(act)}, resourceId);
    }
    void SetHex(bool hex) { world.context.GetAppSettings()->midiEventsInHex = hex; }

    // An edit accepted on event: it moved, changed track and data in one operation that
    // undo takes back whole.
    void ExpectOneOperation(const std::shared_ptr<EventImpl>& event, const std::string& name, const Bytes& before,
                            const Bytes& after) {
        EXPECT_EQ(event->GetData(), after);
        // The dialog step must have typed the beat 2:1:0 and chosen track 1, and the event must
        // come from Listed with its track; otherwise these checks cannot hold.
        EXPECT_EQ(event->GetTick(), *zt::dlg::TickOfBeatText(*world.song, "2:1:0"));
        EXPECT_EQ(event->GetTrack(), bass);
        EXPECT_EQ(world.Store().GetUndoDescription(), name);
        // The assertion guards the call to back, which is undefined on an empty list.
        ASSERT_FALSE(world.notifier.actions.empty());
        EXPECT_EQ(world.notifier.actions.back().object, event);
        // Undo is called once and must bring back data, tick and track together. Had the edit been
        // recorded as several operations, one of the three would still hold its new value.
        world.song->Undo();
        EXPECT_EQ(event->GetData(), before);
        EXPECT_EQ(event->GetTick(), 480);
        EXPECT_EQ(event->GetTrack(), world.track);
    }

    zt::test::NoteWorld world;
    // This has to stand after world, since members are initialized in order of declaration and the
    // track is built from the world's context, notifier and manager.
    std::shared_ptr<Track> bass = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()},
                                            "Bass", 4, 0, "Bass", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    int shown = 0;
};

TEST_F(MidiEventDialogs, MidiEventShowsControllerAndValueAndStoresTheChoice) {
    auto event = Control({7, 10});
    zt::test::MessageBoxRecorder boxes;
    const std::string beat = zt::dlg::BeatText(*world.song, 480);
    auto person = Person(MidiEventDlg::kResourceId, [&](TDialog& d, TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "MIDI Event");
        EXPECT_EQ(t.Text(MidiEventDlg::kBeatId), beat);
        // The value is the second data byte, 10, written in hexadecimal with two digits. The first
        // byte, 7, is the controller selected in the list.
        EXPECT_EQ(t.Text(MidiEventDlg::kValueId), "0x0A");
        EXPECT_EQ(t.Items(MidiEventDlg::kControllerId).size(), 128u);
        EXPECT_EQ(t.SelIndex(MidiEventDlg::kControllerId), 7);
        EXPECT_EQ(t.Items(MidiEventDlg::kTrackId), (std::vector<std::string>{"Piano", "Bass"}));
        // No 0x is needed: with the hexadecimal setting "80" is read as 128, one above the highest
        // data byte.
        t.Type(MidiEventDlg::kValueId, "80");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded()) << "0x80 is a status byte";
        t.Type(MidiEventDlg::kValueId, "7F");
        t.Type(MidiEventDlg::kBeatId, "2:1:0");
        // The index in the list serves as the controller number, so 64 becomes the first data
        // byte.
        t.Select(MidiEventDlg::kControllerId, 64);
        t.Select(MidiEventDlg::kTrackId, 1);
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_TRUE(zt::dlg::EditMidiEvent(world.context, event));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Value must be between values 0x00 and 0x7F.");
    ExpectOneOperation(event, "Edit MIDI Event", {7, 10}, {64, 0x7F});
}

TEST_F(MidiEventDialogs, ValuesShowAndReadInTheBaseTheSettingAsks) {
    struct Case {
        bool hex;
        std::uint8_t byte;
        const char* shown;
        const char* typed;
        std::uint8_t stored;
    };
    // The setting decides how a value is shown and how plain digits are read: "7F" is 127 in
    // hexadecimal. With the decimal setting a prefix still counts: "0x7F" is 127, and "010" is
    // octal and gives 8, while "64" is simply 64.
    const Case cases[] = {
        {true, 10, "0x0A", "7F", 127}, {true, 0, "0x00", "0x10", 16}, {false, 10, "10", "0x7F", 127},
        {false, 10, "10", "010", 8},   {false, 127, "127", "64", 64},
    };
    for (const Case& c : cases) {
        SetHex(c.hex);
        // The byte under test is the second one of the control change and the first one of the
        // pitch wheel, so the same texts go through both dialogs.
        auto control = Control({1, c.byte});
        auto wheel = Wheel({c.byte, 0});
        TDialogDriverScope driver([&](TDialog& d) {
            TDialogTester t(d);
            // One driver answers both dialogs, so the template id tells which edit to use.
            const int valueId =
                d.GetTemplateId() == MidiEventDlg::kResourceId ? MidiEventDlg::kValueId : PitchWheelDlg::kData1Id;
            EXPECT_EQ(t.Text(valueId), c.shown) << c.typed;
            t.Type(valueId, c.typed);
            t.Press(IDOK);
            EXPECT_TRUE(d.IsEnded()) << c.typed;
        });
        EXPECT_TRUE(zt::dlg::EditMidiEvent(world.context, control));
        EXPECT_TRUE(zt::dlg::EditPitchWheel(world.context, wheel));
        // The other byte of each event, the controller 1 and the wheel's 0, must come through the
        // edit unchanged.
        EXPECT_EQ(control->GetData(), (Bytes{1, c.stored})) << c.typed;
        EXPECT_EQ(wheel->GetData(), (Bytes{c.stored, 0})) << c.typed;
    }
}

TEST_F(MidiEventDialogs, SharedControllerNameStoresTheLowestNumber) {
    world.context.GetSupportLists().controlChangeNames[20] = "Undefined";
    world.context.GetSupportLists().controlChangeNames[21] = "Undefined";
    auto event = Control({21, 0});
    auto person = Person(MidiEventDlg::kResourceId, [](TDialog&, TDialogTester& t) {
        // The list opens on the event's own number, 21, but OK stores 20, the first entry with
        // that name. The number changes although nothing was chosen, so names should be unique
        // where that matters.
        EXPECT_EQ(t.SelIndex(MidiEventDlg::kControllerId), 21);
        t.Press(IDOK);
    });
    EXPECT_TRUE(zt::dlg::EditMidiEvent(world.context, event));
    EXPECT_EQ(event->GetData()[0], 20);
}

TEST_F(MidiEventDialogs, PitchWheelPadsShortDataAndChecksBothBytes) {
    // The event has no data bytes at all; the dialog shows both as 0.
    auto event = Wheel({});
    zt::test::MessageBoxRecorder boxes;
    SetHex(false);
    auto person = Person(PitchWheelDlg::kResourceId, [](TDialog& d, TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Pitch Wheel");
        EXPECT_EQ(t.Text(PitchWheelDlg::kData1Id), "0");
        EXPECT_EQ(t.Text(PitchWheelDlg::kData2Id), "0");
        // 200 is above 127, so OK is refused, and the focus goes to the edit at fault, here the
        // second.
        t.Type(PitchWheelDlg::kData2Id, "200");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(t.FocusedId(), PitchWheelDlg::kData2Id);
        t.Type(PitchWheelDlg::kData1Id, "5");
        // A 0x prefix is read as hexadecimal even though the setting is decimal.
        t.Type(PitchWheelDlg::kData2Id, "0x40");
        t.Type(PitchWheelDlg::kBeatId, "2:1:0");
        t.Select(PitchWheelDlg::kTrackId, 1);
        t.Press(IDOK);
    });
    EXPECT_TRUE(zt::dlg::EditPitchWheel(world.context, event));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Data 2 must be between values 0 and 127.");
    // Undo must bring back the empty data, not the two zeros that the dialog showed in its place.
    ExpectOneOperation(event, "Edit Pitch Wheel", {}, {5, 0x40});
}

TEST_F(MidiEventDialogs, SysExShowsBytesAndReadsAnySeparators) {
    auto event = Message({0xF0, 0x43, 0x10, 0xF7});
    zt::test::MessageBoxRecorder boxes;
    auto person = Person(SysExDlg::kResourceId, [](TDialog& d, TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "System Exclusive");
        // The event's bytes are written in lower case with 0x and joined by semicolons.
        EXPECT_EQ(t.Text(SysExDlg::kMessageId), "0xf0;0x43;0x10;0xf7");
        t.Type(SysExDlg::kMessageId, "F0 43 zz F7");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded()) << "zz is no byte";
        // Commas, semicolons, colons and spaces all separate, alone or in runs, also at either
        // end. Upper and lower case and the 0x prefix may be mixed, and the text comes to seven
        // bytes.
        t.Type(SysExDlg::kMessageId, ",,f0, 0x41;;10  42:12  7f F7;");
        t.Type(SysExDlg::kBeatId, "2:1:0");
        t.Select(SysExDlg::kTrackId, 1);
        t.Press(IDOK);
    });
    EXPECT_TRUE(zt::dlg::EditSysEx(world.context, event));
    ASSERT_EQ(boxes.Count(), 1u);
    ExpectOneOperation(event, "Edit System Exclusive", {0xF0, 0x43, 0x10, 0xF7},
                       {0xF0, 0x41, 0x10, 0x42, 0x12, 0x7F, 0xF7});
}

TEST_F(MidiEventDialogs, SysExLoadsAndSavesTheMessageText) {
    zt::test::TempDir dir;
    {
        std::ofstream(dir / "in.syx", std::ios::binary) << "\xF0\x7E\xF7";
        // This file lacks the closing 0xF7, so it is not a complete message.
        std::ofstream(dir / "bad.syx", std::ios::binary) << "\xF0\x7E";
    }
    // The answers are used up in this order: the first Load gets the damaged file, the second the
    // good one, and Save gets the output path.
    std::vector<std::string> answers{(dir / "bad.syx").string(), (dir / "in.syx").string(), (dir / "out.syx").string()};
    std::vector<TOpenSaveData> asked;
    TFileDialogDriverScope files([&](bool, TOpenSaveData& data) {
        // The request is copied before the file name is filled in, so asked keeps the title,
        // filter and extension as the dialog set them.
        asked.push_back(data);
        // A request beyond the three planned is cancelled, and the count of asked below would then
        // show it.
        if (answers.empty()) return IDCANCEL;
        data.fileName = answers.front();
        answers.erase(answers.begin());
        return IDOK;
    });
    zt::test::MessageBoxRecorder boxes;
    auto event = Message({0x01});
    auto person = Person(SysExDlg::kResourceId, [&](TDialog&, TDialogTester& t) {
        t.Click(SysExDlg::kLoadId);
        EXPECT_EQ(t.Text(SysExDlg::kMessageId), "0x01") << "a damaged file changes nothing";
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_NE(boxes.Shown()[0].text.find("\"bad.syx\" does not hold one system exclusive message"),
                  std::string::npos);
        t.Click(SysExDlg::kLoadId);
        // Loaded bytes are written in another form than the event's own: upper case, no 0x, and a
        // space before each. ParseSysExText reads both.
        EXPECT_EQ(t.Text(SysExDlg::kMessageId), " F0 7E F7");
        // Save writes what the edit holds at that moment, and the file stays even though the
        // dialog is then cancelled.
        t.Click(SysExDlg::kSaveId);
        t.Press(IDCANCEL);
    });
    EXPECT_FALSE(zt::dlg::EditSysEx(world.context, event));
    EXPECT_EQ(event->GetData(), Bytes{0x01}) << "Cancel keeps the event whatever was loaded";
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].title, "Open SysEx File");
    EXPECT_EQ(asked[2].title, "Save SysEx File");
    EXPECT_EQ(asked[2].filter, "SysEx (*.SYX)|*.syx|All Files (*.*)|*.*|");
    EXPECT_EQ(asked[2].defaultExt, "syx");
    // The file holds the three raw bytes, not their text. Binary mode keeps them from being
    // translated on the way in.
    std::ifstream saved(dir / "out.syx", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "\xF0\x7E\xF7");
}

TEST_F(MidiEventDialogs, ChecksumButtonSkipsTheHeaderTheSettingNames) {
    // This message begins with 0x41 and has no 0xF0 in front, so its header is four bytes long.
    world.config->SetInt("SysEx.NumberToSkip", 4);
    auto event = Message({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x00, 0xF7});
    auto person = Person(SysExDlg::kResourceId, [](TDialog& d, TDialogTester& t) {
        t.Click(SysExDlg::kChecksumId);
        // The bytes from 0x40 up to the end byte add up to 0xBF. The low seven bits are 0x3F, and
        // 0x80 - 0x3F = 0x41. It is written without a prefix into the place before 0xf7.
        EXPECT_EQ(t.Text(SysExDlg::kMessageId), "0x41;0x10;0x42;0x12;0x40;0x00;0x7f;0x00;41;0xf7");
        auto* message = dynamic_cast<TEdit*>(d.ChildWithId(SysExDlg::kMessageId));
        ASSERT_NE(message, nullptr);
        // Each token takes five characters with its semicolon, so the fifth starts at 4 * 5 = 20,
        // and three tokens end at 34. The checksum then goes into the token after the selection.
        message->SetSelection(20, 34);  // 0x40;0x00;0x7f
        t.Click(SysExDlg::kChecksumId);
        EXPECT_EQ(t.Text(SysExDlg::kMessageId), "0x41;0x10;0x42;0x12;0x40;0x00;0x7f;41;41;0xf7");
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_TRUE(zt::dlg::EditSysEx(world.context, event));
    // The bare 41 in the text is read as hexadecimal, so both places hold 0x41.
    EXPECT_EQ(event->GetData(), (Bytes{0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x41, 0x41, 0xF7}));
}

TEST(SysExText, ReadsHexTokensBetweenAnySeparatorsAndRefusesTheRest) {
    // Tabs and colons separate too, and a single digit is a whole byte: "1" gives 0x01.
    EXPECT_EQ(zt::dlg::ParseSysExText("\tF0,,0x7e ; 1:\t\tf7;"), (Bytes{0xF0, 0x7E, 0x01, 0xF7}));
    // Refused are texts without any byte, a value of more than two digits, a sign, a prefix with
    // no digits after it, and a letter outside the hexadecimal ones. One bad token refuses the
    // whole text.
    for (const char* bad : {"", " ;, ", "F0 100 F7", "F0 -1 F7", "F0 0x F7", "F0 G7"}) {
        EXPECT_FALSE(zt::dlg::ParseSysExText(bad)) << bad;
    }
    EXPECT_EQ(zt::dlg::FormatSysExText({0xF0, 0x43, 0x10}), "0xf0;0x43;0x10");
}

TEST(SysExChecksum, SumsTheCountedTokensAndReplacesTheOldOne) {
    struct Case {
        const char* text;
        int selStart;
        int selEnd;
        const char* written;
        int checksum;
    };
    // In the first row the five header bytes are skipped and the rest up to F7 adds up to 0xBF,
    // which gives 0x41. The third row shows that the separators are kept. In the fourth,
    // characters 16 to 27 are the tokens 40 00 7F 00. In the fifth nothing follows the selection,
    // so the checksum is appended. The last has nothing between header and end byte, so there is
    // no result.
    const Case cases[] = {
        // Header of five, address and data, the old checksum, the end byte.
        {" F0 41 10 42 12 40 00 7F 00 00 F7", 0, 0, " F0 41 10 42 12 40 00 7F 00 41 F7", 0x41},
        {" F0 41 10 42 12 40 00 7F 00 33 F7", 0, 0, " F0 41 10 42 12 40 00 7F 00 0E F7", 0x0E},
        {"F0,41;10 42:12\t40 00 7F 00 00 F7", 0, 0, "F0,41;10 42:12\t40 00 7F 00 41 F7", 0x41},
        {" F0 41 10 42 12 40 00 7F 00 00 F7", 16, 27, " F0 41 10 42 12 40 00 7F 00 41 F7", 0x41},
        {" 40 00 7F", 0, 9, " 40 00 7F 41", 0x41},
        {" 01 02 03 04 05 F7", 0, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        // An empty selection, with start equal to end, makes the count of five decide where the
        // sum begins. With a selection the count does not matter: the row " 40 00 7F" has just
        // three tokens and still gets its checksum.
        const auto written = zt::dlg::WriteSysExChecksum(c.text, c.selStart, c.selEnd, 5);
        if (!c.written) {
            EXPECT_FALSE(written) << c.text;
            continue;
        }
        ASSERT_TRUE(written) << c.text;
        EXPECT_EQ(written->text, c.written) << c.text;
        EXPECT_EQ(written->checksum, c.checksum) << c.text;
    }
}

TEST_F(MidiEventDialogs, DispatchOpensEachKindsDialogAndCancelKeepsEverything) {
    // This event alone has no track. Opening its dialog gives it the current one, which is a
    // change of its own and remains after Cancel.
    auto control = Control({7, 100}, false);
    auto wheel = Wheel({0, 64});
    auto message = Message({0x43, 0xF7});
    std::vector<int> opened;
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        if (d.GetTemplateId() == zt::ids::kWarningDialog) {  // the track list names its new current track
            t.Press(IDOK);
            return;
        }
        opened.push_back(d.GetTemplateId());
        // Each dialog has its own id for the beat edit, so it is looked up by the template id. A
        // dialog that is not in the map fails the assertion below.
        const std::map<int, int> beats{{MidiEventDlg::kResourceId, MidiEventDlg::kBeatId},
                                       {PitchWheelDlg::kResourceId, PitchWheelDlg::kBeatId},
                                       {SysExDlg::kResourceId, SysExDlg::kBeatId}};
        ASSERT_EQ(beats.count(d.GetTemplateId()), 1u) << d.GetTemplateId();
        // A new beat is typed first, so that Cancel has something to throw away; the tick must
        // still be 480 afterwards.
        t.Type(beats.at(d.GetTemplateId()), "3:1:0");
        t.Press(IDCANCEL);
    });
    for (const std::shared_ptr<EventImpl>& event : std::vector<std::shared_ptr<EventImpl>>{control, wheel, message}) {
        const auto result = zt::dlg::EditObjectByType(world.context, event);
        // Handled says that the kind of event has a dialog, accepted that it was closed with OK. A
        // cancelled dialog is therefore handled but not accepted.
        EXPECT_TRUE(result.handled);
        EXPECT_FALSE(result.accepted);
        EXPECT_EQ(event->GetTick(), 480);
    }
    EXPECT_EQ(opened, (std::vector<int>{MidiEventDlg::kResourceId, PitchWheelDlg::kResourceId, SysExDlg::kResourceId}));
    EXPECT_EQ(control->GetData(), (Bytes{7, 100}));
    EXPECT_EQ(control->GetTrack(), world.song->GetTrackList()->GetCurrentTrack())
        << "a control change without a track is put on the current one even when cancelled";
    EXPECT_EQ(wheel->GetData(), (Bytes{0, 64}));
    EXPECT_EQ(message->GetData(), (Bytes{0x43, 0xF7}));
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit MIDI Event") << "the mended track, in an operation of its own";
    // A single undo takes the track away again and empties the store, which proves that the three
    // cancelled dialogs recorded nothing else.
    world.song->Undo();
    EXPECT_EQ(control->GetTrack(), nullptr);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Can't Undo") << "no other change was recorded";

    zt::dlg::NoteEditor noteEditor{world.context};
    world.context.SetNoteEditor(&noteEditor);
    // Activate finds its way to the dialog through the note editor set on the context. The driver
    // above is still in force and answers it, adding the fourth entry to opened.
    wheel->Activate(0, 0, 0);
    // The editor is local to this test while the context belongs to the fixture and lives longer,
    // so the pointer must not stay behind.
    world.context.SetNoteEditor(nullptr);
    EXPECT_EQ(opened.back(), PitchWheelDlg::kResourceId) << "a double click on the marker opens its dialog";

    const auto note = world.Listed();
    EXPECT_FALSE(zt::dlg::EditObjectByType(world.context, note).handled) << "a note has no event dialog";
    world.context.SetPlayBusy(true);
    EXPECT_FALSE(zt::dlg::EditMidiEvent(world.context, control));
    EXPECT_FALSE(zt::dlg::EditPitchWheel(world.context, wheel));
    EXPECT_FALSE(zt::dlg::EditSysEx(world.context, message));
    // The four are the three dispatched dialogs and the one from Activate. The three calls made
    // while playing return false and add none.
    EXPECT_EQ(opened.size(), 4u) << "no dialog while playing";
}

}  // namespace midieventdlgs_test
