// The Auto Layout options: read from and written to their settings, and moved through the
// dialog's controls as a person changes them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/iconfig.h"
#include "core/notelengths.h"
#include "core/settingkeys.h"
#include "dlg/autolayoutdlg.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windefs.h"
#include "support/config_text.h"

namespace autolayoutdlg_test {

using zt::dlg::AutoLayoutArgs;
using zt::dlg::AutoLayoutDlg;

// Checks the Auto Layout options at two levels: the plain args record against a settings object,
// and the dialog that shows the record in its controls. The record tests build settings from text,
// load them and compare fields; a save is checked both by raw key and by loading into a second
// record. The dialog tests hand a record to the dialog and work its controls from a driver, which
// has to be in place before Execute starts the modal run. What OK writes back is then read from
// the same record.
TEST(AutoLayoutArgs, MissingSettingsGiveTheDefaultsAndSavedOnesReadBack) {
    const auto empty = ConfigFromText("");
    AutoLayoutArgs args;
    // Set against the expected default, so the check below shows that Load writes the field even
    // when the setting is missing.
    args.AutoBeam = false;
    args.Load(*empty);
    EXPECT_TRUE(args.ConcatenateNotes && args.VisualQuantise && args.AutoResolution && args.AutoSplit &&
                args.AutoRest && args.AutoOrient && args.AutoFlip && args.AutoAccident && args.AutoBeam);
    EXPECT_FALSE(args.AudioQuantise);
    EXPECT_EQ(args.Resolution, "");
    EXPECT_EQ(args.DotsOrTiesIndex, 0);
    EXPECT_EQ(args.StaccatoIndex, 0);

    // Each value differs from the default checked above, so a field that Save or Load skipped
    // would come back wrong.
    args.AudioQuantise = true;
    args.AutoFlip = false;
    args.Resolution = "Quaver";
    args.DotsOrTiesIndex = 1;
    args.StaccatoIndex = 2;
    args.Save(*empty);
    // The fallbacks passed here ("" and true) are the opposite of what was saved, so a key that
    // was not written fails the check.
    EXPECT_EQ(empty->GetString("Dialogs.AutoLayout.Resolution", ""), "Quaver");
    EXPECT_FALSE(empty->GetBool("Dialogs.AutoLayout.AutoFlip", true));
    AutoLayoutArgs again;
    again.Load(*empty);
    EXPECT_TRUE(again.AudioQuantise);
    EXPECT_FALSE(again.AutoFlip);
    EXPECT_EQ(again.Resolution, "Quaver");
    EXPECT_EQ(again.DotsOrTiesIndex, 1);
    EXPECT_EQ(again.StaccatoIndex, 2);
}

TEST(AutoLayoutArgs, AStoredChoiceThatNamesNoButtonFallsBackToTheFirst) {
    // One index lies above the choices and one below zero; both load as 0, so neither leaves the
    // dialog without a chosen button.
    const auto settings = ConfigFromText("Dialogs { AutoLayout { DotsOrTiesIndex 7 StaccatoIndex -1 } }");
    AutoLayoutArgs args;
    args.Load(*settings);
    EXPECT_EQ(args.DotsOrTiesIndex, 0);
    EXPECT_EQ(args.StaccatoIndex, 0);
}

TEST(AutoLayoutDlg, EveryControlCarriesItsFieldBothWays) {
    AutoLayoutArgs args;
    args.AudioQuantise = true;
    args.DotsOrTiesIndex = 1;
    args.StaccatoIndex = 1;
    // The names go in before SelectString looks for one; their order makes "Quaver" index 1, which
    // the driver checks.
    for (const char* name : {"Crotchet", "Quaver", "Semiquaver"}) args.resolutionList.AddString(name, false);
    args.resolutionList.SelectString("Quaver");
    owl::TDialogDriverScope driver([](owl::TDialog& dialog) {
        owl::TDialogTester t(dialog);
        EXPECT_EQ(t.Caption(), "Auto Layout");
        EXPECT_EQ(t.Check(3000), static_cast<UINT>(BF_CHECKED));
        EXPECT_EQ(t.Check(3003), static_cast<UINT>(BF_CHECKED));
        EXPECT_EQ(t.Check(3010), static_cast<UINT>(BF_CHECKED));
        EXPECT_EQ(t.SelIndex(3012), 1);
        // Ten check boxes, each clicked once: the nine options that default to true and
        // AudioQuantise, set to true above. All ten must therefore come back false.
        for (int id : {3018, 3000, 3001, 3013, 3019, 3004, 3005, 3006, 3007, 3008}) t.Click(id);
        // Choosing 3002 takes the dots-or-ties choice from 1 to 0, and 3011 takes staccato from 1
        // to 2, so both groups are seen to move.
        t.Click(3002);
        t.Click(3011);
        t.Select(3012, 2);
        t.Press(IDOK);
    });
    ASSERT_EQ(AutoLayoutDlg(nullptr, args).Execute(), IDOK);
    EXPECT_FALSE(args.ConcatenateNotes || args.VisualQuantise || args.AutoResolution || args.AutoSplit ||
                 args.AutoRest || args.AutoOrient || args.AutoFlip || args.AutoAccident || args.AutoBeam);
    EXPECT_FALSE(args.AudioQuantise);
    EXPECT_EQ(args.DotsOrTiesIndex, 0);
    EXPECT_EQ(args.StaccatoIndex, 2);
    EXPECT_EQ(args.resolutionList.GetSelString(), "Semiquaver");
}

// The resolution box offers every note-length name of either wording, and each shows whole
// once chosen, the longest ("Double-dotted Semiquaver", "Double-dotted Double Whole Note") too.
TEST(AutoLayoutDlg, EveryResolutionNameShowsWholeInTheBox) {
    for (const std::string language : {zt::setting::kPreferencesLanguage.fallback, zt::setting::kAmericanLanguage}) {
        SCOPED_TRACE(language);
        const DurationNameTable names(240, language);
        AutoLayoutArgs args;
        for (const auto& entry : names.GetEntries()) args.resolutionList.AddString(entry.name, false);
        owl::TDialogDriverScope driver([&](owl::TDialog& dialog) {
            owl::TDialogTester t(dialog);
            constexpr int box = zt::ids::kAutoLayoutResolution;
            EXPECT_EQ(t.Items(box).size(), names.GetEntries().size());
            // Each entry is chosen in turn, since the test is about the text shown in the closed
            // box; the index also ties the box's order to the table's.
            for (int i = 0; i < static_cast<int>(t.Items(box).size()); ++i) {
                t.Select(box, i);
                const std::string shown = t.Text(box);
                EXPECT_EQ(shown, names.GetEntries()[i].name);
                EXPECT_TRUE(t.ShowsWhole(box, shown)) << shown;
            }
            // Only the display matters here, so the dialog is cancelled and its result ignored.
            t.Press(IDCANCEL);
        });
        AutoLayoutDlg(nullptr, args).Execute();
    }
}

}  // namespace autolayoutdlg_test
