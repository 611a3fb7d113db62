/*
 * Runs the warning dialog, the setting-backed warning around it, the string table and the message
 * boxes against scripted answers. Answer() builds a driver that copies what a dialog displays into
 * a Seen and then presses a button. The driver scope has to exist before the dialog opens, and the
 * Seen has to outlive that scope. The fixture for optional warnings adds a config read from text,
 * so a test can follow an answer from the dialog to the stored key.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <optional>

#include "core/context.h"
#include "core/messagetext.h"
#include "core/resmessagebox.h"
#include "core/resourcestrings.h"
#include "core/userdialogs.h"
#include "dlg/warningdlg.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "support/config_text.h"

namespace {

using zt::dlg::WarningDlg;

// What the person saw in the warning dialog, and what they did.
struct Seen {
    // Adds up over all dialogs that share this Seen and stays 0 when none opens; the strings below
    // hold the last dialog only.
    int shown = 0;
    std::string caption;
    std::string text;
    std::string boxLabel;
};

owl::TDialogDriver Answer(Seen& seen, bool tick, int button) {
    // The Seen is captured by reference, so it must outlive the driver; tick and button are
    // copied.
    return [&seen, tick, button](owl::TDialog& d) {
        owl::TDialogTester t(d);
        ++seen.shown;
        EXPECT_EQ(d.GetTemplateId(), WarningDlg::kResourceId);
        seen.caption = t.Caption();
        seen.text = t.Text(WarningDlg::kTextId);
        seen.boxLabel = t.Text(WarningDlg::kDontShowAgainId);
        // This also runs for the cases whose flag is already true, so the box does not mirror the
        // flag passed in.
        EXPECT_EQ(t.Check(WarningDlg::kDontShowAgainId), 0u);  // unticked at the start
        if (tick) t.Click(WarningDlg::kDontShowAgainId);
        // Pressed last, because the button gives the dialog its answer; texts and box must be
        // dealt with before.
        t.Press(button);
    };
}

struct DialogCase {
    // Also becomes the test's name suffix, so it must be unique and hold only characters that
    // gtest accepts in a name.
    const char* what;
    bool flagBefore;
    bool tick;
    int button;
    bool result;
    bool flagAfter;
};
// gtest finds this by argument-dependent lookup and prints the case's name in a failure instead of
// its raw bytes.
void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.what;
}

class ShowWarningDlgTest : public testing::TestWithParam<DialogCase> {};

// The flag goes in and out: OK with a tick sets it, every other answer keeps its old value. In
// okUntickedKeepsASetFlag it goes in true and comes out true, so a missing tick does not clear it.
TEST_P(ShowWarningDlgTest, OkWithTheBoxTickedIsTheOnlyWayToSetTheFlag) {
    const DialogCase& c = GetParam();
    Seen seen;
    owl::TDialogDriverScope driver(Answer(seen, c.tick, c.button));
    bool flag = c.flagBefore;
    EXPECT_EQ(ShowWarningDlg(nullptr, std::string("Notes are not consecutive. Tie anyway?"), "Song - a.ztw", flag),
              c.result);
    EXPECT_EQ(flag, c.flagAfter);
    // Without this count, a dialog that never opened would also skip the checks inside the driver.
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.text, "Notes are not consecutive. Tie anyway?");
    EXPECT_EQ(seen.caption, "Song - a.ztw");
    EXPECT_EQ(seen.boxLabel, "Don't show me this message again");
}

INSTANTIATE_TEST_SUITE_P(Answers, ShowWarningDlgTest,
                         testing::Values(DialogCase{"okTicked", false, true, IDOK, true, true},
                                         DialogCase{"okUnticked", false, false, IDOK, true, false},
                                         DialogCase{"okUntickedKeepsASetFlag", true, false, IDOK, true, true},
                                         DialogCase{"cancelTicked", false, true, IDCANCEL, false, false},
                                         DialogCase{"cancelKeepsASetFlag", true, true, IDCANCEL, false, true}),
                         [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.what); });

TEST(ShowWarningDlg, NoMessageAndNoCaptionShowAnEmptyTextUnderTheProductName) {
    Seen seen;
    owl::TDialogDriverScope driver(Answer(seen, false, IDOK));
    bool flag = false;
    EXPECT_TRUE(ShowWarningDlg(nullptr, std::nullopt, "", flag));
    EXPECT_EQ(seen.text, "");
    EXPECT_EQ(seen.caption, "Zentavo");
}

class WarningProtocolTest : public testing::Test {
protected:
    // Declared before m_context, which is initialised from it. Only one key is present, so the
    // tests can tell a stored value from an absent one.
    std::shared_ptr<zt::IConfig> m_config = ConfigFromText("Warnings { TieDifferentPitchNotes true }");
    zt::Context m_context{nullptr, m_config};
    Seen m_seen;

    // Each call installs its own driver, but all calls in a test write to the same m_seen, so its
    // count covers the whole test.
    bool Warn(const zt::setting::BoolKey& key, bool tick, int button) {
        owl::TDialogDriverScope driver(Answer(m_seen, tick, button));
        return ShowOptionalWarning(m_context, key, "Notes have different pitches. Tie anyway?", "Song");
    }
    // The fallback text separates a key that was never written from one stored as "false".
    std::string Stored(const zt::setting::BoolKey& key) { return m_config->GetString(key.name, "(missing)"); }
};

TEST_F(WarningProtocolTest, AWarningSwitchedOffIsNotShownAndTheCallerGoesOnAsAfterOk) {
    m_config->SetBool("Warnings.TieDifferentPitchNotes", false);
    // The script would cancel, so a true result can only mean that the dialog was skipped.
    EXPECT_TRUE(Warn(zt::setting::kWarningsTieDifferentPitchNotes, false, IDCANCEL));
    EXPECT_EQ(m_seen.shown, 0);
}

TEST_F(WarningProtocolTest, OkWithTheBoxTickedSwitchesTheWarningOff) {
    // The key is absent from the config, which counts as switched on; the ticked OK then creates
    // it as "false".
    EXPECT_TRUE(Warn(zt::setting::kWarningsTieUnconsecutiveNotes, true, IDOK));
    EXPECT_EQ(m_seen.shown, 1);
    EXPECT_EQ(Stored(zt::setting::kWarningsTieUnconsecutiveNotes), "false");
    EXPECT_TRUE(Warn(zt::setting::kWarningsTieUnconsecutiveNotes, false, IDOK));
    // Still 1: the second call returned true from the stored "false" without opening a dialog.
    EXPECT_EQ(m_seen.shown, 1);
}

TEST_F(WarningProtocolTest, CancelWithTheBoxTickedLeavesTheKeySoTheWarningComesAgain) {
    EXPECT_FALSE(Warn(zt::setting::kWarningsTieDifferentPitchNotes, true, IDCANCEL));
    EXPECT_EQ(Stored(zt::setting::kWarningsTieDifferentPitchNotes), "true");
    // Cancelling must not create an absent key either, not even with its present meaning.
    EXPECT_FALSE(Warn(zt::setting::kWarningsPrintOnSingleStave, true, IDCANCEL));
    EXPECT_EQ(Stored(zt::setting::kWarningsPrintOnSingleStave), "(missing)");
    EXPECT_FALSE(Warn(zt::setting::kWarningsTieDifferentPitchNotes, false, IDCANCEL));
    EXPECT_EQ(m_seen.shown, 3);
}

TEST_F(WarningProtocolTest, OkWithoutTheBoxLeavesTheKey) {
    EXPECT_TRUE(Warn(zt::setting::kWarningsTieDifferentPitchNotes, false, IDOK));
    EXPECT_EQ(Stored(zt::setting::kWarningsTieDifferentPitchNotes), "true");
}

TEST_F(WarningProtocolTest, TrackNamesFromFilesReachTheDialogIntact) {
    std::string longName(5000, 'n');
    // The second name would come out changed if the finished message were used as a format again;
    // the third would be cut by a short fixed buffer.
    for (const std::string& name : {std::string("Strings"), std::string("%s%n%d %x%%"), longName}) {
        owl::TDialogDriverScope driver(Answer(m_seen, false, IDOK));
        const std::string message = FormatMessageText(LoadResString(340), name);
        EXPECT_TRUE(ShowOptionalWarning(m_context, zt::setting::kWarningsCreateTrack, message, "Song"));
        EXPECT_EQ(m_seen.text, "New track \"" + name + "\" created.");
    }
    EXPECT_EQ(FormatMessageText(LoadResString(341), "Bass"), "Track \"Bass\" set current.");
}

TEST(StringTable, LoadsTextsByIdAndNothingForUnknownIds) {
    EXPECT_EQ(LoadResString(453), "Zentavo");
    EXPECT_EQ(LoadResString(999999), "");
    EXPECT_EQ(LoadResString(-1), "");
    zt::Context context;
    // A context built without a config still supplies the string table.
    EXPECT_EQ(context.GetResourceStrings()->LoadResString(453), "Zentavo");
}

TEST(ResMessageBox, ShowsTheStringTableTextUnderTheProductName) {
    std::vector<owl::TMessageBoxRequest> requests;
    // Answers IDCANCEL even to a box with only an OK button, so the results below show that the
    // answer is passed through unchanged.
    owl::TMessageBoxDriverScope driver([&](const owl::TMessageBoxRequest& r) {
        requests.push_back(r);
        return IDCANCEL;
    });
    EXPECT_EQ(ResMessageBox(nullptr, 341, MB_OKCANCEL | MB_ICONWARNING), IDCANCEL);
    EXPECT_EQ(ResMessageBox(nullptr, 999999, MB_OK), IDCANCEL);
    EXPECT_EQ(ResMessageBoxText(nullptr, "Unable to set timer", MB_OK), IDCANCEL);
    ASSERT_EQ(requests.size(), 3u);
    // The placeholder stays as it is, because ResMessageBox does not format the text; callers with
    // arguments use FormatMessageText first.
    EXPECT_EQ(requests[0].text, "Track \"%s\" set current.");
    EXPECT_EQ(requests[0].style, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING));
    EXPECT_EQ(requests[1].text, "");
    EXPECT_EQ(requests[2].text, "Unable to set timer");
    for (const auto& r : requests) EXPECT_EQ(r.caption, "Zentavo");
}

}  // namespace
