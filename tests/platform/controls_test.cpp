// Control behaviour the dialogs rely on beyond the transfers: list order and search, edit
// limits and selection, check box cycles, custom controls bound by window class.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmapresource.h"
#include "platform/kit/checkbox.h"
#include "platform/kit/combobox.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/edit.h"
#include "platform/kit/listbox.h"
#include "platform/kit/scrollbar.h"
#include "platform/kit/static.h"
#include "platform/kit/window_p.h"
#include "platform/kit/windowtester.h"
#include "support/temp_dir.h"

namespace controls_test {

using namespace owl;

// The tests reach these controls by id. 1 and 3 sort their items, 2 keeps an edit field open, 4
// and 5 are an editable and a read-only edit, 6 to 8 are the three kinds of check box, and 9 is
// found by its window class. A changed id or style here changes what the tests below prove.
constexpr TControlTemplate kControls[] = {
    ComboBox(1, 4, 4, 80, 60, CBS_DROPDOWNLIST | CBS_SORT),
    ComboBox(2, 4, 20, 80, 60, CBS_SIMPLE),
    ListBox(3, 90, 4, 60, 40, LBS_SORT),
    EditText(4, 4, 40, 80, 12, ES_AUTOHSCROLL),
    EditText(5, 4, 56, 80, 12, ES_READONLY),
    AutoCheckBox("Two", 6, 4, 72, 40, 10),
    Auto3State("Three", 7, 50, 72, 40, 10),
    {8, TControlClass::Button, BS_CHECKBOX | WS_TABSTOP, 100, 72, 40, 10, "Manual", ""},
    CustomControl("SwatchControl", 9, 100, 50, 20, 10),
    DefPushButton("OK", IDOK, 4, 90, 40, 14),
};
constexpr TDialogTemplate kDialog{902, "Controls", 0, 0, 160, 110, "MS Shell Dlg", 8, WS_CAPTION, kControls};

// Stands in for control 9 of the template: the class name it returns has to be the one written in
// kControls, or the dialog refuses it.
class Swatch : public TControl {
public:
    using TControl::TControl;
    std::string GetWindowClassName() const override { return "SwatchControl"; }
    // Goes up with each call of Paint, so a test can set it to 0 and see whether a repaint
    // followed.
    int paints = 0;
    void Paint(TDC&, bool, TRect&) override { ++paints; }
};

// Gives each test its own freshly created dialog, so items, texts and selections do not carry over
// from one test to the next. If Create fails, the fatal assertion in SetUp keeps the test body
// from running.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create()); }
    void TearDown() override { dialog.Destroy(); }
    // Declared before the tester, which is constructed from it; members are built in the order
    // they are declared.
    TDialog dialog{nullptr, kDialog};
    TDialogTester t{dialog};
};

TEST_F(ControlsTest, SortedListsInsertInOrderAndSearchIgnoringCase) {
    for (int id : {1, 3}) {
        std::vector<int> indexes;
        for (const char* text : {"minim", "Crotchet", "breve", "Quaver"}) {
            indexes.push_back(id == 1 ? dialog.GetControl<TComboBox>(id)->AddString(text)
                                      : dialog.GetControl<TListBox>(id)->AddString(text));
        }
        // Each index is the place the item took at that moment: "Crotchet" goes before "minim" and
        // "breve" before both, so all three get 0, and "Quaver" goes last at 3. Ordered by
        // character code, the capitals would come before "breve".
        EXPECT_EQ(indexes, (std::vector<int>{0, 0, 0, 3})) << id;
        EXPECT_EQ(t.Items(id), (std::vector<std::string>{"breve", "Crotchet", "minim", "Quaver"})) << id;
    }
    auto* combo = dialog.GetControl<TComboBox>(1);
    struct Case {
        const char* text;
        int start;
        int prefix;
        int exact;
    };
    // The search begins with the item after start and goes round past the end, looking at the
    // start item last. With "q" from 3 it passes 0, 1 and 2 and finds "Quaver" at 3 again; -1
    // begins at the first item. The exact search also ignores case but needs the whole text, so
    // "cr" finds nothing there.
    const Case cases[] = {
        {"cr", -1, 1, -1}, {"CROTCHET", -1, 1, 1}, {"q", 3, 3, -1},  // wraps round to itself
        {"m", 2, 2, -1},   {"x", -1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combo->FindString(c.text, c.start), c.prefix) << c.text;
        EXPECT_EQ(combo->FindStringExact(c.text, c.start), c.exact) << c.text;
    }
    EXPECT_EQ(combo->SetSelString("mi"), 2);
    EXPECT_EQ(combo->GetSelString(), "minim");
    // The result is the number of items left, not an index. "minim" moves from 2 to 1 and must
    // stay the selected item.
    EXPECT_EQ(combo->DeleteString(0), 3);
    EXPECT_EQ(combo->GetSelString(), "minim");
    EXPECT_EQ(combo->DeleteString(7), -1);
    // An insert at -1 appends and does not sort: among "Crotchet", "minim" and "Quaver", "last"
    // would belong at 1, but it lands at 3.
    EXPECT_EQ(combo->InsertString("last", -1), 3);
    EXPECT_EQ(combo->GetString(9), "");
}

