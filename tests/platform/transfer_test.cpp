// A record goes into and comes out of every kind of control, and the controls' notifications
// reach the dialog's handlers.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/kit/checkbox.h"
#include "platform/kit/combobox.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/edit.h"
#include "platform/kit/listbox.h"
#include "platform/kit/radiobutton.h"
#include "platform/kit/transfer.h"

namespace {

using namespace owl;

// Runs one dialog holding many kinds of control through a full round trip. FilledArgs builds the
// record, the dialog's set-up copies it into the controls, a driver function acts on the open
// dialog while Execute runs, and OK copies the controls back into the same record, while Cancel
// leaves it as it was. Control numbers tie the template, the transfer calls and the tests
// together, so a number changed here must change there too. The order of the entries also counts,
// as radio buttons are numbered by their place in their run.
constexpr TControlTemplate kAllControls[] = {
    EditText(10, 4, 4, 80, 12, ES_AUTOHSCROLL),
    LText("Count", 11, 90, 4, 40, 8),
    AutoCheckBox("Visible", 12, 4, 20, 60, 10),
    Auto3State("Select all", 13, 70, 20, 60, 10),
    GroupBox("Clef", -1, 2, 32, 130, 40, WS_GROUP),
    AutoRadioButton("Treble", 20, 4, 42, 40, 10, WS_GROUP | WS_TABSTOP),
    Picture("CLEF", 23, 46, 42, 10, 10),
    AutoRadioButton("Bass", 21, 4, 52, 40, 10),
    AutoRadioButton("Alto", 22, 4, 62, 40, 10),
    AutoRadioButton("Brace", 30, 70, 42, 40, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Bracket", 31, 70, 52, 40, 10),
    ComboBox(40, 4, 76, 80, 60, CBS_DROPDOWNLIST | WS_GROUP),
    ComboBox(41, 90, 76, 80, 60, CBS_DROPDOWN | CBS_SORT),
    ListBox(42, 4, 92, 80, 40, LBS_SORT | LBS_MULTIPLESEL),
    ListBox(43, 90, 92, 80, 40),
    ScrollBar(50, 4, 136, 160, 10),
    ComboBox(44, 4, 150, 80, 60, CBS_DROPDOWNLIST),
    PushButton("Color...", 60, 90, 150, 40, 14),
    DefPushButton("OK", IDOK, 4, 170, 40, 14),
    PushButton("Cancel", IDCANCEL, 50, 170, 40, 14),
};
constexpr TDialogTemplate kAllDialog{900, "All Controls", 0, 0, 180, 190, "MS Shell Dlg", 8, WS_CAPTION, kAllControls};

// The record that travels through the dialog. List and combo box fields carry their strings
// together with the selection, and -1 in a radio field means that no button is checked.
struct AllArgs {
    std::string title;
    std::string count;
    bool visible = false;
    UINT selectNotes = BF_UNCHECKED;
    int clef = -1;
    int brace = -1;
    TComboBoxData instruments;
    TComboBoxData durations;
    TListBoxData tracks;
    TListBoxData staves;
    TScrollBarData volume;
    // Holds just the chosen text and no list, so the dialog has to fill control 44 itself.
    std::string channel;
};

// Works on the caller's record: the tests read the results from args after Execute, so args must
// outlive the dialog.
class AllDlg : public TTransferDialog<AllArgs> {
public:
    AllDlg(TWindow* parent, AllArgs& args) : TTransferDialog(parent, kAllDialog, args) {}
    TEdit title{this, 10};  // declared by the dialog, bound to the template's control 10

protected:
    // The one list of transfers serves both directions, with info passed on to each call. A new
    // field needs a line here to be shown and read back.
    void DoTransferData(const TTransferInfo& info, AllArgs& a) override {
        TransferEditData(info, title, a.title);
        TransferStaticData(info, 11, a.count);
        TransferCheckBoxData(info, 12, a.visible);
        TransferCheckBoxData(info, 13, a.selectNotes);
        // Names the first button of the run, and the field holds the place within it: 20, 21 and
        // 22 give 0, 1 and 2. Button 30 opens the next group with WS_GROUP and counts from 0
        // again.
        TransferRadioButtonData(info, 20, a.clef);
        TransferRadioButtonData(info, 30, a.brace);
        TransferComboBoxData(info, 40, a.instruments);
        TransferComboBoxData(info, 41, a.durations);
        TransferListBoxData(info, 42, a.tracks);
        TransferListBoxData(info, 43, a.staves);
        TransferScrollBarData(info, 50, a.volume);
        TransferComboBoxData(info, 44, a.channel);
    }
};

// The values are chosen so that a wrong mapping shows: the selections in the sorted controls have
// other indexes there than in the record.
AllArgs FilledArgs() {
    AllArgs a;
    a.title = "Violin I";
    a.count = "42";
    a.visible = true;
    a.selectNotes = 5;  // any state but 0 and 1 shows indeterminate
    a.clef = 2;
    a.brace = 0;
    for (const char* name : {"Piano", "Organ", "Flute"}) a.instruments.AddString(name);
    a.instruments.Select(1);
    // The second argument marks the selected entry. Minim is index 2 here but index 1 in the
    // sorted combo box.
    for (const char* name : {"Quaver", "Crotchet", "Minim"}) a.durations.AddString(name, std::string(name) == "Minim");
    for (const char* name : {"Tenor", "Alto", "Bass", "Soprano"}) a.tracks.AddString(name);
    // Tenor and Soprano, at 0 and 3 in this order, stand at 3 and 2 once the list box has sorted
    // them.
    a.tracks.Select(0);
    a.tracks.Select(3);
    for (const char* name : {"Top", "Middle", "Bottom"}) a.staves.AddString(name);
    a.staves.Select(2);
    a.volume = {0, 127, 100};
    a.channel = "3";
    return a;
}

class TransferTest : public ::testing::Test {};

// The channel list is filled before the transfer, as a dialog's set-up would.
class ChannelDlg : public AllDlg {
public:
    using AllDlg::AllDlg;

protected:
    // The base set-up copies the record in and must come last: channel "3" can be selected only in
    // a list that already holds it, where it has index 2.
    void SetupWindow() override {
        auto* channels = GetControl<TComboBox>(44);
        for (int i = 1; i <= 16; ++i) channels->AddString(std::to_string(i));
        AllDlg::SetupWindow();
    }
};

TEST_F(TransferTest, RecordGoesIntoEveryControlKind) {
    AllArgs args = FilledArgs();
    ChannelDlg dialog(nullptr, args);
    // Must be in place before Execute, which runs the modal dialog and returns only once the
    // function has pressed OK or Cancel.
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        EXPECT_EQ(t.Text(10), "Violin I");
        EXPECT_EQ(t.Text(11), "42");
        EXPECT_EQ(t.Check(12), BF_CHECKED);
        EXPECT_EQ(t.Check(13), BF_INDETERMINATE);
        // Clef 2 is the third radio button of the run: the picture between them does not count.
        EXPECT_EQ(t.Check(20), BF_UNCHECKED);
        EXPECT_EQ(t.Check(21), BF_UNCHECKED);
        EXPECT_EQ(t.Check(22), BF_CHECKED);
        EXPECT_EQ(t.Check(30), BF_CHECKED);
        EXPECT_EQ(t.Check(31), BF_UNCHECKED);
        EXPECT_EQ(t.Items(40), (std::vector<std::string>{"Piano", "Organ", "Flute"}));
        EXPECT_EQ(t.SelIndex(40), 1);
        // A sorted combo box sorts the record's list and selects the record's choice.
        EXPECT_EQ(t.Items(41), (std::vector<std::string>{"Crotchet", "Minim", "Quaver"}));
        EXPECT_EQ(t.SelIndex(41), 1);
        EXPECT_EQ(t.Text(41), "Minim");
        EXPECT_EQ(t.Items(42), (std::vector<std::string>{"Alto", "Bass", "Soprano", "Tenor"}));
        EXPECT_EQ(t.SelIndexes(42), (std::vector<int>{2, 3}));
        EXPECT_EQ(t.SelIndexes(43), (std::vector<int>{2}));
        EXPECT_EQ(d.GetControl<TScrollBar>(50)->GetPosition(), 100);
        EXPECT_EQ(t.SelIndex(44), 2);
        EXPECT_EQ(t.Text(44), "3");
        t.Press(IDOK);
    });
    ASSERT_EQ(dialog.Execute(), IDOK);
    // Nothing changed: the record comes back as it went in, the tri-state read as 2.
    EXPECT_EQ(args.title, "Violin I");
    EXPECT_EQ(args.selectNotes, BF_INDETERMINATE);
    EXPECT_EQ(args.clef, 2);
    EXPECT_EQ(args.instruments.GetSelIndex(), 1);
    // The control had Minim at index 1. The way back turns that into the record's own index 2.
    EXPECT_EQ(args.durations.GetSelIndex(), 2);
    EXPECT_EQ(args.tracks.GetSelIndices(), (std::vector<int>{0, 3}));
    EXPECT_EQ(args.channel, "3");
}

