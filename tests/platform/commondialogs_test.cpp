// Message boxes and the common dialogs, answered by drivers as a person would answer them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dialogs/choosecolordialog.h"
#include "platform/dialogs/choosefontdialog.h"
#include "platform/dialogs/messagebox.h"
#include "platform/dialogs/modalwatch.h"
#include "platform/dialogs/opensavedialog.h"
#include "platform/kit/dialog.h"

namespace commondialogs_test {

using namespace owl;

// Checks what message boxes and the file, font and colour dialogs take in, show and hand back. A
// driver scope installs a function that receives the request and returns the button, so no window
// has to open; when the scope ends, the driver it replaced is back. The later tests install an
// empty driver, which lets the real dialog run, and a modal watch set up beforehand inspects it.
// Data goes in by reference and is changed only when the answer is IDOK.
TEST(MessageBox, DriverSeesTextCaptionStyleAndOwnerAndAnswers) {
    // Never created as a window: with a driver answering, the box only needs the owner's address.
    TDialog owner(nullptr, 4070);
    TMessageBoxRequest seen;
    TMessageBoxDriverScope driver([&](const TMessageBoxRequest& r) {
        seen = r;
        return IDNO;
    });
    const UINT style = MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;
    // The driver's IDNO comes back unchanged as the result of the call.
    EXPECT_EQ(::MessageBox(&owner, "Save changes?", "Zentavo", style), IDNO);
    EXPECT_EQ(seen.owner, &owner);
    EXPECT_EQ(seen.text, "Save changes?");
    EXPECT_EQ(seen.caption, "Zentavo");
    EXPECT_EQ(seen.style, style);

    // A window's own message box; with no caption the box reads "Error".
    EXPECT_EQ(owner.MessageBox("Bad value"), IDNO);
    EXPECT_EQ(seen.owner, &owner);
    EXPECT_EQ(seen.caption, "Error");
    EXPECT_EQ(seen.style, MB_OK);
}

TEST(MessageBox, StylesShowTheirButtons) {
    struct Case {
        UINT style;
        std::vector<int> buttons;
    };
    // The icon flags must not affect the buttons. The vectors are compared whole, so the order of
    // the buttons counts as well.
    const Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, {IDOK}},
        {MB_OKCANCEL | MB_ICONWARNING, {IDOK, IDCANCEL}},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}},
        {MB_YESNOCANCEL | MB_ICONERROR, {IDYES, IDNO, IDCANCEL}},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageBoxButtons(c.style), c.buttons) << c.style;
    // The icon is a number within the style and not a set of separate flags: 0x30 contains the bit
    // of 0x10, so testing single bits would take a warning for an error.
    EXPECT_EQ(MB_ICONERROR, 0x10u);
    EXPECT_EQ(MB_ICONWARNING, 0x30u);
    EXPECT_EQ(MB_ICONINFORMATION, 0x40u);
}

TEST(FileDialogs, FilterIsReadAsNameAndPatternPairs) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The closing bar ends the last pair and does not start an empty one.
    EXPECT_EQ(ParseFileFilter("Ini (*.INI)|*.ini|All Files (*.*)|*.*|"),
              (Pairs{{"Ini (*.INI)", "*.ini"}, {"All Files (*.*)", "*.*"}}));
    // Several patterns for one name stay together in one string, semicolon included.
    EXPECT_EQ(ParseFileFilter("Songs|*.ztw;*.mid|"), (Pairs{{"Songs", "*.ztw;*.mid"}}));
    // A name without a pattern makes no pair and is dropped.
    EXPECT_EQ(ParseFileFilter("Lonely name|"), Pairs{});
    EXPECT_EQ(ParseFileFilter(""), Pairs{});
}

TEST(FileDialogs, DriverChoosesAFileAndTheDefaultEndingIsAdded) {
    TOpenSaveData data;
    data.filter = "Music (*.ztw)|*.ztw|";
    data.defaultExt = "ztw";
    data.title = "Save Music File";
    data.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    bool sawSave = false;
    TFileDialogDriverScope driver([&](bool save, TOpenSaveData& d) {
        sawSave = save;
        EXPECT_EQ(d.title, "Save Music File");
        // The name is given without an ending; defaultExt is added after the driver has answered,
        // which makes it /tmp/song.ztw.
        d.fileName = "/tmp/song";
        return IDOK;
    });
    EXPECT_EQ(TFileSaveDialog(nullptr, data).Execute(), IDOK);
    EXPECT_TRUE(sawSave);
    EXPECT_EQ(data.fileName, "/tmp/song.ztw");
}

TEST(FileDialogs, CancelLeavesTheNameAsItWas) {
    TOpenSaveData data;
    data.fileName = "old.ztw";
    TFileDialogDriverScope driver([](bool save, TOpenSaveData& d) {
        EXPECT_FALSE(save);
        // The driver writes to its data before cancelling, so the test fails if that edit reaches
        // the caller.
        d.fileName = "changed";
        return IDCANCEL;
    });
    EXPECT_EQ(TFileOpenDialog(nullptr, data).Execute(), IDCANCEL);
    EXPECT_EQ(data.fileName, "old.ztw");
}