TEST(ComboBox, ItemsAddedBeforeTheWindowExistsAreSortedIn) {
    TDialog dialog(nullptr, kDialog);
    // Declared with the dialog as parent and the id of a template entry, the control is bound to
    // that entry in Create. Its sort style comes from the template, so until then the items stay
    // in the order they were added.
    TComboBox sorted(&dialog, 1);
    sorted.AddString("minim");
    sorted.AddString("breve");
    sorted.AddString("Crotchet");
    // Index 0 is still "minim" here, the first one added. Once the window sorts the items it
    // stands at 2, and the selection has to go with it.
    sorted.SetSelIndex(0);
    ASSERT_TRUE(dialog.Create());
    TDialogTester t(dialog);
    EXPECT_EQ(t.Items(1), (std::vector<std::string>{"breve", "Crotchet", "minim"}));
    EXPECT_EQ(sorted.GetSelString(), "minim");
    dialog.Destroy();
}

TEST(ListBox, ItemsAddedBeforeTheWindowExistsAreSortedIn) {
    TDialog dialog(nullptr, kDialog);
    TListBox sorted(&dialog, 3);
    // The index AddString returns is used at once, before a later item can move it. Each item
    // carries its first letter as data, which shows below that data and text are sorted together.
    for (const char* text : {"minim", "breve", "Crotchet"}) sorted.SetItemData(sorted.AddString(text), text[0]);
    sorted.SetSelIndex(0);
    ASSERT_TRUE(dialog.Create());
    TDialogTester t(dialog);
    EXPECT_EQ(t.Items(3), (std::vector<std::string>{"breve", "Crotchet", "minim"}));
    EXPECT_EQ(sorted.GetSelString(), "minim");
    EXPECT_EQ(sorted.GetItemData(2), std::uintptr_t{'m'});
    EXPECT_EQ(sorted.AddString("Quaver"), 3);  // later items go in order too
    dialog.Destroy();
}

// The window shows each item that comes in at its place, with the selection and the caret on
// the items they were on.
TEST_F(ControlsTest, AListsWindowShowsItsItemsAsTheyComeIn) {
    auto* list = dialog.GetControl<TListBox>(3);
    auto* view = qobject_cast<QListWidget*>(WidgetOf(list));
    ASSERT_NE(view, nullptr);
    // Reads the rows from the Qt widget itself, not from the list's own queries. "*" marks a
    // selected row and "^" the current one, so a selection and a caret that drift apart show up in
    // the text.
    const auto shown = [view] {
        std::vector<std::string> rows;
        for (int i = 0; i < view->count(); ++i) {
            rows.push_back(view->item(i)->text().toStdString() + (view->item(i)->isSelected() ? "*" : "") +
                           (view->currentRow() == i ? "^" : ""));
        }
        return rows;
    };
    for (const char* text : {"minim", "breve"}) list->AddString(text);
    list->SetSelIndex(1);
    for (const char* text : {"Crotchet", "semibreve", "Quaver", "a"}) list->AddString(text);
    // "minim" was selected at 1. "Crotchet" and "a" come in before it and push it to 3, while
    // "Quaver" and "semibreve" go after it; both marks must follow the item, not the row number.
    EXPECT_EQ(shown(), (std::vector<std::string>{"a", "breve", "Crotchet", "minim*^", "Quaver", "semibreve"}));
    EXPECT_EQ(list->GetSelString(), "minim");
}