TEST_F(TransferTest, WhatAPersonChangesComesOutOnOk) {
    AllArgs args = FilledArgs();
    ChannelDlg dialog(nullptr, args);
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        t.Type(10, "Viola");
        t.Click(12);  // checked -> unchecked
        t.Click(13);  // indeterminate -> unchecked
        t.Click(13);  // unchecked -> checked
        t.Click(21);
        t.Click(31);
        t.Select(40, 2);
        // The typed text matches no entry, so the record comes back with index -1 and the text
        // itself as its selection.
        t.Type(41, "Breve");       // typed, not in the list
        t.SelectMany(42, {0, 1});  // Alto, Bass in the sorted list
        t.Select(43, 0);
        d.GetControl<TScrollBar>(50)->UserScroll(SB_THUMBPOSITION, 64);
        // The list starts at "1", so index 15 is channel "16".
        t.Select(44, 15);
        t.Press(IDOK);
    });
    ASSERT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(args.title, "Viola");
    EXPECT_EQ(args.count, "42");
    EXPECT_FALSE(args.visible);
    EXPECT_EQ(args.selectNotes, BF_CHECKED);
    EXPECT_EQ(args.clef, 1);
    EXPECT_EQ(args.brace, 1);
    EXPECT_EQ(args.instruments.GetSelIndex(), 2);
    EXPECT_EQ(args.instruments.GetSelString(), "Flute");
    EXPECT_EQ(args.durations.GetSelIndex(), -1);
    EXPECT_EQ(args.durations.GetSelString(), "Breve");
    // Indexes into the record's own order, not the sorted control's.
    EXPECT_EQ(args.tracks.GetSelIndices(), (std::vector<int>{1, 2}));
    EXPECT_EQ(args.staves.GetSelIndices(), (std::vector<int>{0}));
    EXPECT_EQ(args.volume.position, 64);
    EXPECT_EQ(args.channel, "16");
}