TEST(ChooseFont, LogFontGoesInAndComesOut) {
    TChooseFontData data;
    data.logFont.lfHeight = -16;
    std::strcpy(data.logFont.lfFaceName, "Times New Roman");
    TChooseFontDriverScope driver([](TChooseFontData& d) {
        // The test sets neither flags nor fontType, so these are the values a caller gets without
        // asking.
        EXPECT_EQ(d.flags, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
        EXPECT_EQ(d.fontType, SCREEN_FONTTYPE);
        EXPECT_EQ(d.logFont.lfHeight, -16);
        EXPECT_STREQ(d.logFont.lfFaceName, "Times New Roman");
        d.logFont.lfHeight = -24;
        d.logFont.lfWeight = FW_BOLD;
        d.logFont.lfItalic = 1;
        std::strcpy(d.logFont.lfFaceName, "Arial");
        return IDOK;
    });
    EXPECT_EQ(TChooseFontDialog(nullptr, data).Execute(), IDOK);
    EXPECT_EQ(data.logFont.lfHeight, -24);
    EXPECT_EQ(data.logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(data.logFont.lfItalic, 1);
    EXPECT_STREQ(data.logFont.lfFaceName, "Arial");
    EXPECT_EQ(data.pointSize, 180);  // 24 pixels at 96 per inch, in tenths of a point
}

TEST(ChooseColor, ColourGoesInAndComesOutAndCancelKeepsIt) {
    TChooseColorData data;
    data.color = RGB(10, 20, 30);
    data.flags = CC_PREVENTFULLOPEN;
    data.customColors.fill(RGB(255, 255, 255));
    TChooseColorDriverScope driver([](TChooseColorData& d) {
        EXPECT_EQ(d.color, RGB(10, 20, 30));
        // The person sees what the caller asked for: no custom panel, white custom colours.
        EXPECT_EQ(d.flags, CC_PREVENTFULLOPEN);
        // The last of the sixteen custom colours, which shows that the whole array arrived.
        EXPECT_EQ(d.customColors[15], RGB(255, 255, 255));
        d.color = RGB(200, 100, 50);
        return IDOK;
    });
    EXPECT_EQ(TChooseColorDialog(nullptr, data).Execute(), IDOK);
    EXPECT_EQ(data.color, RGB(200, 100, 50));

    // Installed while the first scope is still alive; the newer driver is the one that answers.
    TChooseColorDriverScope cancel([](TChooseColorData& d) {
        d.color = 0;
        return IDCANCEL;
    });
    EXPECT_EQ(TChooseColorDialog(nullptr, data).Execute(), IDCANCEL);
    EXPECT_EQ(data.color, RGB(200, 100, 50));
}

TEST(DriverScopes, NestAndGiveBackTheDriverTheyReplaced) {
    TChooseColorData data;
    TChooseColorDriverScope outer([](TChooseColorData& d) {
        d.color = RGB(1, 2, 3);
        return IDOK;
    });
    {
        // The inner block ends this scope before the next dialog runs. Scopes must end in the
        // reverse order of their making, or the wrong driver would be put back.
        TChooseColorDriverScope inner([](TChooseColorData&) { return IDCANCEL; });
        EXPECT_EQ(TChooseColorDialog(nullptr, data).Execute(), IDCANCEL);
    }
    EXPECT_EQ(TChooseColorDialog(nullptr, data).Execute(), IDOK);
    EXPECT_EQ(data.color, RGB(1, 2, 3));
}

// The toolkit's own windows, run for real (no driver answers them), looked at and closed as
// Escape closes them; each leaves a picture under screenshots/ for a person to look at.
std::string Picture(const std::string& name) {
    // The path is relative to the directory the tests run in. A directory that already exists is
    // no error.
    std::filesystem::create_directories("screenshots");
    return "screenshots/" + name + ".png";
}

TEST(RealCommonDialogs, MessageBoxShowsInTheDialogFaceWithItsButtons) {
    // An empty driver hides any other and makes the real box appear.
    TMessageBoxDriverScope none{TMessageBoxDriver()};
    // The watch has to exist before the call below, which does not return until the box is closed.
    TModalWatch watch([](const TModalWatch& box) {
        EXPECT_EQ(box.Caption(), "Zentavo");
        EXPECT_EQ(box.FaceName(), "MS Shell Dlg");
        for (const char* button : {"Yes", "No", "Cancel"}) EXPECT_TRUE(box.HasButton(button)) << button;
        EXPECT_TRUE(box.SaveImage(Picture("message-box")));
    });
    EXPECT_EQ(::MessageBox(nullptr, "Save changes to \"Song 1\" before closing?", "Zentavo",
                           MB_YESNOCANCEL | MB_ICONQUESTION),
              IDCANCEL);
    // The checks inside the watch count only if it ran. Without this line a box that never
    // appeared would go unnoticed there.
    EXPECT_TRUE(watch.Seen());
}

TEST(RealCommonDialogs, FileAndFontDialogsShowInTheDialogFace) {
    TFileDialogDriverScope noFile{TFileDialogDriver()};
    TChooseFontDriverScope noFont{TChooseFontDriver()};
    for (const char* which : {"open-file", "font-chooser"}) {
        TModalWatch watch([which](const TModalWatch& dialog) {
            EXPECT_EQ(dialog.FaceName(), "MS Shell Dlg") << which;
            EXPECT_TRUE(dialog.SaveImage(Picture(which)));
        });
        // Each pass opens just one dialog, so each watch sees the one it is named for.
        if (std::string(which) == "open-file") {
            TOpenSaveData data;
            data.title = "Open Music File";
            data.filter = "Music (*.ztw)|*.ztw|MIDI files (*.mid)|*.mid|";
            EXPECT_EQ(TFileOpenDialog(nullptr, data).Execute(), IDCANCEL);
        } else {
            TChooseFontData data;
            data.logFont.lfHeight = -16;
            std::strcpy(data.logFont.lfFaceName, "Times New Roman");
            EXPECT_EQ(TChooseFontDialog(nullptr, data).Execute(), IDCANCEL);
        }
        EXPECT_TRUE(watch.Seen()) << which;
    }
}

// Text fonts keep their height in points: the size shown is the size printed.
TEST(RealCommonDialogs, AFontHeldInPointsShowsAndComesBackInPoints) {
    TChooseFontDriverScope noFont{TChooseFontDriver()};
    TChooseFontData data;
    // Without this the height would be taken as pixels, and 12 pixels at 96 per inch would show as
    // 9 points.
    data.heightInPoints = true;
    data.logFont.lfHeight = -12;
    std::strcpy(data.logFont.lfFaceName, "Times New Roman");
    TModalWatch watch([](const TModalWatch& dialog) {
        const auto texts = dialog.EditTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "12"), texts.end()) << "the size field";
        // The field is found by its present text, so "12" must be what the dialog shows before it
        // can be replaced.
        dialog.ReplaceEditText("12", "16");
        // Closes the dialog with OK, so this call returns IDOK where the other watched dialogs end
        // in IDCANCEL.
        dialog.Click("OK");
    });
    EXPECT_EQ(TChooseFontDialog(nullptr, data).Execute(), IDOK);
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(data.logFont.lfHeight, -16);
    // Tenths of a point: 16 points give 160, with no conversion from pixels.
    EXPECT_EQ(data.pointSize, 160);
}

