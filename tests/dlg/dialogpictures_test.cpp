// A picture of every dialog of the program, one file a dialog named by its resource id
// (screenshots/dialog-<id>.png under the build folder), made through the dialog's own class
// where it has one, so that a person can look for clipped texts and overlapping controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dlg/aboutdlg.h"
#include "dlg/accidentdlg.h"
#include "dlg/addstavedlg.h"
#include "dlg/channelpressuredlg.h"
#include "dlg/choosetrackdlg.h"
#include "dlg/controlchangedlg.h"
#include "dlg/deletedlg.h"
#include "dlg/displayprefsdlg.h"
#include "dlg/editnotedlg.h"
#include "dlg/edittrackdlg.h"
#include "dlg/gotodlg.h"
#include "dlg/insertdlg.h"
#include "dlg/layoutdlg.h"
#include "dlg/metronomedlg.h"
#include "dlg/mididevicedlg.h"
#include "dlg/noteeditor.h"
#include "dlg/pastespecialdlg.h"
#include "dlg/pitchwheeldlg.h"
#include "dlg/processdlg.h"
#include "dlg/selectdlg.h"
#include "dlg/stavetitledlg.h"
#include "dlg/sysexdlg.h"
#include "dlg/userprefsdlg.h"
#include "dlg/warningdlg.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/resource.h"
#include "support/note_world.h"
#include "support/track_world.h"

namespace dialogpictures_test {

using namespace owl;
namespace dlg = zt::dlg;

// Saves a picture of each dialog in the resource table, going through the dialog's own class or,
// for ids without an entry, a plain dialog made from the template. One function per class fills a
// record with sample values, builds the dialog and passes it to Snap, which runs it, saves the
// picture and cancels. OwnClasses maps resource ids to these functions, and the single test at the
// end walks the table and calls the matching one. The path is made from the id, with an optional
// suffix for a second form of the same dialog, so the table's ids have to be unique.
std::string PicturePath(int id, const std::string& form = "") {
    // Succeeds quietly when the folder already exists, so each call can make sure of it. The path
    // is relative to the working directory.
    std::filesystem::create_directories("screenshots");
    return "screenshots/dialog-" + std::to_string(id) + form + ".png";
}

// Runs a modal dialog, saves its picture once set up (after act), and cancels it.
void Snap(TDialog& dialog, const std::string& path, const std::function<void(TDialogTester&)>& act = {}) {
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        if (act) act(t);
        // Handles the messages still waiting after act, so that the picture shows its changes
        // painted.
        TDialogTester::Pump();
        // A failed save is reported without leaving the driver, so the dialog is still cancelled
        // and the remaining pictures can be made.
        EXPECT_TRUE(t.SaveImage(path)) << path;
        t.Press(IDCANCEL);
    });
    dialog.Execute();
}

// One name for each of the 128 MIDI controller numbers, 0 to 127, with the number in front so that
// entries can be told apart.
std::vector<std::string> ControllerNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 128; ++i) names.push_back(std::to_string(i) + " Controller");
    return names;
}

void EditTrack() {
    zt::test::TrackWorld world;
    auto piano = world.Listed("Piano");
    dlg::EditTrackArgs args;
    args.title = "Piano";
    // A full list of 128 instruments with only the first selected.
    for (int i = 0; i < 128; ++i) args.instruments.AddString("Instrument " + std::to_string(i), i == 0);
    args.channel = 1;
    args.patch = 1;
    args.velocity = 100;
    // The counts are texts of different lengths, from one to four digits, to show how the fields
    // hold them.
    args.notesCount = "1234";
    args.beamsCount = "56";
    args.tiesCount = "7";
    args.slursCount = "8";
    COLORREF colour = RGB(200, 40, 40);
    dlg::EditTrackDlg dialog(
        nullptr, args, &world.context, piano, [](const std::string&) { return std::shared_ptr<Track>(); }, colour);
    Snap(dialog, PicturePath(dlg::EditTrackDlg::kResourceId));
}

// Both forms of the MIDI filter dialog.
void MidiFilters() {
    dlg::PasteSpecialDlg::FilterMap filters;
    // Each filter kind gets a default filter, so both dialogs below start from a complete map.
    for (MidiFilterKind kind : kMidiFilterKinds) filters[kind] = MidiFilter();
    dlg::PasteSpecialDlg basic(nullptr, ControllerNames(), &filters, dlg::PasteSpecialDlg::kChooseFilterIndex,
                               "Set Filters");
    Snap(basic, PicturePath(dlg::PasteSpecialDlg::kResourceId));
    dlg::PasteSpecialDlg advanced(nullptr, ControllerNames(), &filters, dlg::PasteSpecialDlg::kChooseFilterIndex,
                                  "Set Filters");
    // The advanced form is reached by pressing its button in the running dialog, before the
    // picture is taken. The suffix keeps it from overwriting the basic form's file.
    Snap(advanced, PicturePath(dlg::PasteSpecialDlg::kResourceId, "-advanced"),
         [](TDialogTester& t) { t.Press(dlg::PasteSpecialDlg::kAdvancedId); });
}