// Every case starts from clef 2, button 22 checked, and changes the buttons through the program
// before OK. With 22 unchecked or disabled, no button qualifies and the field becomes -1.
TEST_F(TransferTest, RadioGroupReadsTheFirstEnabledCheckedButtonOrNone) {
    struct Case {
        const char* name;
        std::function<void(TDialog&)> act;
        int clef;
    };
    const Case cases[] = {
        {"none checked", [](TDialog& d) { d.GetControl<TRadioButton>(22)->Uncheck(); }, -1},
        {"checked but disabled", [](TDialog& d) { d.GetControl<TRadioButton>(22)->EnableWindow(false); }, -1},
        {"two checked by the program", [](TDialog& d) { d.GetControl<TRadioButton>(21)->Check(); }, 1},
    };
    for (const Case& c : cases) {
        // A new record and dialog for each case, so that no case sees the buttons or results of
        // the one before.
        AllArgs args = FilledArgs();
        ChannelDlg dialog(nullptr, args);
        TDialogDriverScope driver([&](TDialog& d) {
            c.act(d);
            TDialogTester(d).Press(IDOK);
        });
        ASSERT_EQ(dialog.Execute(), IDOK) << c.name;
        EXPECT_EQ(args.clef, c.clef) << c.name;
        EXPECT_EQ(args.brace, 0) << c.name;  // the other group is untouched
    }
}

// Button 20 takes the check from 22, which is in its run, while 30 in the other group keeps its
// own.
TEST_F(TransferTest, ClickingARadioButtonUnchecksOnlyItsOwnGroup) {
    AllArgs args = FilledArgs();
    ChannelDlg dialog(nullptr, args);
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        t.Click(20);
        EXPECT_EQ(t.Check(20), BF_CHECKED);
        EXPECT_EQ(t.Check(22), BF_UNCHECKED);
        EXPECT_EQ(t.Check(30), BF_CHECKED);
        t.Click(20);  // a second click leaves it checked
        EXPECT_EQ(t.Check(20), BF_CHECKED);
        t.Press(IDCANCEL);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    // The dialog showed place 0 when it closed, but Cancel copies nothing back.
    EXPECT_EQ(args.clef, 2);
}

