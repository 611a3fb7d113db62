// Every box that offers the note-length names must show each of them whole, in either
// wording: a cut-off "Double-dotted Double Whole Note" reads as another length.
#include <gtest/gtest.h>

#include <string>

#include "core/notelengths.h"
#include "core/resourceids.h"
#include "core/settingkeys.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windefs.h"

namespace notelengthboxes_test {

// Pairs a dialog template with the control in it that offers the note-length names.
struct LengthBox {
    int dialog;
    int box;
};

// Nothing searches the dialogs for such boxes, so a new one is covered only once it has a row
// here.
constexpr LengthBox kLengthBoxes[] = {
    {zt::ids::kQuantiseDialog, zt::ids::kQuantiseValue},
    {zt::ids::kSelectDialog, zt::ids::kSelectDuration},
    {zt::ids::kEditSelectedDialog, zt::ids::kSelectedDuration},
    {zt::ids::kEditNoteDialog, zt::ids::kNoteDuration},
    {zt::ids::kAutoLayoutDialog, zt::ids::kAutoLayoutResolution},
};

TEST(NoteLengthBoxes, EveryNameOfEitherWordingShowsWhole) {
    for (const std::string language : {zt::setting::kPreferencesLanguage.fallback, zt::setting::kAmericanLanguage}) {
        const DurationNameTable names(240, language);
        for (const LengthBox& place : kLengthBoxes) {
            SCOPED_TRACE(language + ", dialog " + std::to_string(place.dialog));
            // The driver has to stand before Execute, which returns only when the dialog has
            // ended; the checks therefore run from inside it, and the Cancel at their end lets the
            // loop go on.
            owl::TDialogDriverScope driver([&](owl::TDialog& dialog) {
                owl::TDialogTester t(dialog);
                owl::TDialogTester::Pump();
                for (const auto& entry : names.GetEntries()) EXPECT_TRUE(t.ShowsWhole(place.box, entry.name)) << entry.name;
                t.Press(IDCANCEL);
            });
            // A plain TDialog is enough: the names go straight to ShowsWhole, so the program's own
            // dialog classes are not needed.
            owl::TDialog(nullptr, place.dialog).Execute();
        }
    }
}

}  // namespace notelengthboxes_test