void Warning() {
    // Two sentences, long enough to show how the message is laid out in its space.
    dlg::WarningArgs args{"This track has notes on it. Deleting the track deletes its notes as well.", false};
    dlg::WarningDlg dialog(nullptr, args, "");
    Snap(dialog, PicturePath(dlg::WarningDlg::kResourceId));
}

void Processing() {
    dlg::ProcessDlg dialog(nullptr);
    // This dialog is created without a modal Execute, so Snap and its driver do not apply. It is
    // made, pumped, pictured and destroyed by hand; if creation fails, the function returns before
    // using the window.
    ASSERT_TRUE(dialog.Create());
    dialog.SetProgressText("Reading track 3 of 12...");
    // Lets the new progress text be painted before the picture is taken.
    TDialogTester::Pump();
    EXPECT_TRUE(TDialogTester(dialog).SaveImage(PicturePath(dlg::ProcessDlg::kResourceId)));
    dialog.Destroy();
}

void EditStave() {
    zt::test::TrackWorld world;
    // Sample values for the stave's fields; the title and note count give the dialog real text to
    // lay out.
    zt::data::AddStaveArgs args;
    args.title = "Treble";
    args.selectNotes = 2;
    args.spaceAbove = 2;
    args.spaceBelow = 1;
    args.notesCount = 1234;
    dlg::AddStaveDlg dialog(nullptr, args, world.context, nullptr, {});
    Snap(dialog, PicturePath(dlg::AddStaveDlg::kResourceId));
}

void StaveTitles() {
    zt::test::TrackWorld world;
    dlg::StaveTitleArgs args{"Treble", 0, {}};
    dlg::StaveTitleDlg dialog(nullptr, args, world.context, nullptr, {});
    Snap(dialog, PicturePath(dlg::StaveTitleDlg::kResourceId));
}

// Both faces of the pitch controls: the MIDI number, and the drum list of a drum head.
void EditNote() {
    zt::test::NoteWorld world;
    // Patch and drum names go into the context before the dialogs are built, 128 of each, so that
    // their lists have something to show.
    for (int i = 0; i < 128; ++i)
        world.context.GetSupportLists().patchNames.push_back("Acoustic Grand Piano " + std::to_string(i));
    world.context.GetSupportLists().drumNames.assign(128, "Electric Bass Drum");
    for (const bool drum : {false, true}) {
        // The drum note is placed at tick 960, away from the normal one at 0, as both are added to
        // the same world.
        auto note = world.Listed({.tick = drum ? 960 : 0, .headKind = drum ? Note::kDrumHead : Note::kNormalHead});
        // The record is taken from the note itself, so its head kind decides which pitch control
        // is shown; only the aftertouch text is filled in by hand.
        zt::dlg::EditNoteArgs args = zt::dlg::NoteArgsOf(world.context, *note);
        args.afterTouchText = "0000:40 0010:7F ";
        dlg::EditNoteDlg dialog(nullptr, args, world.context, 0, true);
        // The normal head gets the plain file name, which the test looks for, and the drum head a
        // file of its own.
        Snap(dialog, PicturePath(dlg::EditNoteDlg::kResourceId, drum ? "-drum" : ""));
    }
}

void EditAccidental() {
    // A negative value with a fraction, to show the field with a sign and a decimal point.
    dlg::AccidentArgs args{-12.5, true, "inches"};
    dlg::AccidentDlg dialog(nullptr, args);
    Snap(dialog, PicturePath(dlg::AccidentDlg::kResourceId));
}

void ChannelPressure() {
    // The longest kind of sample position, with three digits at both ends, shows whether the field
    // is wide enough.
    dlg::ChannelPressureArgs args{"112:4:239", "0x7F", {}};
    args.tracks.AddString("Acoustic Bass", true);
    dlg::ChannelPressureDlg dialog(nullptr, args, true);
    Snap(dialog, PicturePath(dlg::ChannelPressureDlg::kResourceId));
}