TEST_F(TransferTest, NotificationsReachTheDialogsHandlers) {
    AllArgs args = FilledArgs();
    ChannelDlg dialog(nullptr, args);
    std::vector<std::string> log;
    // The handler asks the control for its selection, so the logged "instrument 2" also shows that
    // the new index is in place before the notification arrives.
    dialog.SetNotifyHandler(40, CBN_SELCHANGE, [&] {
        log.push_back("instrument " + std::to_string(dialog.GetControl<TComboBox>(40)->GetSelIndex()));
    });
    dialog.SetNotifyHandler(10, EN_KILLFOCUS, [&] { log.emplace_back("title lost focus"); });
    dialog.SetNotifyHandler(10, EN_CHANGE, [&] { log.push_back("title " + dialog.title.GetText()); });
    // Registered without a code, this handler receives the control's different notifications and
    // picks out two of them by number.
    dialog.SetNotifyHandler(41, [&](int code) {
        if (code == CBN_EDITCHANGE || code == CBN_KILLFOCUS) log.push_back("duration " + std::to_string(code));
    });
    dialog.SetNotifyHandler(42, LBN_SELCHANGE, [&] { log.push_back("tracks"); });
    dialog.SetCommandHandler(60, [&] { log.push_back("colour"); });
    dialog.SetNotifyHandler(12, BN_CLICKED, [&] { log.push_back("visible clicked"); });
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        // An edit reports every change of its text, the set-up transfer's too.
        EXPECT_EQ(log, std::vector<std::string>{"title Violin I"});
        // Drops the entry from the set-up, so that the expected list below begins with the first
        // typed letter.
        log.clear();
        // Changes made by the program to lists send nothing.
        d.GetControl<TComboBox>(40)->SetSelIndex(0);
        d.GetControl<TListBox>(42)->SetSelIndex(1);
        EXPECT_TRUE(log.empty());
        // Typing works letter by letter, so the edit reports "V" and then "V2". It loses the focus
        // when the next line moves on to control 40.
        t.Type(10, "V2");
        t.Select(40, 2);
        t.Type(41, "Se");
        // The click takes the focus from combo box 41 first, so its code 4, CBN_KILLFOCUS, is
        // logged before the button's command.
        t.Click(60);
        t.SelectMany(42, {1});
        t.Click(12);
        t.Press(IDCANCEL);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    // The order is part of the check. The two entries "duration 5" are CBN_EDITCHANGE for "S" and
    // for "Se".
    const std::vector<std::string> expected{"title V",    "title V2",       "title lost focus", "instrument 2",
                                            "duration 5", "duration 5",     "duration 4",       "colour",
                                            "tracks",     "visible clicked"};
    EXPECT_EQ(log, expected);
}

TEST_F(TransferTest, AFocusLostHandlerCanTakeTheFocusBack) {
    // A dialog that refuses to let an edit go while its text is unusable puts the focus back
    // from the edit's focus-lost notification; the focus must stay there.
    AllArgs args = FilledArgs();
    ChannelDlg dialog(nullptr, args);
    int refusals = 0;
    dialog.SetNotifyHandler(10, EN_KILLFOCUS, [&] {
        // Lets the focus go once there is text, so the second attempt to leave succeeds.
        if (!dialog.title.GetText().empty()) return;
        ++refusals;
        dialog.title.SetFocus();
    });
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        t.Type(10, "");
        t.Focus(12);
        EXPECT_EQ(t.FocusedId(), 10);
        // Exactly one refusal: putting the focus back inside the handler must not set off a
        // further focus-lost notification from the same edit.
        EXPECT_EQ(refusals, 1);
        t.Type(10, "Viola");
        t.Focus(12);
        EXPECT_EQ(t.FocusedId(), 12);
        EXPECT_EQ(refusals, 1);
        t.Press(IDCANCEL);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
}

TEST_F(TransferTest, ScreenshotOfEveryControlKind) {
    AllArgs args = FilledArgs();
    ChannelDlg dialog(nullptr, args);
    // Create without Execute opens the dialog without a modal loop, so no driver is needed and the
    // test destroys the window itself.
    ASSERT_TRUE(dialog.Create());
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(TDialogTester(dialog).SaveImage("screenshots/all-controls.png"));
    dialog.Destroy();
}

// Selecting by text ignores case, so "two" finds "Two" and gives back the entry's own spelling. A
// text not in the list is kept with index -1, while an index past the end, 5 with two entries,
// clears both the index and the text.
TEST(ComboBoxData, SelectionByIndexAndText) {
    TComboBoxData data;
    data.AddString("One");
    data.AddStringItem("Two", 22);
    data.SelectString("two");
    EXPECT_EQ(data.GetSelIndex(), 1);
    EXPECT_EQ(data.GetSelString(), "Two");
    EXPECT_EQ(data.GetItemDatas()[1], 22u);
    data.SelectString("Three");
    EXPECT_EQ(data.GetSelIndex(), -1);
    EXPECT_EQ(data.GetSelString(), "Three");
    data.Select(5);
    EXPECT_EQ(data.GetSelIndex(), -1);
    EXPECT_EQ(data.GetSelString(), "");
}

}  // namespace
