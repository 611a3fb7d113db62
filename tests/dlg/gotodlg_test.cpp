// The Go To dialog: the target text read and written with its letter, the Page and Bar
// buttons kept in step with the edit, the validator, and the help texts.
#include <gtest/gtest.h>

#include <string>

#include "dlg/gotodlg.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "support/message_boxes.h"

namespace gotodlg_test {

namespace dlg = zt::dlg;

// The first letter is always dropped from the number, but just b or B turns the page flag off. So
// "x7" reads as page 7, a bare "b" as a bar with an empty number, and an empty text as a page.
TEST(GotoTarget, ReadsTheLetterAndTheNumber) {
    struct Case {
        const char* text;
        const char* number;
        bool page;
    } const cases[] = {
        {"", "", true},    {"p12", "12", true}, {"b34", "34", false}, {"B34", "34", false},
        {"x7", "7", true}, {"12", "12", true},  {"b", "", false},
    };
    for (const Case& c : cases) {
        const dlg::GotoArgs read = dlg::ParseGotoTarget(c.text);
        EXPECT_EQ(read.target, c.number) << c.text;
        EXPECT_EQ(read.page, c.page) << c.text;
    }
}

// A letter already in front is replaced, not doubled: "b12" with the page flag on gives "p12". An
// empty number still gets its letter, so the result is never empty.
TEST(GotoTarget, WritesTheLetterOfThePageFlag) {
    struct Case {
        const char* number;
        bool page;
        const char* text;
    } const cases[] = {
        {"", true, "p"},       {"", false, "b"},     {"p1", true, "p1"}, {"b12", true, "p12"},
        {"p12", false, "b12"}, {"34", false, "b34"}, {"7", true, "p7"},
    };
    for (const Case& c : cases) EXPECT_EQ(dlg::FormatGotoTarget(c.number, c.page), c.text) << c.number;
}

class GotoDialog : public ::testing::Test {
protected:
    // Runs the dialog from the command's start with the act, then presses the button.
    int Run(const std::function<void(owl::TDialogTester&)>& act, int button = IDOK) {
        // The driver must be in place before Execute, because the act and the final press happen
        // while the dialog runs inside that call.
        owl::TDialogDriverScope driver([&](owl::TDialog& dialog) {
            owl::TDialogTester tester(dialog);
            act(tester);
            tester.Press(button);
        });
        return dlg::GotoDlg(nullptr, args).Execute();
    }

    // The target goes in with its letter and comes back without it. Since args outlives a Run, a
    // second Run in the same test starts from what the first one stored.
    dlg::GotoArgs args{"p1", true};
    zt::test::MessageBoxRecorder boxes;
};

TEST_F(GotoDialog, OpensOnPageOneAndReadsBackTheNumberWithoutItsLetter) {
    EXPECT_EQ(Run([](owl::TDialogTester& t) {
                  EXPECT_EQ(t.Caption(), "Go To");
                  EXPECT_EQ(t.Text(dlg::GotoDlg::kTargetId), "p1");
                  EXPECT_EQ(t.Check(dlg::GotoDlg::kPageId), BF_CHECKED);
                  EXPECT_EQ(t.Check(dlg::GotoDlg::kBarId), BF_UNCHECKED);
                  // Ctrl+G and the number typed at once: the target has the focus.
                  EXPECT_EQ(t.FocusedId(), dlg::GotoDlg::kTargetId);
                  t.Type(dlg::GotoDlg::kTargetId, "b34");
              }),
              IDOK);
    EXPECT_EQ(args.target, "34");
    EXPECT_FALSE(args.page);
}

TEST_F(GotoDialog, TypingABarChecksBarAndClickingPageSwapsTheLetter) {
    Run([](owl::TDialogTester& t) {
        t.Type(dlg::GotoDlg::kTargetId, "b12");
        EXPECT_EQ(t.Check(dlg::GotoDlg::kBarId), BF_CHECKED);
        EXPECT_EQ(t.Check(dlg::GotoDlg::kPageId), BF_UNCHECKED);
        t.Click(dlg::GotoDlg::kPageId);
        // The click rewrites the letter and keeps the 12, so the edit and the buttons follow each
        // other in both directions.
        EXPECT_EQ(t.Text(dlg::GotoDlg::kTargetId), "p12");
        t.Click(dlg::GotoDlg::kBarId);
        EXPECT_EQ(t.Text(dlg::GotoDlg::kTargetId), "b12");
    });
    EXPECT_EQ(args.target, "12");
    EXPECT_FALSE(args.page);
}

TEST_F(GotoDialog, TheValidatorRefusesOtherLettersWhileTypingAndAnIncompleteTextAtOk) {
    Run([](owl::TDialogTester& t) {
        // Type returns what the edit holds afterwards. The capital B is refused here, although
        // ParseGotoTarget would read it as a bar.
        EXPECT_EQ(t.Type(dlg::GotoDlg::kTargetId, "B12"), "12");
        // Refusal works by the character: x is dropped and the 2 after it still goes in.
        EXPECT_EQ(t.Type(dlg::GotoDlg::kTargetId, "p1x2"), "p12");
        // Zero passes, both while typing and at OK: the validator checks the form of the text and
        // sets no lower bound.
        EXPECT_EQ(t.Type(dlg::GotoDlg::kTargetId, "p0"), "p0");
    });
    EXPECT_EQ(args.target, "0");
    EXPECT_EQ(boxes.Count(), 0u);
    // A refused OK leaves the dialog open.
    EXPECT_EQ(Run(
                  [](owl::TDialogTester& t) {
                      // A lone "b" has to be allowed while typing, as the start of "b34", so it is
                      // OK that refuses it. Run then presses Cancel, and the IDCANCEL result shows
                      // that the dialog was still open.
                      t.Type(dlg::GotoDlg::kTargetId, "b");
                      t.Press(IDOK);
                  },
                  IDCANCEL),
              IDCANCEL);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Invalid goto value");
}

TEST_F(GotoDialog, EachControlExplainsItself) {
    Run(
        [](owl::TDialogTester& t) {
            // The cast holds because Run executes a GotoDlg and nothing else.
            auto& dialog = static_cast<dlg::GotoDlg&>(t.Dialog());
            EXPECT_EQ(dialog.TooltipText(dlg::GotoDlg::kTargetId),
                      "p for page or b for bar followed by number e.g. p1 or b34");
            EXPECT_EQ(dialog.TooltipText(dlg::GotoDlg::kPageId), "go to a page number");
            EXPECT_EQ(dialog.TooltipText(dlg::GotoDlg::kBarId), "go to a page containing bar number");
        },
        IDCANCEL);
}

}  // namespace gotodlg_test