void MidiEventPicture() {
    dlg::MidiEventArgs args{"112:4:239", "0x7F", {}, {}};
    args.tracks.AddString("Acoustic Bass", true);
    // A long controller name, to show how much of it the list has room for.
    args.controllers.AddString("Portamento Control (Fine)", true);
    dlg::MidiEventDlg dialog(nullptr, args, true);
    Snap(dialog, PicturePath(dlg::MidiEventDlg::kResourceId));
}

void PitchWheelPicture() {
    dlg::PitchWheelArgs args{"112:4:239", "0x7F", "0x40", {}};
    args.tracks.AddString("Acoustic Bass", true);
    dlg::PitchWheelDlg dialog(nullptr, args, true);
    Snap(dialog, PicturePath(dlg::PitchWheelDlg::kResourceId));
}

void SysExPicture() {
    zt::test::NoteWorld world;
    // A complete message of eleven bytes, from the 0xf0 that starts a system exclusive message to
    // the 0xf7 that ends it.
    dlg::SysExArgs args{"112:4:239", "0xf0;0x41;0x10;0x42;0x12;0x40;0x00;0x7f;0x00;0x41;0xf7", {}};
    args.tracks.AddString("Acoustic Bass", true);
    dlg::SysExDlg dialog(nullptr, args, world.context);
    Snap(dialog, PicturePath(dlg::SysExDlg::kResourceId));
}

void About() {
    dlg::AboutArgs args{"Build No 44", "Zentavo 2.6 for Linux"};
    dlg::AboutDlg dialog(nullptr, args);
    Snap(dialog, PicturePath(dlg::AboutDlg::kResourceId));
}

void MidiDevices() {
    dlg::MidiDeviceArgs args;
    for (const char* name : {"Built-in Synthesizer", "USB MIDI Interface Port 1"}) {
        // Both names go into all four output lists, but they are added as selected only in the
        // player's.
        for (auto* list : {&args.player, &args.passThrough, &args.metronome, &args.notePlayer})
            list->AddString(name, list == &args.player);
    }
    args.recorder.AddString("USB MIDI Interface Port 1", true);
    args.echoWhileRecording = true;
    dlg::MidiDeviceDlg dialog(nullptr, args, nullptr);
    Snap(dialog, PicturePath(dlg::MidiDeviceDlg::kResourceId));
}

void Metronome() {
    // The values are given by position, so the order of the record's fields matters: a field added
    // or moved there shifts the values after it.
    dlg::MetronomeArgs args{false, true, 50, 120, 300, 10, 1, 60, 100, 200, 10, 1, 2, {}};
    args.devices.AddString("Built-in Synthesizer", true);
    dlg::MetronomeDlg dialog(nullptr, args, nullptr, {MidiDevice(0, "Built-in Synthesizer")});
    Snap(dialog, PicturePath(dlg::MetronomeDlg::kResourceId));
}

// The stave, track and region commands' dialogs as their commands open them.
void Goto() {
    dlg::GotoArgs args{"p1", true};
    dlg::GotoDlg dialog(nullptr, args);
    Snap(dialog, PicturePath(dlg::GotoDlg::kResourceId));
}

void ChooseTrack() {
    dlg::ChooseTrackArgs args;
    // The selected index is below zero only until a name has been selected, so the first name is
    // chosen and the others are not.
    for (const char* name : {"Acoustic Grand Piano, right hand", "Left Hand", "Untitled Track 3"})
        args.AddString(name, args.GetSelIndex() < 0);
    dlg::ChooseTrackDlg dialog(nullptr, args);
    Snap(dialog, PicturePath(dlg::ChooseTrackDlg::kResourceId));
}

void InsertRegion() {
    dlg::InsertArgs args;
    dlg::InsertDlg dialog(nullptr, args);
    // The length is typed into the running dialog, since the record is left at its defaults.
    Snap(dialog, PicturePath(dlg::InsertDlg::kResourceId),
         [](TDialogTester& t) { t.Type(dlg::InsertDlg::kLengthId, "12:3:120"); });
}

void DeleteRegion() {
    dlg::DeleteArgs args;
    dlg::DeleteDlg dialog(nullptr, args);
    Snap(dialog, PicturePath(dlg::DeleteDlg::kResourceId));
}

// Select as its command opens it, the low side on a pitch and the high side on "[all]";
// Layout on the context's starting values.
void Select() {
    zt::test::NoteWorld world;
    // The names have to be in the context before FillSelectLists is called with it.
    for (int i = 0; i < 128; ++i)
        world.context.GetSupportLists().patchNames.push_back("Acoustic Grand Piano " + std::to_string(i));
    dlg::SelectArgs args;
    args.lowBeat = "12:3:120";
    dlg::FillSelectLists(args, *world.song, world.context);
    dlg::SelectDlg dialog(nullptr, args, world.context);
    // The low octave and pitch are chosen in the running dialog, while the high side is left as
    // the lists were filled.
    Snap(dialog, PicturePath(dlg::SelectDlg::kResourceId), [](TDialogTester& t) {
        t.Select(dlg::SelectDlg::kLowOctaveId, 3);
        t.Select(dlg::SelectDlg::kLowPitchId, 4);
    });
}

