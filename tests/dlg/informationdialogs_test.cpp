// The Composition Info, Show Directories and Song Statistics dialogs over their records, and
// the copy progress window; each is pictured filled (screenshots/dialog-<id>-filled.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dlg/configurationdlg.h"
#include "dlg/informationdlg.h"
#include "dlg/printabortdlg.h"
#include "dlg/statisticsdlg.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/listbox.h"
#include "support/message_boxes.h"

namespace informationdialogs_test {

using namespace owl;
namespace dlg = zt::dlg;

// The directory is relative to the working directory, and creating it again does no harm, so each
// test can ask for its path without regard to which runs first. The dialog's id keeps the pictures
// apart.
std::string PicturePath(int id) {
    std::filesystem::create_directories("screenshots");
    return "screenshots/dialog-" + std::to_string(id) + "-filled.png";
}

TEST(InformationDialog, ShowsTheTextsAndOnOkTakesWhatWasTypedButOnlyDigitsForThePage) {
    dlg::InformationArgs args{"Evening Song", "A. Composer", "one", "two", "three", "(c) 2026", 3};
    TDialogDriverScope driver([](TDialog& d) {
        TDialogTester t(d);
        EXPECT_EQ(t.Caption(), "Information");
        EXPECT_EQ(t.Text(dlg::InformationDlg::kSongTitleId), "Evening Song");
        EXPECT_EQ(t.Text(dlg::InformationDlg::kCopyrightId), "(c) 2026");
        EXPECT_EQ(t.Text(dlg::InformationDlg::kStartPageId), "3");
        EXPECT_TRUE(t.SaveImage(PicturePath(dlg::InformationDlg::kResourceId)));
        // Typing an empty text clears the edit, and OK accepts an empty composer; the start page
        // is the field that may not be empty.
        t.Type(dlg::InformationDlg::kComposerId, "");
        t.Type(dlg::InformationDlg::kUserString2Id, "second");
        // The x is dropped as it is typed and the digits around it join up, so OK stores 12.
        EXPECT_EQ(t.Type(dlg::InformationDlg::kStartPageId, "1x2"), "12");
        t.Press(IDOK);
    });
    ASSERT_EQ(dlg::InformationDlg(nullptr, args).Execute(), IDOK);
    EXPECT_EQ(args.songTitle, "Evening Song");
    EXPECT_EQ(args.composer, "");
    EXPECT_EQ(args.userString1, "one");
    EXPECT_EQ(args.userString2, "second");
    EXPECT_EQ(args.startPageNumber, 12);
}

// Both edits hold acceptable values, so it is Cancel alone that keeps them out of the record.
TEST(InformationDialog, CancelLeavesTheRecordAsItWas) {
    dlg::InformationArgs args{"Title", "Composer", "", "", "", "", 1};
    TDialogDriverScope driver([](TDialog& d) {
        TDialogTester t(d);
        t.Type(dlg::InformationDlg::kSongTitleId, "Changed");
        t.Type(dlg::InformationDlg::kStartPageId, "9");
        t.Press(IDCANCEL);
    });
    dlg::InformationDlg(nullptr, args).Execute();
    EXPECT_EQ(args.songTitle, "Title");
    EXPECT_EQ(args.startPageNumber, 1);
}

// The song file keeps the start page number in 16 bits: a larger one, or none at all, keeps
// the dialog open with the range's message and the record as it was.
TEST(InformationDialog, OkRefusesAStartPageTheSongFileCannotKeep) {
    // Both ends of the range are accepted. 40000 consists of digits, so it gets past the filter on
    // typing and is stopped at OK; the empty text is refused with the same message.
    struct Case {
        const char* typed;
        bool accepted;
    } const cases[] = {{"40000", false}, {"", false}, {"32767", true}, {"0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dlg::InformationArgs args{"Title", "", "", "", "", "", 3};
        // A recorder for each case makes the count below that case's own.
        zt::test::MessageBoxRecorder boxes;
        bool closed = false;
        TDialogDriverScope driver([&](TDialog& d) {
            TDialogTester t(d);
            t.Type(dlg::InformationDlg::kStartPageId, c.typed);
            t.Press(IDOK);
            // This must be read before the Cancel below, which would end the dialog in any case
            // and hide whether OK was refused.
            closed = d.IsEnded();
            // A refused OK leaves the dialog running, so Execute returns only after this Cancel.
            if (!closed) t.Press(IDCANCEL);
        });
        dlg::InformationDlg(nullptr, args).Execute();
        EXPECT_EQ(closed, c.accepted);
        if (c.accepted) {
            // The conversion belongs in the accepted branch: std::stoi throws on the empty text of
            // a refused case.
            EXPECT_EQ(args.startPageNumber, std::stoi(c.typed));
            continue;
        }
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "value must be in range 0 to 32767");
        EXPECT_EQ(args.startPageNumber, 3);
    }
}

TEST(ConfigurationDialog, ShowsTheThreePaths) {
    dlg::ConfigurationArgs args{"/home/musician/Music", "/home/musician/.config/Zentavo2.6/zt.config",
                                "/home/musician/Music/evening-song.ztw"};
    TDialogDriverScope driver([](TDialog& d) {
        TDialogTester t(d);
        EXPECT_EQ(t.Caption(), "Configuration");
        EXPECT_EQ(t.Text(dlg::ConfigurationDlg::kMusicDirectoryId), "/home/musician/Music");
        EXPECT_EQ(t.Text(dlg::ConfigurationDlg::kConfigurationFileId), "/home/musician/.config/Zentavo2.6/zt.config");
        EXPECT_EQ(t.Text(dlg::ConfigurationDlg::kSongFileId), "/home/musician/Music/evening-song.ztw");
        // The picture is taken before the press, while the dialog is still open and filled.
        EXPECT_TRUE(t.SaveImage(PicturePath(dlg::ConfigurationDlg::kResourceId)));
        t.Press(IDOK);
    });
    EXPECT_EQ(dlg::ConfigurationDlg(nullptr, args).Execute(), IDOK);
}

// The lines keep the order in which they were added: "Stave" stays ahead of "Channel Pressure", so
// the list is not sorted.
TEST(StatisticsDialog, ListsTheLinesInTheirOrderWithTheCountsInAColumn) {
    dlg::StatisticsArgs lines;
    lines.AddString("Stave\t2");
    lines.AddString("Channel Pressure\t12");
    lines.AddString("Current Id\t1234");
    TDialogDriverScope driver([](TDialog& d) {
        TDialogTester t(d);
        EXPECT_EQ(t.Caption(), "Song Statistics");
        EXPECT_EQ(t.Items(dlg::StatisticsDlg::kListId),
                  (std::vector<std::string>{"Stave\t2", "Channel Pressure\t12", "Current Id\t1234"}));
        // Each line holds one tab, so a single stop is enough to line up the counts. The tab
        // itself stays in the item's text.
        EXPECT_EQ(d.GetControl<TListBox>(dlg::StatisticsDlg::kListId)->GetTabStops(), std::vector<int>{72});
        EXPECT_TRUE(t.SaveImage(PicturePath(dlg::StatisticsDlg::kResourceId)));
        t.Press(IDOK);
    });
    EXPECT_EQ(dlg::StatisticsDlg(nullptr, lines).Execute(), IDOK);
}

// This window is not run with Execute: the test creates it, pumps messages and destroys it itself,
// so no driver is needed.
TEST(CopyProgress, ShowsTheSongPathUnderItsTitleCutTo255Characters) {
    // The path is 15 + 300 + 4 = 319 characters long. The cut at 255 leaves the directory and 240
    // of the letters, and the extension is lost.
    const std::string longPath = "/home/musician/" + std::string(300, 'a') + ".ztw";
    dlg::PrintAbortDlg dialog(nullptr, nullptr, longPath, "Zentavo");
    ASSERT_TRUE(dialog.Create());
    TDialogTester::Pump();
    TDialogTester t(dialog);
    EXPECT_EQ(t.Caption(), "Zentavo");
    EXPECT_EQ(t.Text(dlg::PrintAbortDlg::kMessageId), longPath.substr(0, 255));
    dialog.Destroy();

    // A second window with a path of ordinary length is opened for the picture, after the long one
    // is gone.
    dlg::PrintAbortDlg shown(nullptr, nullptr, "/home/musician/Music/evening-song.ztw", "Zentavo");
    ASSERT_TRUE(shown.Create());
    TDialogTester::Pump();
    EXPECT_TRUE(TDialogTester(shown).SaveImage(PicturePath(dlg::PrintAbortDlg::kResourceId)));
    shown.Destroy();
}

}  // namespace informationdialogs_test
