// Dialogs made from templates: geometry and room for the title, modal runs through a driver,
// modeless use, the screenshot a reviewer can look at.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <filesystem>
#include <utility>

#include "platform/dialogs/messagebox.h"
#include "platform/dialogs/modalwatch.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

namespace {

struct RestArgs {
    std::string number;
};

class RestDlg : public owl::TTransferDialog<RestArgs> {
public:
    RestDlg(owl::TWindow* parent, RestArgs& args) : TTransferDialog(parent, 4070, args) {}
    int setups = 0;

protected:
    void SetupWindow() override {
        TTransferDialog::SetupWindow();
        ++setups;
    }
    void DoTransferData(const owl::TTransferInfo& info, RestArgs& args) override {
        owl::TransferEditData(info, 3000, args.number);
    }
};

TEST(Dialog, TemplateControlsSitAtTheirPixelRectanglesForTheDialogFont) {
    RestArgs args;
    RestDlg dialog(nullptr, args);
    ASSERT_TRUE(dialog.Create());
    ASSERT_EQ(dialog.GetBaseUnits(), owl::TSize(6, 13));
    // Dialog units (x, y, cx, cy) of the template, at 6 x 13 base units.
    struct Case {
        int id;
        owl::TRect pixels;
    };
    const Case cases[] = {
        {103, {6, 7, 90, 20}},          // 4, 4, 56, 8
        {3000, {6, 26, 66, 46}},        // 4, 16, 40, 12
        {IDOK, {5, 57, 62, 80}},        // 3, 35, 38, 14
        {IDCANCEL, {77, 57, 134, 80}},  // 51, 35, 38, 14
    };
    // The template is 146 x 94 pixels; its title needs a wider window, into whose middle the
    // controls move together.
    const owl::TRect client = dialog.GetClientRect();
    EXPECT_EQ(client.Height(), 94);
    ASSERT_GE(client.Width(), 146);
    const int margin = (client.Width() - 146) / 2;
    owl::TDialogTester tester(dialog);
    for (const Case& c : cases) EXPECT_EQ(tester.Rect(c.id), c.pixels.OffsetBy(margin, 0)) << "control " << c.id;
    EXPECT_EQ(dialog.MapDialogRect(owl::TRect(51, 35, 89, 49)), tester.Rect(IDCANCEL));
    EXPECT_EQ(tester.Caption(), "Multi-bar Rest");
    EXPECT_EQ(tester.Text(103), "Number to show");
    EXPECT_EQ(tester.Text(IDOK), "OK");
    dialog.Destroy();
}

// The width the desktop's window manager needs to show a whole title: openbox draws it in
// "sans" 8 points bold in the middle of the bar, clear of the three buttons on the right, which
// with their padding take 55 pixels, and of as much on the left.
int OpenboxTitleWidth(const std::string& title) {
    QFont font("sans");
    font.setPointSize(8);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(title)) + 2 * 55;
}

// A button in the middle of a dialog 120 x 30 dialog units (180 x 49 pixels) large.
constexpr owl::TControlTemplate kMiddleButton[] = {
    {IDOK, owl::TControlClass::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 8, 40, 14, "OK"}};

// The space left and right of the button.
std::pair<int, int> ButtonMargins(owl::TDialog& dialog) {
    const owl::TRect button = owl::TDialogTester(dialog).Rect(IDOK);
    return {button.left, dialog.GetClientRect().Width() - button.right};
}