void Layout() {
    // A fresh context supplies the starting values, and the record is derived from it, not written
    // out here.
    zt::Context context;
    dlg::LayoutArgs args = dlg::MakeLayoutArgs(context);
    dlg::LayoutDlg dialog(nullptr, args);
    Snap(dialog, PicturePath(dlg::LayoutDlg::kResourceId));
}

// The preferences dialogs with every choice that enables more controls made.
void DisplayPreferences() {
    dlg::DisplayPreferencesArgs args;
    // Bar numbers every five bars and the display of a single MIDI event are chosen together, so
    // the controls that depend on these choices are enabled in one picture.
    args.barNumberType = 3;
    args.everyNBars = 5;
    args.midiEventsShown = true;
    args.midiEventsMode = 1;
    args.singleMidiEvent = 64;
    dlg::DisplayPreferencesDlg dialog(nullptr, &args);
    Snap(dialog, PicturePath(dlg::DisplayPreferencesDlg::kResourceId));
}

void UserPreferences() {
    dlg::PreferencesArgs args;
    args.undoListSize = 100;
    dlg::PreferencesDlg dialog(nullptr, &args);
    Snap(dialog, PicturePath(dlg::PreferencesDlg::kResourceId));
}

// The dialogs whose class sets them up; any other template is shown as it stands.
const std::map<int, std::function<void()>>& OwnClasses() {
    // Built once, on the first call, and keyed by the id each class declares. A new dialog class
    // needs a line here, or its template is pictured bare, without the class's set-up.
    static const std::map<int, std::function<void()>> classes = {
        {dlg::AboutDlg::kResourceId, About},
        {dlg::EditTrackDlg::kResourceId, EditTrack},
        {dlg::MidiDeviceDlg::kResourceId, MidiDevices},
        {dlg::MetronomeDlg::kResourceId, Metronome},
        {dlg::PasteSpecialDlg::kResourceId, MidiFilters},
        {dlg::WarningDlg::kResourceId, Warning},
        {dlg::ProcessDlg::kResourceId, Processing},
        {dlg::AddStaveDlg::kResourceId, EditStave},
        {dlg::EditNoteDlg::kResourceId, EditNote},
        {dlg::AccidentDlg::kResourceId, EditAccidental},
        {dlg::ChannelPressureDlg::kResourceId, ChannelPressure},
        {dlg::MidiEventDlg::kResourceId, MidiEventPicture},
        {dlg::PitchWheelDlg::kResourceId, PitchWheelPicture},
        {dlg::SysExDlg::kResourceId, SysExPicture},
        {dlg::StaveTitleDlg::kResourceId, StaveTitles},
        {dlg::GotoDlg::kResourceId, Goto},
        {dlg::ChooseTrackDlg::kResourceId, ChooseTrack},
        {dlg::InsertDlg::kResourceId, InsertRegion},
        {dlg::DeleteDlg::kResourceId, DeleteRegion},
        {dlg::SelectDlg::kResourceId, Select},
        {dlg::LayoutDlg::kResourceId, Layout},
        {dlg::DisplayPreferencesDlg::kResourceId, DisplayPreferences},
        {dlg::PreferencesDlg::kResourceId, UserPreferences},
    };
    return classes;
}

TEST(DialogPictures, EveryDialogTemplateIsPictured) {
    std::set<int> ids;
    for (const TDialogTemplate& t : res::DialogTable()) {
        // The second part of what insert returns is false for an id already seen. Two templates
        // with one id would write to the same file, and one picture would be lost.
        EXPECT_TRUE(ids.insert(t.id).second) << "template " << t.id << " twice";
        if (auto own = OwnClasses().find(t.id); own != OwnClasses().end()) {
            own->second();
        } else {
            // A template without an entry is run by the base class, so its controls appear without
            // any values filled in.
            TDialog dialog(nullptr, t.id);
            Snap(dialog, PicturePath(t.id));
        }
        // Checks the file under the plain name, so a function entered in the map under the wrong
        // id does not pass just because it saved some other picture.
        EXPECT_TRUE(std::filesystem::exists(PicturePath(t.id))) << t.id;
    }
}

}  // namespace dialogpictures_test