// The custom-colour panel (picker, value fields, "Add to Custom Colors") shows only when the
// caller asks for it open; otherwise "Define Custom Colors >>" opens it, unless forbidden.
TEST(RealCommonDialogs, ColourChooserOpensTheCustomPanelOnlyAsAsked) {
    TChooseColorDriverScope none{TChooseColorDriver()};
    struct Case {
        UINT flags;
        const char* picture;
        bool panelShown;
        bool mayOpen;
    };
    // mayOpen is false for two different reasons: the panel is forbidden, or it is already open
    // and there is nothing left to open.
    const Case cases[] = {
        {0, "colour-chooser", false, true},
        {CC_PREVENTFULLOPEN, "colour-chooser-prevent-full-open", false, false},
        {CC_FULLOPEN, "colour-chooser-full-open", true, false},
    };
    for (const Case& c : cases) {
        TChooseColorData data;
        data.color = RGB(200, 40, 40);
        data.flags = c.flags;
        TModalWatch watch([&c](const TModalWatch& dialog) {
            EXPECT_EQ(dialog.FaceName(), "MS Shell Dlg");
            EXPECT_EQ(dialog.HasButton("Add to Custom Colors"), c.panelShown) << c.picture;
            EXPECT_EQ(dialog.IsButtonEnabled("Define Custom Colors >>"), c.mayOpen) << c.picture;
            EXPECT_TRUE(dialog.SaveImage(Picture(c.picture)));
            // Only the case with flags 0 goes on to press the button.
            if (!c.mayOpen) return;
            // Measured before the click, because the panel is expected to make the dialog wider.
            const TSize closed = dialog.Size();
            dialog.Click("Define Custom Colors >>");
            EXPECT_TRUE(dialog.HasButton("Add to Custom Colors"));
            EXPECT_FALSE(dialog.IsButtonEnabled("Define Custom Colors >>"));
            EXPECT_GT(dialog.Size().cx, closed.cx);
            // The added ending keeps this picture from replacing the one taken with the panel
            // closed.
            EXPECT_TRUE(dialog.SaveImage(Picture(std::string(c.picture) + "-opened")));
        });
        EXPECT_EQ(TChooseColorDialog(nullptr, data).Execute(), IDCANCEL);
        // A cancelled dialog leaves the colour alone, whether or not the panel was opened.
        EXPECT_EQ(data.color, RGB(200, 40, 40));
        EXPECT_TRUE(watch.Seen()) << c.picture;
    }
}

}  // namespace commondialogs_test