TEST(Dialog, ANarrowDialogWidensUntilItsWholeTitleShowsWithItsControlsInTheMiddle) {
    struct Case {
        const char* caption;
        bool widened;
    };
    const Case cases[] = {
        {"Tempo", false},
        {"Replicate", true},
        {"Multi-bar Rest", true},
        {"Zentavo - Zentavo 2.6 for Linux - Untitled", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const owl::TDialogTemplate narrow{905, c.caption, 0, 0, 120, 30, "MS Shell Dlg", 8, WS_CAPTION, kMiddleButton};
        owl::TDialog dialog(nullptr, narrow);
        ASSERT_TRUE(dialog.Create());
        const owl::TRect client = dialog.GetClientRect();
        EXPECT_EQ(client.Height(), 49);
        EXPECT_EQ(client.Width() > 180, c.widened);
        EXPECT_GE(client.Width(), OpenboxTitleWidth(c.caption));
        const auto [left, right] = ButtonMargins(dialog);
        EXPECT_NEAR(left, right, 1);

        // A longer title given later widens the dialog again; it never narrows.
        const std::string longer = std::string(c.caption) + " - Stave 1 Treble Clef";
        dialog.SetCaption(longer);
        EXPECT_GE(dialog.GetClientRect().Width(), OpenboxTitleWidth(longer));
        const auto [leftAfter, rightAfter] = ButtonMargins(dialog);
        EXPECT_NEAR(leftAfter, rightAfter, 1);
        dialog.SetCaption("T");
        EXPECT_GE(dialog.GetClientRect().Width(), OpenboxTitleWidth(longer));
        dialog.Destroy();
    }
}

// A message box sizes itself to its text: a short report still shows its whole caption.
TEST(Dialog, AMessageBoxWithAShortTextShowsItsWholeCaption) {
    owl::TMessageBoxDriverScope none{owl::TMessageBoxDriver()};
    int width = 0;
    owl::TModalWatch watch([&width](const owl::TModalWatch& box) {
        width = box.Size().cx;
        std::filesystem::create_directories("screenshots");
        EXPECT_TRUE(box.SaveImage("screenshots/short-report-box.png"));
    });
    ::MessageBox(nullptr, "Key 1\nNote 1\nStave 1\nTrack 1\n", "Zentavo", MB_OK);
    ASSERT_TRUE(watch.Seen());
    EXPECT_GE(width, OpenboxTitleWidth("Zentavo"));
}

TEST(Dialog, ModalRunGoesThroughTheDriverAfterSetUpAndTransfer) {
    RestArgs args{"12"};
    RestDlg dialog(nullptr, args);
    int driven = 0;
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        ++driven;
        owl::TDialogTester t(d);
        EXPECT_EQ(&d, &dialog);
        EXPECT_EQ(dialog.setups, 1);
        EXPECT_EQ(t.Text(3000), "12");
        EXPECT_EQ(t.FocusedId(), 3000);  // the first control that takes the focus
        // Digits only: the letters are refused as they are typed.
        EXPECT_EQ(t.Type(3000, "4a5b"), "45");
        t.Press(IDOK);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(driven, 1);
    EXPECT_EQ(args.number, "45");
    EXPECT_FALSE(dialog.IsCreated());
}

// As in the system's dialogs, the edit that has the first focus shows its text selected, so
// that what the person types replaces it ("0" and a typed 1 make 1, not 01).
TEST(Dialog, TheFirstEditOpensWithItsTextSelected) {
    RestArgs args{"12"};
    RestDlg dialog(nullptr, args);
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        owl::TDialogTester t(d);
        ASSERT_EQ(t.FocusedId(), 3000);
        auto* edit = dynamic_cast<owl::TEdit*>(d.GetControl(3000));
        ASSERT_NE(edit, nullptr);
        int start = -1;
        int end = -1;
        edit->GetSelection(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 2);
        t.Press(IDCANCEL);
    });
    dialog.Execute();
}

TEST(Dialog, CancelAndAnAbandonedDriverLeaveTheRecord) {
    struct Case {
        const char* name;
        std::function<void(owl::TDialogTester&)> act;
    };
    const Case cases[] = {
        {"cancel button", [](owl::TDialogTester& t) { t.Press(IDCANCEL); }},
        {"driver leaves it open", [](owl::TDialogTester&) {}},
    };
    for (const Case& c : cases) {
        RestArgs args{"7"};
        RestDlg dialog(nullptr, args);
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            owl::TDialogTester t(d);
            t.Type(3000, "99");
            c.act(t);
        });
        EXPECT_EQ(dialog.Execute(), IDCANCEL) << c.name;
        EXPECT_EQ(args.number, "7") << c.name;
    }
}

TEST(Dialog, EnterPressesTheDefaultButtonAndEscapeCancels) {
    struct Case {
        const char* name;
        std::function<void(owl::TDialogTester&)> keys;
        int result;
        const char* number;
    };
    const Case cases[] = {
        {"enter in the edit", [](owl::TDialogTester& t) { t.PressEnter(); }, IDOK, "31"},
        {"enter on cancel",
         [](owl::TDialogTester& t) {
             t.Focus(IDCANCEL);
             t.PressEnter();
         },
         IDCANCEL, "1"},
        {"escape", [](owl::TDialogTester& t) { t.PressEscape(); }, IDCANCEL, "1"},
    };
    for (const Case& c : cases) {
        RestArgs args{"1"};
        RestDlg dialog(nullptr, args);
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            owl::TDialogTester t(d);
            t.Type(3000, "31");
            c.keys(t);
            EXPECT_TRUE(d.IsEnded()) << c.name;
        });
        EXPECT_EQ(dialog.Execute(), c.result) << c.name;
        EXPECT_EQ(args.number, c.number) << c.name;
    }
}