TEST(ListBox, ScrollsSidewaysOnlyWhenItsStyleAsksForIt) {
    // A palette's list of "EVP<tab>name" entries: the tab once made the rows wider than the
    // list, and a bar the style never asked for took a row's height.
    for (const DWORD style : {DWORD{0}, DWORD{WS_HSCROLL}}) {
        // Parent and list are new for each style, since the style is set before the window is made
        // and the list is created along with its parent.
        TWindow parent;
        TListBox list(&parent, 2);
        list.SetStyle(LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | style);
        list.SetPlacement(TRect(0, 0, 180, 100));
        list.AddString("EVP\tUntitled Track 0");
        ASSERT_TRUE(parent.Create());
        auto* view = qobject_cast<QAbstractItemView*>(WidgetOf(&list));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->horizontalScrollBarPolicy(), style ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        parent.Destroy();
    }
}

TEST(ControlState, QueriesAgreeBeforeAndAfterTheWindowExists) {
    TWindow parent;
    TComboBox combo(&parent, 1);
    // The sort style is set before any item is added, so here the lists are in order even without
    // a window, and index 2 below is "minim".
    combo.SetStyle(CBS_DROPDOWN | CBS_SORT);
    TListBox list(&parent, 2);
    list.SetStyle(LBS_SORT | LBS_MULTIPLESEL);
    TEdit edit(&parent, 3);
    // Ids 1 to 3 put the controls under one another without overlap: id 1 spans 30 to 54, id 2
    // spans 60 to 84 and id 3 spans 90 to 114.
    for (TControl* control : std::initializer_list<TControl*>{&combo, &list, &edit})
        control->SetPlacement(TRect(0, control->GetId() * 30, 120, control->GetId() * 30 + 24));
    for (const char* text : {"minim", "breve", "Crotchet"}) {
        combo.SetItemData(combo.AddString(text), text[0]);
        list.SetItemData(list.AddString(text), text[0]);
    }
    combo.SetSelIndex(2);
    list.SetSelIndexes({0, 2});
    edit.SetText("Violin");
    edit.SetSelection(0, 3);
    // Replaces the selected "Vio" of "Violin", which leaves "Cello-lin". Text put in by the
    // program does not count as a modification, so the state below has no " modified" at its end.
    edit.Insert("Cello-");
    // Puts all that the queries answer into one list of texts. It runs once before Create and once
    // after, and both results are held against the same expected list, so a difference between the
    // stored and the live state shows as a differing entry.
    auto state = [&] {
        std::vector<std::string> shown;
        for (int i = 0; i < combo.GetCount(); ++i)
            shown.push_back(combo.GetString(i) + " " + static_cast<char>(combo.GetItemData(i)));
        shown.push_back("combo " + std::to_string(combo.GetSelIndex()) + " " + combo.GetText());
        for (int i = 0; i < list.GetCount(); ++i)
            shown.push_back(list.GetString(i) + " " + static_cast<char>(list.GetItemData(i)));
        for (int index : list.GetSelIndexes()) shown.push_back("list " + std::to_string(index));
        shown.push_back("edit " + edit.GetText() + (edit.IsModified() ? " modified" : ""));
        return shown;
    };
    const std::vector<std::string> expected{"breve b",    "Crotchet C", "minim m", "combo 2 minim", "breve b",
                                            "Crotchet C", "minim m",    "list 0",  "list 2",        "edit Cello-lin"};
    EXPECT_EQ(state(), expected);
    ASSERT_TRUE(parent.Create());
    EXPECT_EQ(state(), expected);
    parent.Destroy();
    // The lists go with the window; an edit keeps its text.
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(edit.GetText(), "Cello-lin");
}