TEST(Dialog, CanRunAgainAfterItEnded) {
    RestArgs args{"1"};
    RestDlg dialog(nullptr, args);
    owl::TDialogDriverScope driver([](owl::TDialog& d) {
        owl::TDialogTester t(d);
        t.Type(3000, t.Text(3000) + "1");
        t.Press(IDOK);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(args.number, "111");
    EXPECT_EQ(dialog.setups, 2);
}

TEST(Dialog, NestedModalDialogsAreEachAnsweredByTheDriver) {
    RestArgs outerArgs{"1"};
    RestArgs innerArgs{"2"};
    RestDlg outer(nullptr, outerArgs);
    std::vector<std::string> seen;
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        owl::TDialogTester t(d);
        seen.push_back(t.Text(3000));
        if (&d == &outer) {
            RestDlg inner(&outer, innerArgs);
            EXPECT_EQ(inner.Execute(), IDOK);
            t.Type(3000, innerArgs.number);
            t.Press(IDOK);
            return;
        }
        t.Type(3000, "5");
        t.Press(IDOK);
    });
    EXPECT_EQ(outer.Execute(), IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(outerArgs.number, "5");
}

TEST(Dialog, UnknownTemplateOrUndeclaredControlIsAnError) {
    EXPECT_THROW(owl::TDialog(nullptr, 9999), std::invalid_argument);
    owl::TDialog dialog(nullptr, 4070);
    owl::TEdit stray(&dialog, 4242);
    EXPECT_THROW(dialog.Create(), std::logic_error);
}

// Answers itself from inside its own modal loop through a posted message.
class SelfClosingDlg : public RestDlg {
public:
    SelfClosingDlg(RestArgs& args) : RestDlg(nullptr, args) {
        SetMessageHandler(WM_USER + 38, [this](WPARAM, LPARAM) -> LRESULT {
            looped = true;
            GetControl<owl::TEdit>(3000)->SetText("77");
            CmOk();
            return 0;
        });
    }
    bool looped = false;

protected:
    void SetupWindow() override {
        RestDlg::SetupWindow();
        PostMessage(WM_USER + 38);
    }
};

TEST(Dialog, WithNoDriverTheRealModalLoopRuns) {
    owl::TDialogDriverScope noDriver(nullptr);
    RestArgs args{"1"};
    SelfClosingDlg dialog(args);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_TRUE(dialog.looped);
    EXPECT_EQ(args.number, "77");
}

// Ends the dialog when its timer comes, should nothing else have ended it.
class DialogDeadline : public owl::TWindow {
public:
    explicit DialogDeadline(owl::TDialog& dialog) : owl::TWindow(nullptr, "deadline"), m_dialog(dialog) {}
    void EvTimer(UINT) override { m_dialog.Destroy(IDABORT); }

private:
    owl::TDialog& m_dialog;
};

TEST(Dialog, AModalRunBlocksTheOtherWindowsFromItsFirstMoment) {
    owl::TDialogDriverScope noDriver(nullptr);
    RestArgs args{"1"};
    RestDlg dialog(nullptr, args);
    std::string seen;
    // Sees only a modal window; closes it as Escape does.
    owl::TModalWatch watch([&seen](const owl::TModalWatch& window) { seen = window.Caption(); });
    DialogDeadline deadline(dialog);
    ASSERT_TRUE(deadline.Create());
    deadline.SetTimer(1, 3000);
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(seen, "Multi-bar Rest");
    deadline.Destroy();
}

TEST(Dialog, ModelessDialogIsCreatedUpdatedAndClosed) {
    RestArgs args{"3"};
    RestDlg dialog(nullptr, args);
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_TRUE(dialog.IsWindowVisible());
    owl::TDialogTester t(dialog);
    EXPECT_EQ(t.Text(3000), "3");

    // The owner changes the record and moves it in again while the dialog stays open.
    args.number = "8";
    dialog.TransferData(owl::tdSetData);
    EXPECT_EQ(t.Text(3000), "8");
    dialog.SetCaption("Rest 8");
    EXPECT_EQ(t.Caption(), "Rest 8");

    t.Type(3000, "21");
    t.Press(IDOK);
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.GetResult(), IDOK);
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_EQ(args.number, "21");
    owl::TDialogTester::Pump();

    // It can be made again from the same object.
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(owl::TDialogTester(dialog).Text(3000), "21");
    dialog.Destroy();
    EXPECT_FALSE(dialog.IsCreated());
}

// A dialog that declares its edit, as the dialogs of the program do.
class DeclaredEditDlg : public owl::TTransferDialog<RestArgs> {
public:
    explicit DeclaredEditDlg(RestArgs& args) : TTransferDialog(nullptr, 4070, args) {}
    owl::TEdit edit{this, 3000};

protected:
    void DoTransferData(const owl::TTransferInfo& info, RestArgs& args) override {
        owl::TransferEditData(info, edit, args.number);
    }
};

TEST(Dialog, DialogMadeAgainBindsItsDeclaredControlsAgain) {
    RestArgs args{"5"};
    DeclaredEditDlg dialog(args);
    ASSERT_TRUE(dialog.Create());
    const auto controls = dialog.GetControls().size();
    dialog.Destroy();
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetControls().size(), controls);
    EXPECT_EQ(dialog.GetControl(3000), &dialog.edit);
    EXPECT_TRUE(dialog.edit.IsCreated());
    EXPECT_EQ(owl::TDialogTester(dialog).Text(3000), "5");
    dialog.Destroy();
}

TEST(Dialog, ScreenshotIsWrittenToTheBuildFolder) {
    RestArgs args{"16"};
    RestDlg dialog(nullptr, args);
    ASSERT_TRUE(dialog.Create());
    std::filesystem::create_directories("screenshots");
    const std::string path = "screenshots/multi-bar-rest.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(owl::TDialogTester(dialog).SaveImage(path));
    EXPECT_GT(std::filesystem::file_size(path), 200u);
    dialog.Destroy();
}

}  // namespace