TEST_F(ControlsTest, WhatTheUserDoesShowsInTheQueries) {
    auto* combo = dialog.GetControl<TComboBox>(1);
    auto* list = dialog.GetControl<TListBox>(3);
    auto* edit = dialog.GetControl<TEdit>(4);
    std::vector<std::string> log;
    // The three handlers write to one log, so the test checks the order of the notifications and
    // also that none came when the program set a selection itself.
    dialog.SetNotifyHandler(1, CBN_SELCHANGE, [&] { log.push_back("combo " + combo->GetSelString()); });
    dialog.SetNotifyHandler(3, LBN_SELCHANGE, [&] { log.push_back("list " + list->GetSelString()); });
    dialog.SetNotifyHandler(4, EN_CHANGE, [&] { log.push_back("edit " + edit->GetText()); });
    TWindowTester keys(dialog);
    // The keyboard moves on from the item the program selected.
    for (const char* text : {"minim", "breve", "Crotchet", "Quaver"}) {
        combo->AddString(text);
        list->AddString(text);
    }
    // Index 1 is "Crotchet" in the sorted lists, and one press of the down key leads to "minim" at
    // 2. The log holds no entry for "Crotchet": selecting from the program sends no notification,
    // only the key does.
    combo->SetSelIndex(1);
    list->SetSelIndex(1);
    t.Focus(1);
    keys.PressKey(VK_DOWN);
    t.Focus(3);
    keys.PressKey(VK_DOWN);
    EXPECT_EQ(combo->GetSelIndex(), 2);
    EXPECT_EQ(list->GetSelIndexes(), std::vector<int>{2});

    // Unlike a selection, a text set by the program is notified, hence "edit x" in the log. Typing
    // then replaces the "x" and notifies once for each letter.
    edit->SetText("x");
    t.Type(4, "Tie");
    EXPECT_TRUE(edit->IsModified());
    keys.PressKey(VK_HOME);
    // Home has put the caret at 0, so End with Shift selects all three letters of "Tie". The
    // insert below replaces them in one step and gives a single notification, "edit Slur".
    keys.PressKey(VK_END, MK_SHIFT);
    int start = -1, end = -1;
    edit->GetSelection(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 3));
    edit->Insert("Slur");
    EXPECT_FALSE(edit->IsModified());  // the program's text
    const std::vector<std::string> expected{"combo minim", "list minim", "edit x",   "edit T",
                                            "edit Ti",     "edit Tie",   "edit Slur"};
    EXPECT_EQ(log, expected);
}

TEST_F(ControlsTest, ListsKeepTheirSelectionAsItemsComeAndGo) {
    for (int id : {1, 3}) {
        auto* combo = dialog.GetControl<TComboBox>(1);
        auto* list = dialog.GetControl<TListBox>(3);
        // These helpers send the same steps to the combo box or the list box depending on id, so
        // both controls are held to one set of expectations.
        auto add = [&](const char* text) { return id == 1 ? combo->AddString(text) : list->AddString(text); };
        auto remove = [&](int index) { return id == 1 ? combo->DeleteString(index) : list->DeleteString(index); };
        // With nothing selected the index is -1 and the text is empty, which gives "-1 " with the
        // blank at its end.
        auto selected = [&] {
            const int index = id == 1 ? combo->GetSelIndex() : list->GetSelIndex();
            return std::to_string(index) + " " + (id == 1 ? combo->GetSelString() : list->GetSelString());
        };
        add("minim");
        add("breve");
        // After the two adds the order is "breve", "minim", so 1 selects "minim". It moves to 2
        // when "Crotchet" comes in, and back to 1 when "breve" is removed.
        id == 1 ? combo->SetSelIndex(1) : list->SetSelIndex(1);
        add("Crotchet");  // sorted in before the selected item
        EXPECT_EQ(selected(), "2 minim") << id;
        remove(0);
        EXPECT_EQ(selected(), "1 minim") << id;
        remove(1);  // the selected item: nothing is selected then
        EXPECT_EQ(selected(), "-1 ") << id;
    }
    // An edit field shows the selected item, and loses its text with it.
    auto* simple = dialog.GetControl<TComboBox>(2);
    simple->AddString("One");
    simple->AddString("Two");
    simple->SetSelIndex(1);
    EXPECT_EQ(simple->DeleteString(1), 1);
    EXPECT_EQ(simple->GetSelIndex(), -1);
    EXPECT_EQ(simple->GetText(), "");
}

TEST_F(ControlsTest, ComboBoxEditFieldIsAnEdit) {
    auto* simple = dialog.GetControl<TComboBox>(2);
    ASSERT_NE(simple->GetEdit(), nullptr);
    EXPECT_EQ(dialog.GetControl<TComboBox>(1)->GetEdit(), nullptr);  // a drop-down list has none
    simple->AddString("One");
    simple->AddString("Two");
    simple->SetSelIndex(1);
    EXPECT_EQ(simple->GetEdit()->GetText(), "Two");
    // "Tw" is the beginning of the item "Two", yet typing it must not select that item: the
    // selection goes and the typed text stays.
    t.Type(2, "Tw");
    EXPECT_EQ(simple->GetSelIndex(), -1);  // typed text is no item
    EXPECT_EQ(simple->GetText(), "Tw");
    // Nothing is selected at this point, but setting -1 still has an effect: it empties the edit
    // field of the typed text.
    simple->SetSelIndex(-1);
    EXPECT_EQ(simple->GetText(), "");
}

TEST_F(ControlsTest, EditLimitsReadOnlyAndSelection) {
    auto* edit = dialog.GetControl<TEdit>(4);
    // The limit cuts off what is typed: of seven digits the first five remain.
    edit->LimitText(5);
    EXPECT_EQ(t.Type(4, "1234567"), "12345");
    edit->SetSelection(1, 3);
    int start = 0, end = 0;
    edit->GetSelection(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // Positions 1 to 3 cover "23", the end not included, so "12345" becomes "1x45".
    edit->Insert("x");
    EXPECT_EQ(edit->GetText(), "1x45");

    auto* readOnly = dialog.GetControl<TEdit>(5);
    EXPECT_TRUE(readOnly->IsReadOnly());
    // Read-only stops the user's typing, not the program: SetText still changes the text. Once the
    // flag is taken off, typing replaces "fixed" as in any other edit.
    readOnly->SetText("fixed");
    EXPECT_EQ(t.Type(5, "typed"), "fixed");
    readOnly->SetReadOnly(false);
    EXPECT_EQ(t.Type(5, "typed"), "typed");
}

// A dialog fills its fields with text wider than they are (a position in millimetres with 17
// digits): each must show where the number begins, the caret at the start, as the system's edit does.
TEST_F(ControlsTest, TextSetByTheProgramShowsItsBeginning) {
    auto* edit = dialog.GetControl<TEdit>(4);
    edit->SetText("145.31999999999999");
    // Both start at -1, so the 0 and 0 expected below can only come from GetSelection having
    // written them.
    int start = -1, end = -1;
    edit->GetSelection(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 0));
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(edit));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->cursorPosition(), 0);
    EXPECT_FALSE(edit->IsModified());
    // Typing after the program's text still goes where the user puts the caret.
    edit->SetSelection(18, 18);
    edit->Insert("5");
    EXPECT_EQ(edit->GetText(), "145.319999999999995");
}

TEST_F(ControlsTest, NamesOfOtherProgramsInCodePage1252ShowTheirLettersAndComeBackWhole) {
    // Track names read from older files are often in the Windows code page, ours UTF-8: both
    // show their letters (curly quotes, dashes and the euro sign too, which Latin-1 would read
    // as invisible control characters), and what a window gives back reads as the same name.
    auto* edit = dialog.GetControl<TEdit>(4);
    auto* combo = dialog.GetControl<TComboBox>(1);
    // Each pair is a name as it is set and the UTF-8 of the letters it must show. The second is
    // UTF-8 already and must not be converted again. A hex escape takes in all hex digits that
    // follow it, so a new name needs a split literal where a letter from a to f comes next.
    const std::pair<std::string, std::string> names[] = {
        {"H\xF6rner", "H\xC3\xB6rner"},
        {"H\xC3\xB6rner", "H\xC3\xB6rner"},
        {"\x93Tutti\x94 \x96 \x80", "\xE2\x80\x9CTutti\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC"},
    };
    for (const auto& [name, utf8] : names) {
        edit->SetText(name);
        EXPECT_EQ(qobject_cast<QLineEdit*>(WidgetOf(edit))->text(), QString::fromStdString(utf8));
        // The edit gives back the bytes it was given, in whichever encoding they were; the combo
        // box below gives back the UTF-8 form.
        EXPECT_EQ(edit->GetText(), name);
        // Empties the list from the round before, so that index 0 is the name just added.
        combo->ClearList();
        combo->AddString(name);
        combo->SetSelIndex(0);
        EXPECT_EQ(combo->GetText(), utf8);
    }
}

TEST_F(ControlsTest, CheckBoxClicksCycleThroughTheirStates) {
    struct Case {
        int id;
        std::vector<UINT> afterClicks;
    };
    // Each list holds the state after one more click, beginning from an unchecked box. The
    // three-state box goes from checked to indeterminate and only then back to unchecked.
    const Case cases[] = {
        {6, {BF_CHECKED, BF_UNCHECKED, BF_CHECKED}},
        {7, {BF_CHECKED, BF_INDETERMINATE, BF_UNCHECKED}},
        {8, {BF_UNCHECKED, BF_UNCHECKED}},  // not automatic: the program decides
    };
    for (const Case& c : cases) {
        std::vector<UINT> states;
        for (std::size_t i = 0; i < c.afterClicks.size(); ++i) {
            t.Click(c.id);
            states.push_back(t.Check(c.id));
        }
        EXPECT_EQ(states, c.afterClicks) << c.id;
    }
    auto* two = dialog.GetControl<TCheckBox>(6);
    two->SetCheck(7);  // a two-state box has no third state
    EXPECT_EQ(two->GetCheck(), BF_CHECKED);
}

TEST(Pictures, ShowTheImageTheResolverFindsForTheirName) {
    // Any image file will do: the rendering of a dialog.
    TDialog source(nullptr, 4070);
    ASSERT_TRUE(source.Create());
    const zt::test::TempDir folder;
    const std::string file = (folder / "picture.png").string();
    ASSERT_TRUE(TDialogTester(source).SaveImage(file));
    source.Destroy();

    constexpr TControlTemplate pictures[] = {Picture("CLEF", 1, 0, 0, 20, 20), Picture("NONE", 2, 30, 0, 20, 20)};
    const TDialogTemplate withPictures{903, "Pictures", 0, 0, 60, 30, "MS Shell Dlg", 8, 0, pictures};
    // The resolver refers to file by reference and is not tied to the dialog. It is taken out
    // again at the end of the test, before file goes out of scope.
    SetPictureResolver([&](const std::string& name) { return name == "CLEF" ? file : std::string(); });
    TDialog dialog(nullptr, withPictures);
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.GetControl<TStatic>(1)->HasImage());
    EXPECT_FALSE(dialog.GetControl<TStatic>(2)->HasImage());
    // A path with no file behind it makes SetImage return false.
    EXPECT_FALSE(dialog.GetControl<TStatic>(2)->SetImage(file + ".missing"));
    dialog.Destroy();
    SetPictureResolver(nullptr);
}

TEST(Pictures, ANumberNamesTheBitmapResourceOfThatId) {
    TBitmap drawn(8, 8);
    // Resources are registered for the whole program, not for one dialog, so the test removes its
    // own at the end. 4243 is left unregistered to show that a number alone gives no picture.
    AddBitmapResource(4242, drawn);
    // "42x" begins with digits but is not a number as a whole, so it must not be read as 42.
    constexpr TControlTemplate pictures[] = {Picture("4242", 1, 0, 0, 20, 20), Picture("4243", 2, 30, 0, 20, 20),
                                             Picture("42x", 3, 60, 0, 20, 20)};
    const TDialogTemplate withPictures{904, "Pictures", 0, 0, 90, 30, "MS Shell Dlg", 8, 0, pictures};
    TDialog dialog(nullptr, withPictures);
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.GetControl<TStatic>(1)->HasImage());
    EXPECT_FALSE(dialog.GetControl<TStatic>(2)->HasImage()) << "no resource of that id";
    EXPECT_FALSE(dialog.GetControl<TStatic>(3)->HasImage()) << "not a number";
    dialog.Destroy();
    RemoveBitmapResource(4242);
}

TEST(CustomControls, BoundByWindowClassName) {
    // From here on a dialog can make the control itself when its template names this class; the
    // function supplies the object for the given parent and id.
    RegisterControlClass("SwatchControl", [](TWindow* parent, int id) { return std::make_unique<Swatch>(parent, id); });
    TDialog made(nullptr, kDialog);
    ASSERT_TRUE(made.Create());
    auto* swatch = made.GetControl<Swatch>(9);
    ASSERT_NE(swatch, nullptr);
    // The template gives position and size, 100, 50, 20, 10, while TRect takes corners, hence 120
    // and 60.
    EXPECT_EQ(TDialogTester(made).Rect(9), made.MapDialogRect(TRect(100, 50, 120, 60)));
    TDialogTester::Pump();  // the dialog's window is shown and painted once
    // The first paint was let through by Pump above. Counting from 0 again ties what follows to
    // Invalidate and UpdateWindow alone.
    swatch->paints = 0;
    swatch->Invalidate();
    swatch->UpdateWindow();
    EXPECT_GT(swatch->paints, 0);
    made.Destroy();

    // A dialog may declare the control itself; it must be of the class the template names.
    TDialog declared(nullptr, kDialog);
    // Being declared under id 9, this object is used in place of one from the registered function,
    // which the comparison of addresses shows.
    Swatch own(&declared, 9);
    ASSERT_TRUE(declared.Create());
    EXPECT_EQ(declared.GetControl(9), &own);
    declared.Destroy();

    class Other : public TControl {
    public:
        using TControl::TControl;
        std::string GetWindowClassName() const override { return "Other"; }
    };
    TDialog wrong(nullptr, kDialog);
    Other other(&wrong, 9);
    // The id fits, but "Other" is not the class the template names for it, so Create throws
    // instead of binding the wrong kind of control.
    EXPECT_THROW(wrong.Create(), std::logic_error);
}

TEST(ComboBoxList, ANarrowBoxOpensAListWideEnoughForItsLongestText) {
    TWindow parent;
    ASSERT_TRUE(parent.Create());
    TComboBox combo(&parent, 1);
    combo.SetStyle(CBS_DROPDOWN);
    combo.SetPlacement(TRect(0, 0, 60, 120));
    const std::string longest = "Demisemiquaver triplet";
    for (const std::string& text : {std::string("Crotchet"), longest}) combo.AddString(text);
    // The parent's window already exists, so the control added afterwards has to be created by a
    // call of its own.
    ASSERT_TRUE(combo.Create());
    QComboBox* box = nullptr;
    // Looks through the widgets of the application for the combo box that holds the longest text;
    // findText gives -1 where it is missing.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* candidate = qobject_cast<QComboBox*>(widget);
            candidate && candidate->findText(QString::fromStdString(longest)) >= 0)
            box = candidate;
    ASSERT_NE(box, nullptr);
    // The list has to be open before its width is read, and the text is measured in the list's own
    // font, which need not be that of the box.
    box->showPopup();
    const int needed = QFontMetrics(box->view()->font()).horizontalAdvance(QString::fromStdString(longest));
    EXPECT_GT(box->view()->width(), needed);
    EXPECT_LT(box->width(), needed) << "the closed box keeps its own width";
    box->hidePopup();
    parent.Destroy();
}

// A scroll bar ends every scroll of the mouse as the system's own does, so an owner that acts
// at the end of a scroll (the play position seeks there) hears of it: a click in the trough
// when the button comes up, a turn of the wheel at once; a thumb drag ends once.
TEST(ScrollBars, EveryMouseScrollEnds) {
    TWindow parent;
    ASSERT_TRUE(parent.Create());
    std::vector<int> codes;
    // Registered with the id alone, the handler receives the code of each notification, so one log
    // shows scroll steps and scroll ends in their order.
    parent.SetNotifyHandler(1, [&](int code) { codes.push_back(code); });
    TScrollBar bar(&parent, 1);
    bar.SetStyle(WS_CHILD | WS_VISIBLE | SBS_HORZ);
    bar.SetPlacement(TRect(0, 0, 300, 16));
    ASSERT_TRUE(bar.Create());
    bar.SetRange(0, 100);
    TWindowTester t(bar);

    // The position is 0, so the thumb is at the left and x 250 lies in the trough to its right:
    // one page forward, from 0 to 10. The end of the scroll must wait for the release.
    t.PressMouse({250, 8});
    EXPECT_EQ(codes, (std::vector<int>{SB_PAGEDOWN}));
    t.ReleaseMouse({250, 8});
    EXPECT_EQ(codes, (std::vector<int>{SB_PAGEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(bar.GetPosition(), 10);

    codes.clear();
    auto* widget = qobject_cast<QScrollBar*>(WidgetOf(&bar));
    ASSERT_NE(widget, nullptr);
    // A vertical turn of -120 is one notch of the wheel towards the user, which moves the bar
    // forward. sendEvent delivers it before returning, so the codes can be checked at once.
    QWheelEvent wheel(QPointF(150, 8), widget->mapToGlobal(QPointF(150, 8)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    ASSERT_FALSE(codes.empty());
    // No button is involved here, so the end has to come from the wheel event itself, and after
    // the scroll codes. How many of those come before it is left open.
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    EXPECT_GT(bar.GetPosition(), 10);

    // A release with no scroll before it ends nothing.
    codes.clear();
    t.ReleaseMouse({250, 8});
    EXPECT_TRUE(codes.empty());
    parent.Destroy();
}

}  // namespace controls_test
