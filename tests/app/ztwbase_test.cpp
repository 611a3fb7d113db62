// The main window in a fresh user's home: its first size, what closing writes, the commands
// greyed while the song plays, the routing of change reports, and the file commands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "app/statuswindow.h"
#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/idisplayupdater.h"
#include "core/ipersistable.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/midifilter.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/qrbbitbutton.h"
#include "dlg/aboutdlg.h"
#include "dlg/metronomedlg.h"
#include "dlg/mididevicedlg.h"
#include "dlg/midifilepreferencesdlg.h"
#include "dlg/pastespecialdlg.h"
#include "platform/dialogs/opensavedialog.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/application.h"
#include "platform/kit/commandenabler.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/systemmetrics.h"
#include "platform/kit/windowtester.h"
#include "platform/print/printdialog.h"
#include "platform/dialogs/progressdlg.h"
#include "platform/shell/shellexecute.h"
#include "play/playwindow.h"
#include "song/globallist.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/playrangemarkers.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "support/canvas.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/main_frame.h"
#include "support/message_boxes.h"
#include "support/silent_devices.h"
#include "support/smf_bytes.h"
#include "support/stamping_player.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Gives every file dialog the next path of a list, and cancels when the list is used up.
struct FileDialogAnswers {
    FileDialogAnswers()
        : scope([this](bool save, owl::TOpenSaveData& data) {
              asked.push_back(save);
              folders.emplace_back(data.initialDir);
              offered.push_back(fs::path(data.initialDir) / data.fileName);
              if (answers.empty()) return IDCANCEL;
              data.fileName = answers.front().string();
              answers.erase(answers.begin());
              return IDOK;
          }) {}
    std::vector<fs::path> answers;
    std::vector<bool> asked;
    std::vector<fs::path> folders;  // the folder each dialog opened in
    std::vector<fs::path> offered;  // the folder and name each dialog opened with
    owl::TFileDialogDriverScope scope;
};

class MainWindow : public zt::test::MainFrameTest {
protected:
    MainWindow() : MainFrameTest(IDNO) {}

    void Open(const std::string& settings = "") { OpenFrame(settings); }
    zt::IConfig& Config() { return *Context().GetConfig(); }
    void MarkChanged() { Context().GetSong()->StartNewOperation("Edit"); }
    bool Enabled(int id) {
        owl::TCommandEnabler enabler(id);
        frame->EvCommandEnable(enabler);
        return enabler.Enabled().value_or(true);
    }
    fs::path WriteSongFile(const std::string& name) {
        const fs::path path = home / name;
        fs::copy_file(Context().GetPrototypeFilePath(), path, fs::copy_options::overwrite_existing);
        return path;
    }

    FileDialogAnswers dialogs;
};

TEST_F(MainWindow, FirstStartIsThreeQuartersWideAndTwoThirdsHighAtTheTopLeftWithThePrototypeSong) {
    Open();
    const owl::TRect desktop = owl::GetDesktopWindowRect();
    const owl::TRect shown = frame->GetWindowRect();
    // At the top left, give or take the window system's border.
    EXPECT_NEAR(shown.left, 0, 4);
    EXPECT_NEAR(shown.top, 0, 4);
    EXPECT_EQ(shown.Width(), desktop.right / 4 * 3);
    EXPECT_EQ(shown.Height(), desktop.bottom / 3 * 2);
    // Its frame and title bar too, so that the user can grab and move it.
    owl::TWindowTester tester(*frame);
    const owl::TRect outer = tester.ShownFrameRect();
    EXPECT_GE(outer.left, desktop.left);
    EXPECT_GE(outer.top, desktop.top);
    EXPECT_LE(outer.right, desktop.right);
    EXPECT_LE(outer.bottom, desktop.bottom);
    EXPECT_EQ(frame->GetCaption(), Context().GetApplicationTitle() + " - Untitled");
    EXPECT_FALSE(Context().GetUndoManager()->IsInGroup());
    // No recent files yet: the File menu is the resource's own.
    EXPECT_EQ(tester.OpenMenu(0).size(), static_cast<std::size_t>(zt::cmd::kFileMenuItems));
    EXPECT_TRUE(Context().GetStaveEditor() != nullptr && Context().GetNoteEditor() != nullptr);
}

TEST_F(MainWindow, ASavedLayoutOffEveryScreenFallsBackToTheFirstStartSize) {
    Open(
        "Preferences\n{\n    UseSavedLocation true\n}\nLayout\n{\n    Main\n    {\n        left 90000\n        top "
        "90000\n"
        "        right 90500\n        bottom 90400\n    }\n}\n");
    const owl::TRect desktop = owl::GetDesktopWindowRect();
    EXPECT_EQ(frame->GetWindowRect().Width(), desktop.right / 4 * 3);
    EXPECT_EQ(frame->GetWindowRect().Height(), desktop.bottom / 3 * 2);
}

TEST_F(MainWindow, TheDeviceNoticeIsShownOnceWhenAskedFor) {
    Open("configure\n{\n    mididevices true\n}\n");
    std::size_t notices = 0;
    for (const auto& box : boxes.Shown())
        if (box.text.rfind("MIDI devices have been configured to default values.", 0) == 0) ++notices;
    EXPECT_EQ(notices, 1u);
    EXPECT_FALSE(Config().GetBool("configure.mididevices", true));
}

TEST_F(MainWindow, ClosingWritesTheWindowSettingsEvenWhenTheSaveQuestionIsCancelled) {
    Open();
    MarkChanged();
    zt::test::MessageBoxRecorder cancel(IDCANCEL);
    EXPECT_FALSE(frame->CanClose());
    ASSERT_EQ(cancel.Count(), 1u);
    EXPECT_EQ(cancel.Shown()[0].text, "Song has been changed. Save file now ?");
    EXPECT_EQ(cancel.Shown()[0].caption, "Zentavo");
    EXPECT_EQ(Config().GetInt("Modes.MainWindow", 0), 1);
    EXPECT_EQ(Config().GetInt("Limits.DivisionGap", -1),
              Context().GetCrotchetDuration() / Context().GetTicksPerDivision());
    EXPECT_EQ(Config().GetRect("Layout.Main", owl::TRect()), frame->GetWindowRect());
    EXPECT_EQ(Config().GetBool("Modes.Snap", !(Context().GetSnap() == 1)), Context().GetSnap() == 1);
    // Nothing changed since: no question.
    Context().GetUndoManager()->ResetGroup();
    EXPECT_TRUE(frame->CanClose());
    EXPECT_EQ(cancel.Count(), 1u);
}

// A song deep in folders still gets its whole question: the path gives way, from its front.
TEST_F(MainWindow, TheSaveQuestionAboutALongPathKeepsTheQuestionAndTheFileName) {
    Open();
    const std::string path = "/music/" + std::string(300, 'f') + "/song.ztw";
    Context().SetSongFilePath(path);
    MarkChanged();
    zt::test::MessageBoxRecorder cancel(IDCANCEL);
    EXPECT_FALSE(frame->CanClose());
    ASSERT_EQ(cancel.Count(), 1u);
    const std::string& text = cancel.Shown()[0].text;
    EXPECT_LE(text.size(), 255u);
    EXPECT_TRUE(text.starts_with("...")) << text;
    EXPECT_TRUE(text.ends_with("/song.ztw has been changed. Save file now ?")) << text;
}

TEST_F(MainWindow, ADivisionOfNoTicksAtClosingKeepsTheLastGapThatHadTicks) {
    Open();
    Context().SetTicksPerDivision(Context().GetCrotchetDuration() / 4);
    Context().SetTicksPerDivision(0);
    EXPECT_TRUE(frame->CanClose());
    EXPECT_EQ(Config().GetInt("Limits.DivisionGap", -1), 4);
}

TEST_F(MainWindow, WhilePlayingEditingAndOpeningAreGreyedButSaveAndZoomAreNot) {
    Open();
    const int fileCommands[] = {zt::cmd::kFileNew, zt::cmd::kFileOpen, zt::cmd::kFileOpenSpecial, zt::cmd::kFileMerge,
                                zt::cmd::kRecentFileFirst};
    for (int id : fileCommands) EXPECT_TRUE(Enabled(id)) << id;
    Context().SetPlayBusy(true);
    for (int id : fileCommands) EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {zt::cmd::kEditCut, zt::cmd::kEditPaste, zt::cmd::kQuantise, zt::cmd::kAutoLayout})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {zt::cmd::kFileSave, zt::cmd::kFileSaveAs, zt::cmd::kZoomOut, zt::cmd::kZoomPage})
        EXPECT_TRUE(Enabled(id)) << id;
    Context().SetPlayBusy(false);
    frame->SetBusy(true);
    EXPECT_FALSE(Enabled(zt::cmd::kFileNew));
}

// Every menu command but Hide Selected and Show Selected has its handler: with nothing to undo
// and nothing playing, only Undo, Redo and Pause are greyed, and those two, which do nothing,
// are greyed always, so that no command the user can choose silently does nothing.
TEST_F(MainWindow, AtRestOnlyUndoRedoPauseAndTheCommandsWithoutAnActionAreGreyed) {
    Open();
    owl::TWindowTester tester(*frame);
    std::vector<UINT> greyed;
    for (int menu = 0; menu < 8; ++menu)
        for (const auto& item : tester.OpenMenu(menu))
            if (item.id != 0 && !item.enabled) greyed.push_back(item.id);
    EXPECT_EQ(greyed, (std::vector<UINT>{zt::cmd::kEditUndo, zt::cmd::kEditRedo, zt::cmd::kHideSelected,
                                         zt::cmd::kShowSelected, zt::cmd::kPause}));
}

TEST_F(MainWindow, HelpAboutShowsTheBuildNumberAndLabelAndEndsWithOk) {
    Open();
    std::string buildText, buildLabel, siteUrl;
    int shown = 0;
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        ++shown;
        owl::TDialogTester t(d);
        EXPECT_EQ(d.GetTemplateId(), zt::dlg::AboutDlg::kResourceId);
        buildText = t.Text(zt::dlg::AboutDlg::kBuildTextId);
        buildLabel = t.Text(zt::dlg::AboutDlg::kBuildLabelId);
        t.Press(IDOK);
    });
    frame->EvCommand(zt::cmd::kHelpAbout, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(buildText, "Build No 44");
    EXPECT_EQ(buildLabel, zt::Context::kBuildLabel);
}

// What the MIDI import dialog shows for a stored "MidiFile.FixStaves", and what OK stores.
TEST_F(MainWindow, DialogsOpenCentredOnTheMainWindow) {
    Open();
    frame->MoveWindow(owl::TRect(200, 100, 1100, 700));
    owl::TDialogTester::Pump();
    const owl::TRect main = frame->GetWindowRect();
    // The filter dialogs size themselves before they open; the preferences dialog does not.
    for (const int command : {zt::cmd::kFileOpenSpecial, zt::cmd::kFileSaveAsSpecial, zt::cmd::kPasteSpecial,
                              zt::cmd::kMidiFilters, zt::cmd::kMidiImport}) {
        SCOPED_TRACE(command);
        owl::TRect shown;
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            shown = d.GetWindowRect();
            owl::TDialogTester(d).Press(IDCANCEL);
        });
        frame->EvCommand(command, 0);
        ASSERT_GT(shown.Width(), 0);
        EXPECT_NEAR((shown.left + shown.right) / 2, (main.left + main.right) / 2, 2);
        EXPECT_NEAR((shown.top + shown.bottom) / 2, (main.top + main.bottom) / 2, 2);
    }
}

TEST_F(MainWindow, MidiImportPreferencesShowTheStoredFlagsAndOkStoresTheChoice) {
    struct Case {
        int stored;  // -1: never stored
        bool multiple;
        int selection;
        int afterOk;
    };
    // The first case runs in a fresh home, where nothing is stored yet.
    // A value stored before the default changed (3) keeps choosing by track name.
    const Case cases[] = {{-1, true, 1, 5}, {3, true, 0, 3}, {6, false, 0, 2}, {0, false, 2, 0}, {5, true, 1, 5}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.stored >= 0) Config().SetInt("MidiFile.FixStaves", c.stored);
        bool multiple = false;
        int selection = -1;
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            owl::TDialogTester t(d);
            EXPECT_EQ(d.GetTemplateId(), zt::dlg::MidiFilePreferencesDlg::kResourceId);
            multiple = t.Check(zt::dlg::MidiFilePreferencesDlg::kMultipleStavesId) == BF_CHECKED;
            for (int i = 0; i < 3; ++i)
                if (t.Check(zt::dlg::MidiFilePreferencesDlg::kByTrackNameId + i) == BF_CHECKED) selection = i;
            t.Press(IDOK);
        });
        frame->EvCommand(zt::cmd::kMidiImport, 0);
        EXPECT_EQ(multiple, c.multiple);
        EXPECT_EQ(selection, c.selection);
        EXPECT_EQ(Config().GetInt("MidiFile.FixStaves", -1), c.afterOk);
    }
}

TEST_F(MainWindow, MidiImportPreferencesSetPatchesFromTextOnOkAndCancelChangesNothing) {
    Open();
    MidiFilter& filter = Context().GetMidiFilters().at(MidiFilterKind::Default);
    filter.SetPatchesFromText(false);
    Config().SetInt("MidiFile.FixStaves", 4);
    const auto answer = [&](int button) {
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            owl::TDialogTester t(d);
            t.Click(zt::dlg::MidiFilePreferencesDlg::kPatchesFromTextId);
            t.Click(zt::dlg::MidiFilePreferencesDlg::kMultipleStavesId);
            t.Press(button);
        });
        frame->EvCommand(zt::cmd::kMidiImport, 0);
    };
    answer(IDCANCEL);
    EXPECT_FALSE(filter.GetPatchesFromText());
    EXPECT_EQ(Config().GetInt("MidiFile.FixStaves", -1), 4);
    answer(IDOK);
    EXPECT_TRUE(filter.GetPatchesFromText());
    EXPECT_EQ(Config().GetInt("MidiFile.FixStaves", -1), 5);
}

// The device dialogs' launchers: what they show of the settings and what OK stores.
TEST_F(MainWindow, MidiDevicesKeepsAChosenDeviceThatIsNotListedUntilAnotherIsChosen) {
    Open();
    AppSettings& settings = *Context().GetAppSettings();
    settings.playDevice = 5;  // no such device here
    settings.playDeviceKey = "Expander#1";
    settings.metronomeMode = 4;
    std::string playerShown = "?";
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        owl::TDialogTester t(d);
        playerShown = t.Text(zt::dlg::MidiDeviceDlg::kPlayerId);
        t.Click(zt::dlg::MidiDeviceDlg::kMetronomePlayId);
        t.Press(IDOK);
    });
    frame->EvCommand(zt::cmd::kMidiDevices, 0);
    EXPECT_EQ(playerShown, "Expander (not present)");
    EXPECT_EQ(settings.playDevice, 5u);
    EXPECT_EQ(settings.playDeviceKey, "Expander#1");
    EXPECT_EQ(settings.metronomeMode, 4 | 2);  // other bits kept
}

// The dialog opens with clicks of its own, louder and longer than those the metronome sounds
// while nothing is stored; Cancel stores none of them.
TEST_F(MainWindow, AFreshMetronomeDialogOpensWithItsOwnClicks) {
    Open();
    using Dlg = zt::dlg::MetronomeDlg;
    std::vector<std::string> shown;
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        owl::TDialogTester t(d);
        for (int id : {Dlg::kDownPitchId, Dlg::kDownVelocityId, Dlg::kDownDurationId, Dlg::kUpPitchId,
                       Dlg::kUpVelocityId, Dlg::kUpDurationId})
            shown.push_back(t.Text(id));
        t.Press(IDCANCEL);
    });
    frame->EvCommand(zt::cmd::kMetronome, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"50", "120", "300", "60", "100", "200"}));
    EXPECT_EQ(Config().GetInt("Metronome.DownVelocity", -1), -1);
}

TEST_F(MainWindow, MetronomeShowsChannelsFromOneAndStoresThemBackFromZero) {
    Open();
    Config().SetInt("Metronome.DownChannel", 9);
    std::string shown;
    const auto run = [&](int button) {
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            owl::TDialogTester t(d);
            shown = t.Text(zt::dlg::MetronomeDlg::kDownChannelId);
            t.Type(zt::dlg::MetronomeDlg::kUpPitchId, "72");
            t.Press(button);
        });
        frame->EvCommand(zt::cmd::kMetronome, 0);
    };
    run(IDCANCEL);
    EXPECT_EQ(shown, "10");
    EXPECT_EQ(Config().GetInt("Metronome.UpPitch", -1), -1);
    run(IDOK);
    EXPECT_EQ(Config().GetInt("Metronome.DownChannel", -1), 9);
    EXPECT_EQ(Config().GetInt("Metronome.UpPitch", -1), 72);
    EXPECT_EQ(Config().GetInt("Metronome.DownDuration", -1), 300);
}

class ModelChanges : public MainWindow {
protected:
    void Record() {
        for (unsigned message : {zt::msg::kAddToDisplay, zt::msg::kRefreshDisplayed, zt::msg::kRemoveFromDisplay})
            frame->SetMessageHandler(message, [this, message](WPARAM, LPARAM id) {
                received.push_back({message, static_cast<int>(id)});
                return 0;
            });
    }
    std::shared_ptr<zt::IPersistable> AnObject() {
        const GlobalList* list = Context().GetSong()->GetGlobalList();
        return list->size() > 0 ? list->begin()->second : nullptr;
    }
    std::vector<std::pair<unsigned, int>> received;
};

TEST_F(ModelChanges, AddChangeAndRemoveInOneEditArriveAsThreeMessagesInOrderAfterTheEdit) {
    Open();
    Record();
    auto object = AnObject();
    ASSERT_TRUE(object && object->GetId() != 0);
    auto* notifier = Context().GetNotifier();
    zt::test::LogCapture log;
    notifier->FireAction(zt::ActionType::Added, object);
    notifier->FireAction(zt::ActionType::Changed, object);
    notifier->FireAction(zt::ActionType::Removed, object);
    EXPECT_TRUE(received.empty());
    // Only the change is logged as it is sent.
    std::vector<std::string> refreshes;
    for (const auto& line : log.Lines())
        if (line.find("to be refreshed") != std::string::npos) refreshes.push_back(line);
    EXPECT_THAT(refreshes,
                testing::ElementsAre(testing::MatchesRegex("ztwbase\\.cpp [0-9]+ sending object id " +
                                                           std::to_string(object->GetId()) + " to be refreshed")));
    owl::TDialogTester::Pump();
    const int id = object->GetId();
    EXPECT_EQ(received,
              (std::vector<std::pair<unsigned, int>>{
                  {zt::msg::kAddToDisplay, id}, {zt::msg::kRefreshDisplayed, id}, {zt::msg::kRemoveFromDisplay, id}}));
}

// Select All on a long song changes every object: the page is rebuilt once, instead of
// each object being looked up and repainted on its own. Up to a bound, each change still
// reaches the page on its own.
TEST_F(ModelChanges, ManyChangesAtOnceRebuildThePageOnce) {
    Open();
    Record();
    auto object = AnObject();
    ASSERT_TRUE(object);
    auto* list = frame->GetPageWindow()->GetDisplayList();
    for (const std::size_t changes : {zt::kMaxSingleDisplayChanges, zt::kMaxSingleDisplayChanges + 1}) {
        received.clear();
        list->SetNeedsRebuild(false);
        for (std::size_t n = 0; n < changes; ++n) Context().GetNotifier()->FireAction(zt::ActionType::Changed, object);
        frame->WMDisplayChanges(0, 0);
        const bool many = changes > zt::kMaxSingleDisplayChanges;
        EXPECT_EQ(received.size(), many ? 0u : changes) << changes;
        EXPECT_EQ(list->NeedsRebuild(), many) << changes;
        owl::TDialogTester::Pump();
        EXPECT_EQ(received.size(), many ? 0u : changes) << "the posted message finds nothing left";
    }
}

TEST_F(ModelChanges, ReportsFromAnotherThreadArriveOnTheInterfaceThread) {
    Open();
    Record();
    auto object = AnObject();
    ASSERT_TRUE(object);
    std::thread([&] { Context().GetNotifier()->FireAction(zt::ActionType::Changed, object); }).join();
    owl::TDialogTester::Pump();
    EXPECT_EQ(received.size(), 1u);
}

// A merge adds many objects at once: the page is rebuilt after it, not object by object.
TEST_F(ModelChanges, AMergePostsNothingForEachObject) {
    Open();
    Record();
    // A note in a Standard MIDI File: merging it adds objects to the song.
    const fs::path merged = home / "merged.mid";
    {
        const unsigned char bytes[] = {'M',  'T',  'h',  'd',  0,    0,    0, 6,    0,    0,  0, 1,
                                       0,    0x60, 'M',  'T',  'r',  'k',  0, 0,    0,    12, 0, 0x90,
                                       0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40, 0, 0xFF, 0x2F, 0};
        std::ofstream(merged, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    dialogs.answers = {merged};
    int announced = 0;
    const boost::signals2::scoped_connection counting = Context().GetNotifier()->ConnectAction(
        [&announced](zt::ActionType action, const std::shared_ptr<const zt::IPersistable>&) {
            announced += action == zt::ActionType::Added ? 1 : 0;
        });
    frame->CmFileMerge();
    owl::TDialogTester::Pump();
    ASSERT_GT(announced, 0);
    EXPECT_TRUE(received.empty());
}

TEST_F(ModelChanges, NothingIsPostedWhileSuppressedOrForAnObjectOutsideTheSong) {
    Open();
    Record();
    auto object = AnObject();
    ASSERT_TRUE(object);
    frame->SetSuppressDisplayUpdates(true);
    Context().GetNotifier()->FireAction(zt::ActionType::Added, object);
    frame->SetSuppressDisplayUpdates(false);
    Context().GetNotifier()->FireAction(static_cast<zt::ActionType>(3), object);
    owl::TDialogTester::Pump();
    EXPECT_TRUE(received.empty());
}

TEST(Backups, TheBackupTakesATildeBeforeTheOldExtension) {
    EXPECT_EQ(MakeBackupPath("/music/a.ztw"), fs::path("/music/a.~ztw"));
    EXPECT_EQ(MakeBackupPath("/music/a.mid"), fs::path("/music/a.~mid"));
    EXPECT_EQ(MakeBackupPath("/music/a"), fs::path("/music/a.~"));
}

// A full disk mid-copy leaves the last good backup whole, and no half copy beside it.
TEST(Backups, ACopyThatCannotBeFinishedKeepsTheOlderBackup) {
    const zt::test::TempDir dir;
    std::ofstream(dir / "a.ztw", std::ios::binary) << std::string(8192, 's');
    std::ofstream(dir / "a.~ztw", std::ios::binary) << "older backup";
    {
        const zt::test::FileSizeLimit full(1024);
        EXPECT_FALSE(MakeBackupCopy(dir / "a.ztw"));
    }
    std::ifstream backup(dir / "a.~ztw", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), "older backup");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);

    ASSERT_TRUE(MakeBackupCopy(dir / "a.ztw"));
    EXPECT_EQ(fs::file_size(dir / "a.~ztw"), 8192u);
}

TEST_F(MainWindow, RecentFilesKeepFiveMostRecentFirstWithoutCaseDuplicates) {
    Open();
    for (const char* name : {"/m/one.ztw", "/m/two.ztw", "/m/three.ztw", "/m/four.ztw", "/m/five.ztw", "/m/six.ztw"})
        frame->AddToRecentFiles(name);
    frame->AddToRecentFiles("/M/THREE.ZTW");
    std::vector<std::string> recent;
    for (int n = 1; n <= 5; ++n) recent.push_back(Config().GetString("Files.Recent.File_" + std::to_string(n), ""));
    EXPECT_EQ(recent,
              (std::vector<std::string>{"/M/THREE.ZTW", "/m/six.ztw", "/m/five.ztw", "/m/four.ztw", "/m/two.ztw"}));
    owl::TWindowTester tester(*frame);
    const auto items = tester.OpenMenu(0);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(zt::cmd::kFileMenuItems + 1 + 5));
    EXPECT_TRUE(items[zt::cmd::kFileMenuItems].separator);
    EXPECT_EQ(items[zt::cmd::kFileMenuItems + 1].text, "/M/THREE.ZTW");
    EXPECT_EQ(items[zt::cmd::kFileMenuItems + 1].id, static_cast<UINT>(zt::cmd::kRecentFileFirst));
}

TEST_F(MainWindow, ARecentListLongerThanTheMenuCommandsShowsOnlyItemsThatWork) {
    Open("Preferences\n{\n    FileListSize 10\n}\n");
    for (int n = 1; n <= 10; ++n) frame->AddToRecentFiles("/m/song" + std::to_string(n) + ".ztw");
    owl::TWindowTester tester(*frame);
    const auto items = tester.OpenMenu(0);
    EXPECT_EQ(items.size(), static_cast<std::size_t>(zt::cmd::kFileMenuItems + 1 + zt::cmd::kRecentFileCommands));
    for (const auto& item : items) EXPECT_LE(item.id < 200 ? item.id : 0u, 127u);
}

TEST_F(MainWindow, SavingClearsTheEditedMarkAndMakesABackupOfThePreviousFile) {
    Open();
    const fs::path path = WriteSongFile("a.ztw");
    ASSERT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default));
    const std::string previous = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    MarkChanged();
    EXPECT_NE(frame->GetCaption().find(" - edited - "), std::string::npos);
    frame->CmFileSave();
    EXPECT_EQ(frame->GetCaption().find(" - edited - "), std::string::npos);
    EXPECT_FALSE(Context().GetUndoManager()->IsInGroup());
    std::ifstream backup(home / "a.~ztw", std::ios::binary);
    ASSERT_TRUE(backup.good());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), previous);
}

TEST_F(MainWindow, AFailedSaveIsReportedAndTheSongStaysMarkedEdited) {
    Open();
    const fs::path path = WriteSongFile("b.ztw");
    ASSERT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default));
    MarkChanged();
    fs::remove(path);
    fs::create_directory(path);  // a folder where the file was: nothing can be written there
    Config().SetBool("Files.MakeBackup", false);
    const std::size_t before = boxes.Count();
    frame->CmFileSave();
    EXPECT_GT(boxes.Count(), before);
    EXPECT_NE(frame->GetCaption().find(" - edited - "), std::string::npos);
    EXPECT_TRUE(Context().GetUndoManager()->IsInGroup());
}

TEST_F(MainWindow, SaveAsOffersTheSongsOwnNameAndFolder) {
    Open();
    const fs::path song = WriteSongFile("tune.ztw");
    ASSERT_TRUE(frame->OpenSongFile(song, MidiFilterKind::Default));
    frame->CmFileSaveAs();
    ASSERT_EQ(dialogs.offered.size(), 1u);
    EXPECT_EQ(dialogs.offered[0], song);
}

// An untitled song's dialogs start in the user's music folder, never in the stored default
// "music\\"; once a song was opened elsewhere, in its folder, for the next new song too.
TEST_F(MainWindow, TheFileDialogsStartInTheMusicFolderThenInTheFolderOfTheLastSong) {
    Open();
    const fs::path music = home / "Music", elsewhere = home / "elsewhere";
    frame->CmFileSaveAs();
    frame->CmFileOpen();
    fs::create_directories(elsewhere);
    fs::copy_file(Context().GetPrototypeFilePath(), elsewhere / "tune.ztw");
    ASSERT_TRUE(frame->OpenSongFile(elsewhere / "tune.ztw", MidiFilterKind::Default));
    frame->CmFileNew();
    frame->CmFileSaveAs();
    frame->CmFileOpen();
    EXPECT_EQ(dialogs.folders, (std::vector<fs::path>{music, music, elsewhere, elsewhere}));
    EXPECT_EQ(dialogs.asked, (std::vector<bool>{true, false, true, false}));
}

TEST_F(MainWindow, SaveAsAMidiFileLeavesNoDirectSaveSoTheNextSaveAsksForANameAgain) {
    Open();
    dialogs.answers = {home / "tune.mid"};
    frame->CmFileSaveAs();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    frame->CmFileSave();
    EXPECT_EQ(dialogs.asked.size(), 2u);
}

// A MIDI file cannot hold the layout, the stave titles or where lyrics stand: writing one is
// an export. The song keeps its own file, stays changed, and the next Save writes that file.
TEST_F(MainWindow, SaveAsAMidiFileKeepsTheSongsOwnFileAndItsChangedMark) {
    Open();
    const fs::path song = WriteSongFile("tune.ztw");
    ASSERT_TRUE(frame->OpenSongFile(song, MidiFilterKind::Default));
    MarkChanged();
    fs::remove(song);
    dialogs.answers = {home / "tune.mid"};
    frame->CmFileSaveAs();
    EXPECT_TRUE(fs::exists(home / "tune.mid"));
    EXPECT_EQ(Context().GetSongFilePath(), song);
    EXPECT_TRUE(Context().GetUndoManager()->IsInGroup());
    EXPECT_NE(frame->GetCaption().find(" - edited - "), std::string::npos);
    EXPECT_NE(frame->GetCaption().find("tune.ztw"), std::string::npos);
    frame->CmFileSave();
    EXPECT_EQ(dialogs.asked.size(), 1u) << "saved to its own file without a dialog";
    std::ifstream saved(song, std::ios::binary);
    std::string head(7, '\0');
    saved.read(head.data(), 7);
    EXPECT_EQ(head, "zentavo");
    EXPECT_FALSE(Context().GetUndoManager()->IsInGroup());
    // Reopened from the top of the recent files, the song comes back, not its MIDI copy.
    EXPECT_EQ(Config().GetString("Files.Recent.File_1", ""), song.string());
    EXPECT_EQ(Config().GetString("Files.Recent.File_2", ""), (home / "tune.mid").string());
}

// The caption's " - edited - " and the question on closing read one changed state: a Save As
// and a Yes to the question before an open that then fails both clear it for both.
TEST_F(MainWindow, SaveAsAndYesToTheSaveQuestionClearTheEditedMarkWithTheChangedState) {
    Open();
    const fs::path song = WriteSongFile("tune.ztw");
    ASSERT_TRUE(frame->OpenSongFile(song, MidiFilterKind::Default));
    auto edited = [this] { return frame->GetCaption().find(" - edited - ") != std::string::npos; };
    Command(zt::cmd::kSelectAll);
    Command(zt::cmd::kEditClear);
    ASSERT_TRUE(edited());
    ASSERT_TRUE(Context().GetUndoManager()->IsInGroup());
    dialogs.answers = {home / "copy.ztw"};
    Command(zt::cmd::kFileSaveAs);
    ASSERT_TRUE(fs::exists(home / "copy.ztw"));
    EXPECT_FALSE(Context().GetUndoManager()->IsInGroup());
    EXPECT_FALSE(edited()) << frame->GetCaption();

    MarkChanged();
    ASSERT_TRUE(edited());
    const fs::path broken = home / "broken.mid";
    std::ofstream(broken) << "not a MIDI file";
    const zt::test::MessageBoxRecorder yes(IDYES);
    dialogs.answers = {broken};
    Command(zt::cmd::kFileOpen);
    EXPECT_NE(yes.Shown().front().text.find("Save file now ?"), std::string::npos) << yes.Shown().front().text;
    EXPECT_FALSE(Context().GetUndoManager()->IsInGroup());
    EXPECT_FALSE(edited()) << frame->GetCaption();
}

// An open that takes more than a moment shows the Opening window; its Cancel stops the open,
// leaves the song in use and its file as they were, and says that nothing was opened.
TEST_F(MainWindow, CancelInTheOpeningWindowKeepsTheSongAndSaysNothingWasOpened) {
    Open();
    const fs::path song = WriteSongFile("tune.ztw");
    ASSERT_TRUE(frame->OpenSongFile(song, MidiFilterKind::Default));
    MarkChanged();
    const auto before = Song();
    const std::string title = Context().GetSongTitle();
    const fs::path many = home / "many.mid";
    {
        std::ofstream out(many, std::ios::binary);
        const auto bytes = zt::test::ManyTrackFileBytes(300);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    frame->SetOpenProgressDelay(std::chrono::milliseconds(0));
    std::vector<std::string> shown;
    owl::TProgressDriverScope person([&](owl::TProgressDlg& dialog, int) {
        owl::TDialogTester window(dialog);
        shown.push_back(window.Caption() + " " + window.Text(owl::TProgressDlg::IdTitle));
        window.Press(IDCANCEL);
    });
    const zt::test::MessageBoxRecorder no(IDNO);
    dialogs.answers = {many};
    Command(zt::cmd::kFileOpen);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Opening \"many.mid\"");
    EXPECT_EQ(Song(), before);
    EXPECT_EQ(Context().GetSongTitle(), title);
    EXPECT_EQ(Context().GetSongFilePath(), song);
    EXPECT_TRUE(Context().GetUndoManager()->IsInGroup()) << "its edits are still to be saved";
    ASSERT_FALSE(no.Shown().empty());
    EXPECT_EQ(no.Shown().back().text, "Opening many.mid was cancelled. Nothing was opened.");
}

// Yes at the save question with a MIDI name chosen leaves the song unsaved: the question counts
// as cancelled, so nothing that the MIDI file cannot hold is lost by closing.
TEST_F(MainWindow, AMidiFileWrittenFromTheSaveQuestionDoesNotCountAsSaved) {
    Open();
    MarkChanged();
    const zt::test::MessageBoxRecorder yes(IDYES);
    dialogs.answers = {home / "untitled.mid"};
    EXPECT_EQ(frame->AskSaveChanges(), CZTBaseWnd::SaveAnswer::Cancel);
    EXPECT_TRUE(fs::exists(home / "untitled.mid"));
    EXPECT_TRUE(Context().GetSongFilePath().empty());
    EXPECT_TRUE(Context().GetUndoManager()->IsInGroup());
}

// A song opened from a MIDI file is saved as a song: Save and Save As offer its name with
// ".ztw", the kind the dialog shows first. Offered as "tune.mid", Save As wrote a MIDI file over
// the one the song was read from.
TEST_F(MainWindow, SaveOfASongOpenedFromAMidiFileOffersItAsASongFile) {
    Open();
    dialogs.answers = {home / "tune.mid"};
    frame->CmFileSaveAs();
    ASSERT_TRUE(frame->OpenSongFile(home / "tune.mid", MidiFilterKind::Default));
    frame->CmFileSave();
    frame->CmFileSaveAs();
    ASSERT_EQ(dialogs.offered.size(), 3u);
    EXPECT_EQ(dialogs.offered[1], home / "tune.ztw");
    EXPECT_EQ(dialogs.offered[2], home / "tune.ztw");
}

// Save as Special asks which kinds of MIDI data to keep, then for a name, and writes a copy with
// only those; the song keeps its own file and its changed mark. It never writes the copy over
// the song's own file, and Cancel in either dialog writes nothing.
TEST_F(MainWindow, SaveAsSpecialWritesACopyThroughTheChosenFilter) {
    Open();
    const fs::path song = home / "evening.ztw";
    fs::copy_file(ExamplePath(), song);
    ASSERT_TRUE(frame->OpenSongFile(song, MidiFilterKind::Default));
    ASSERT_GT(Song()->CountObjectsOfType(15), 0);
    MarkChanged();
    bool cancel = true;
    std::vector<std::string> captions;
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        owl::TDialogTester t(d);
        captions.push_back(d.GetCaption());
        if (cancel) return t.Press(IDCANCEL);
        if (t.Check(zt::dlg::PasteSpecialDlg::kNoteOnOffId) == BF_CHECKED) t.Click(zt::dlg::PasteSpecialDlg::kNoteOnOffId);
        t.Press(IDOK);
    });
    frame->EvCommand(zt::cmd::kFileSaveAsSpecial, 0);
    EXPECT_TRUE(dialogs.asked.empty()) << "cancelled: no name asked for";
    cancel = false;
    const std::size_t boxesBefore = boxes.Count();
    dialogs.answers = {song, home / "notes-left-out.mid"};
    frame->EvCommand(zt::cmd::kFileSaveAsSpecial, 0);
    EXPECT_EQ(boxes.Count(), boxesBefore + 1) << "its own file is refused, with a word";
    frame->EvCommand(zt::cmd::kFileSaveAsSpecial, 0);
    EXPECT_EQ(captions, (std::vector<std::string>{"Save As Special", "Save As Special", "Save As Special"}));
    ASSERT_EQ(dialogs.offered.size(), 2u);
    EXPECT_EQ(dialogs.offered[0], home / "evening.mid");
    EXPECT_EQ(Context().GetSongFilePath(), song);
    EXPECT_TRUE(Context().GetUndoManager()->IsInGroup());
    ASSERT_TRUE(fs::exists(home / "notes-left-out.mid"));
    ASSERT_TRUE(frame->OpenSongFile(home / "notes-left-out.mid", MidiFilterKind::Default));
    EXPECT_EQ(Song()->CountObjectsOfType(15), 0);
}

TEST_F(MainWindow, DumpFilesAndUnknownKindsAreRefusedWithAMessage) {
    Open();
    const fs::path dump = home / "old.dmp";
    std::ofstream(dump) << "dump";
    const std::size_t before = boxes.Count();
    EXPECT_FALSE(frame->OpenSongFile(dump, MidiFilterKind::Default));
    ASSERT_EQ(boxes.Count(), before + 1);
    EXPECT_NE(boxes.Shown().back().text.find("cannot read files of this type"), std::string::npos);
    EXPECT_FALSE(frame->SaveSongToPath(home / "song.zto"));
    EXPECT_NE(boxes.Shown().back().text.find("cannot save files of this type"), std::string::npos);
    EXPECT_FALSE(fs::exists(home / "song.zto"));
}

TEST_F(MainWindow, AMergeMarksTheSongChangedSoClosingAsks) {
    Open();
    dialogs.answers = {WriteSongFile("c.ztw")};
    frame->CmFileMerge();
    EXPECT_TRUE(Context().GetUndoManager()->IsInGroup());
    EXPECT_TRUE(Context().GetSongFilePath().empty());
    EXPECT_NE(frame->GetCaption().find(" - edited - "), std::string::npos);
    // The merge cannot be undone: Undo is greyed and, run all the same, keeps the question.
    EXPECT_FALSE(Enabled(zt::cmd::kEditUndo));
    frame->CmEditUndo();
    frame->CmEditRedo();
    frame->CmEditUndo();
    EXPECT_TRUE(Context().GetUndoManager()->IsInGroup());
}

// A song file merged onto the current stave with none current would lose every note: the merge
// says so and changes nothing. A MIDI file makes its own staves and is merged as ever.
TEST_F(MainWindow, AMergeOntoTheCurrentStaveNeedsOneAndSaysSoWithoutIt) {
    Open();
    OpenExample();
    auto& filter = Context().GetMidiFilters()[MidiFilterKind::Merge];
    filter.SetStaves(false);
    filter.SetUseCurrentStave(true);
    auto& staves = *Song()->GetStaveList();
    staves.SetCurrentStave(nullptr);
    const auto notesOn = [this](const std::shared_ptr<Stave>& stave) {
        int count = 0;
        for (const auto& [key, object] : *Song()->GetNoteList())
            if (auto item = std::dynamic_pointer_cast<MusicObjectImpl>(object); item && item->IsNote())
                count += !stave || item->GetStave() == stave;
        return count;
    };
    const int notes = notesOn(nullptr);
    const std::size_t shown = boxes.Count();
    dialogs.answers = {MusicPath("little-waltz.ztw")};
    frame->CmFileMerge();
    ASSERT_EQ(boxes.Count(), shown + 1);
    EXPECT_EQ(boxes.Shown().back().text,
              "Nothing was merged. No stave is current: click on the stave to merge onto, then merge again.");
    EXPECT_EQ(notesOn(nullptr), notes);
    EXPECT_FALSE(Context().GetUndoManager()->IsInGroup());

    const fs::path midi = home / "tune.mid";
    ASSERT_TRUE(frame->SaveSongToPath(midi));
    dialogs.answers = {midi};
    frame->CmFileMerge();
    const int afterMidi = notesOn(nullptr);
    EXPECT_GT(afterMidi, notes);

    const auto first = *staves.begin();
    staves.SetCurrentStave(first);
    const int onFirst = notesOn(first);
    dialogs.answers = {MusicPath("little-waltz.ztw")};
    frame->CmFileMerge();
    EXPECT_GT(notesOn(first), onFirst);
    EXPECT_EQ(notesOn(nullptr) - afterMidi, notesOn(first) - onFirst);
    for (std::size_t i = shown + 1; i < boxes.Count(); ++i)
        EXPECT_EQ(boxes.Shown()[i].text.find("Nothing was merged"), std::string::npos);
}

TEST_F(MainWindow, HelpOpensTheBuiltGuideAndWhatsNewWithTheDesktopsViewerOrSaysWhyNot) {
    Open();
    std::vector<fs::path> opened;
    bool viewer = true;
    zt::shell::TOpenDocumentDriverScope desktop([&](const std::string& path) {
        opened.emplace_back(path);
        return viewer;
    });
    const std::size_t before = boxes.Count();  // the first start's device notices
    frame->CmViewHelp();
    frame->CmWhatsNew();
    EXPECT_EQ(boxes.Count(), before);
    const fs::path folder = Context().GetDocumentationFolder();
    ASSERT_EQ(opened, (std::vector<fs::path>{folder / "zt26.pdf", folder / "readme.pdf"}));
    for (const fs::path& document : opened) {
        std::string start(5, '\0');
        std::ifstream(document, std::ios::binary).read(start.data(), 5);
        EXPECT_EQ(start, "%PDF-") << document;
    }
    // The guide is the longer: several pages.
    EXPECT_GT(fs::file_size(opened[0]), fs::file_size(opened[1]));

    viewer = false;
    frame->CmViewHelp();
    ASSERT_EQ(boxes.Count(), before + 1);
    EXPECT_EQ(boxes.Shown().back().text,
              "Error starting help: no program to show PDF documents was found. The document is:\n" +
                  (folder / "zt26.pdf").string());
    EXPECT_EQ(boxes.Shown().back().style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(MainWindow, ACancelledMergeLeavesTheSongAsItWas) {
    Open();
    const std::string caption = frame->GetCaption();
    frame->CmFileMerge();  // no answer: the dialog is cancelled
    EXPECT_EQ(frame->GetCaption(), caption);
    EXPECT_FALSE(Context().GetUndoManager()->IsInGroup());
    // An edit made before the cancelled merge is still there to be asked about.
    MarkChanged();
    frame->CmFileMerge();
    EXPECT_TRUE(Context().GetUndoManager()->IsInGroup());
    EXPECT_NE(frame->GetCaption().find(" - edited - "), std::string::npos);
}

// A file that cannot be read is told by name and reason whatever "Debug.ShowError" says, and
// the song in the window stays as it was: its objects, its path, its edits and their history.
TEST_F(MainWindow, AFileThatCannotBeReadIsToldAndTheOpenSongStaysAsItWas) {
    Open();
    const fs::path good = WriteSongFile("good.ztw");
    ASSERT_TRUE(frame->OpenSongFile(good, MidiFilterKind::Default));
    MarkChanged();
    const auto song = Context().GetSong();
    const std::string caption = frame->GetCaption();

    const fs::path cut = home / "cut.ztw";
    fs::copy_file(good, cut);
    fs::resize_file(cut, fs::file_size(good) - 3);
    const fs::path text = home / "text.mid";
    std::ofstream(text) << "not music at all";
    struct Case {
        fs::path path;
        std::string reason;
    } cases[] = {{cut, "The file ends too early."}, {text, "The file is not a MIDI file."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_FALSE(frame->OpenSongFile(c.path, MidiFilterKind::Default));
        EXPECT_EQ(boxes.Shown().back().text, "Unable to open file " + c.path.string() + ". " + c.reason);
        dialogs.answers = {c.path};
        frame->CmFileMerge();
        EXPECT_EQ(boxes.Shown().back().text, "Unable to merge file " + c.path.string() + ". " + c.reason);
        EXPECT_EQ(Context().GetSong(), song);
        EXPECT_EQ(Context().GetSongFilePath(), good);
        EXPECT_EQ(frame->GetCaption(), caption);
        EXPECT_TRUE(Context().GetUndoManager()->IsInGroup()) << "closing still asks to save the edits";
    }
}

TEST_F(MainWindow, AMissingFileIsToldAndTheSongStays) {
    Open();
    EXPECT_FALSE(frame->OpenSongFile(home / "gone.ztw", MidiFilterKind::Default));
    EXPECT_EQ(boxes.Shown().back().text,
              "Unable to open file " + (home / "gone.ztw").string() + ". File no longer exists");
}

}  // namespace

namespace {

TEST_F(MainWindow, OfTheFilesDroppedOnTheWindowOnlyTheFirstIsOpened) {
    Open();
    const fs::path path = WriteSongFile("dropped.ztw");
    const std::size_t shownBefore = boxes.Count();
    owl::TWindowTester tester(*frame);
    // Opening either of the others would complain that it does not exist.
    tester.DropFiles({path.string(), (home / "second.ztw").string(), (home / "third.ztw").string()},
                     owl::TPoint(200, 200));
    owl::TDialogTester::Pump();
    EXPECT_EQ(Context().GetSongFilePath(), path);
    EXPECT_EQ(boxes.Count(), shownBefore);
}

// What the page window shows now, after the pending paints.
std::vector<owl::TColor> PagePixels(PageWindow& page) {
    owl::TDialogTester::Pump();
    const owl::TRect client = page.GetClientRect();
    zt::test::Canvas copy(client.Width(), client.Height());
    owl::TClientDC dc(page);
    copy.Dc().BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
    return copy.Bitmap().GetPixels();
}

// The song before was laid out in pages of its own; the page opened on must not start where
// that song's first page ended.
TEST_F(MainWindow, ASongSavedOnItsSecondPageOpensOnItsOwnSecondPage) {
    Open();
    const fs::path music = Context().GetPrototypeFilePath().parent_path().parent_path() / "music";
    ASSERT_TRUE(frame->OpenSongFile(music / "evening-song.ztw", MidiFilterKind::Default));
    Command(zt::cmd::kNextPage);
    ASSERT_EQ(Context().GetPageCount(), 2);
    const PageTableEntry second = Context().GetBarLayoutTable()->GetPageRange(2);
    const fs::path saved = home / "second-page.ztw";
    ASSERT_TRUE(frame->SaveSongToPath(saved));
    // A song of one stave, whose first page holds twice the bars.
    frame->CmFileNew();
    Context().GetBarLayoutTable()->Store(1, 0, 2 * second.startTick);

    ASSERT_TRUE(frame->OpenSongFile(saved, MidiFilterKind::Default));
    EXPECT_EQ(Context().GetPageCount(), 2);
    EXPECT_EQ(Context().GetBarLayoutTable()->GetPageRange(2), second);
}

TEST_F(MainWindow, TheKeyboardMarkerLeavesThePageWithTheSongOnNewAndOpen) {
    OpenFrame("", owl::TRect(0, 0, 1000, 700));
    const fs::path path = WriteSongFile("other.ztw");
    struct Case {
        const char* name;
        std::function<void()> replaceSong;
    };
    const Case cases[] = {
        {"File New", [&] { frame->CmFileNew(); }},
        {"File Open", [&] { ASSERT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default)); }},
    };
    for (const Case& c : cases) {
        PageWindow& page = *frame->GetPageWindow();
        const auto clean = PagePixels(page);
        {
            owl::TClientDC dc(page);
            page.SetWorld(dc);
            page.SetMarkerPos(dc, 480, 33, 0, true);
        }
        ASSERT_TRUE(page.IsMarkerShown());
        ASSERT_NE(PagePixels(page), clean) << c.name << ": the cross is on the page";
        page.Right();
        ASSERT_NE(frame->GetStatusWindow()->GetStaveText(), "") << c.name << ": the status line names its stave";
        Context().SetMarkerTick(1920);
        c.replaceSong();
        EXPECT_FALSE(page.IsMarkerShown()) << c.name;
        EXPECT_EQ(PagePixels(page), clean) << c.name << ": no cross left on the new song's page";
        EXPECT_EQ(frame->GetStatusWindow()->GetStaveText(), "") << c.name << ": no stave of the song that went";
        EXPECT_EQ(frame->GetStatusWindow()->GetPositionText(), "1:1:0") << c.name;
        EXPECT_EQ(Context().GetMarkerTick(), 0) << c.name << ": pasting goes to the new song's start";
    }
}

}  // namespace

namespace {

// The main window playing the example song into a stamping event player, at ten times the
// normal speed: no sound device is needed.
class Playback : public MainWindow {
protected:
    void OpenExample() {
        Open();
        const fs::path example =
            Context().GetPrototypeFilePath().parent_path().parent_path() / "music" / "evening-song.ztw";
        ASSERT_TRUE(frame->OpenSongFile(example, MidiFilterKind::Default));
        Config().SetInt("Play.TimeDelay", 100);
        // Recording takes the first track as the current one, which would be told.
        Config().SetBool("Warnings.SetCurrentTrack", false);
        PlayWindow* window = frame->GetPlayWindow();
        ASSERT_TRUE(window);
        window->SetDevices(devices);
        window->SetEventPlayerFactory([this] {
            ++players;
            return sink = std::make_shared<zt::test::StampingPlayer>([] {
                       return std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                           .count();
                   });
        });
    }
    bool PumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            owl::TApplication::Current()->PumpWaitingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    std::string MenuText(int id) {
        owl::TCommandEnabler enabler(id);
        frame->EvCommandEnable(enabler);
        return enabler.Text().value_or("");
    }
    bool Checked(int id) {
        owl::TWindowTester tester(*frame);
        for (const auto& item : tester.OpenMenu(zt::cmd::kPlayerMenuPosition))
            if (item.id == static_cast<UINT>(id)) return item.checked;
        return false;
    }
    PlayWindow& Window() { return *frame->GetPlayWindow(); }

    std::shared_ptr<zt::test::SilentDevices> devices = std::make_shared<zt::test::SilentDevices>();
    std::shared_ptr<zt::test::StampingPlayer> sink;
    int players = 0;
};

// The player would move the marker and turn the page while the pages are drawn.
TEST_F(Playback, PrintingStopsThePlayFirst) {
    OpenExample();
    frame->EvCommand(zt::cmd::kPlay, 0);
    ASSERT_TRUE(Window().IsPlaying());
    bool playingWhenAsked = true;
    owl::TPrintDialogDriverScope driver([&](owl::TPrintDialog::TData& data) {
        playingWhenAsked = Window().IsPlaying() || Context().IsPlayBusy();
        data.OutputFile = (home / "while-playing.pdf").string();
        return IDOK;
    });
    frame->EvCommand(zt::cmd::kFilePrint, 0);
    EXPECT_FALSE(playingWhenAsked);
    EXPECT_FALSE(Window().IsPlaying());
    EXPECT_TRUE(fs::exists(home / "while-playing.pdf"));
}

TEST_F(Playback, CtrlLStartsAndStopsAndWhilePlayingOpeningAndEditingAreGreyed) {
    OpenExample();
    owl::TWindowTester keys(*frame);
    EXPECT_EQ(MenuText(zt::cmd::kPlay), "&Play\tCtrl+L");
    EXPECT_FALSE(Enabled(zt::cmd::kPause));
    keys.PressKey('L', MK_CONTROL);
    ASSERT_TRUE(Window().IsPlaying());
    EXPECT_EQ(MenuText(zt::cmd::kPlay), "&Stop\tCtrl+L");
    EXPECT_FALSE(Enabled(zt::cmd::kRecord));
    for (int id :
         {zt::cmd::kFileNew, zt::cmd::kFileOpen, zt::cmd::kEditCut, zt::cmd::kEditPaste, zt::cmd::kPlayCurrentTrack})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {zt::cmd::kFileSave, zt::cmd::kFileSaveAs, zt::cmd::kZoomOut, zt::cmd::kZoomPage, zt::cmd::kPlay})
        EXPECT_TRUE(Enabled(id)) << id;
    keys.PressKey('L', MK_CONTROL);
    EXPECT_FALSE(Window().IsPlaying());
    EXPECT_EQ(MenuText(zt::cmd::kPlay), "&Play\tCtrl+L");
    EXPECT_TRUE(Enabled(zt::cmd::kFileNew));
    EXPECT_TRUE(Enabled(zt::cmd::kRecord));
}

// The Pause item names the key that pauses and resumes.
TEST_F(Playback, CtrlUPausesAndResumesAndThePauseItemNamesIt) {
    OpenExample();
    owl::TWindowTester keys(*frame);
    keys.PressKey('L', MK_CONTROL);
    ASSERT_TRUE(Window().IsPlaying());
    EXPECT_EQ(MenuText(zt::cmd::kPause), "&Pause\tCtrl+U");
    keys.PressKey('U', MK_CONTROL);
    EXPECT_TRUE(Window().IsPaused());
    EXPECT_EQ(MenuText(zt::cmd::kPause), "&Resume\tCtrl+U");
    keys.PressKey('U', MK_CONTROL);
    EXPECT_FALSE(Window().IsPaused());
    EXPECT_EQ(MenuText(zt::cmd::kPause), "&Pause\tCtrl+U");
    // Stopped while paused, the greyed item does not go on offering to resume.
    keys.PressKey('U', MK_CONTROL);
    EXPECT_EQ(MenuText(zt::cmd::kPause), "&Resume\tCtrl+U");
    keys.PressKey('L', MK_CONTROL);
    EXPECT_FALSE(Window().IsPlaying());
    EXPECT_FALSE(Enabled(zt::cmd::kPause));
    EXPECT_EQ(MenuText(zt::cmd::kPause), "&Pause\tCtrl+U");
}

TEST_F(Playback, AutoRepeatPlaysAgainAtTheEndButALateEndOfAnEarlierPassIsIgnored) {
    OpenExample();
    frame->CmAutoRepeat();
    EXPECT_TRUE(Context().GetAppSettings()->autoRepeat);
    EXPECT_TRUE(Checked(zt::cmd::kAutoRepeat));
    frame->CmPlay();
    ASSERT_TRUE(PumpUntil([&] { return players >= 2; }));
    EXPECT_TRUE(Window().IsPlaying());
    // A notice of the first pass, arriving now, neither stops nor restarts the second.
    frame->SendMessage(zt::msg::kPlayerFinished, 0xFFFF, 0);
    EXPECT_TRUE(Window().IsPlaying());
    EXPECT_EQ(players, 2);
    frame->CmPlay();
    EXPECT_FALSE(Window().IsPlaying());
    frame->CmAutoRepeat();
    EXPECT_FALSE(Context().GetAppSettings()->autoRepeat);
    EXPECT_FALSE(Checked(zt::cmd::kAutoRepeat));
}

TEST_F(Playback, WithoutRepeatThePlayEndsAndAutoRewindGoesBackToPlayFrom) {
    OpenExample();
    frame->CmAutoRewind();
    EXPECT_TRUE(Checked(zt::cmd::kAutoRewind));
    frame->CmPlay();
    ASSERT_TRUE(Window().IsPlaying());
    ASSERT_TRUE(PumpUntil([&] { return !Window().IsPlaying(); }));
    EXPECT_EQ(players, 1);
    const auto* range = Context().GetSong()->GetPlayRangeMarkers();
    EXPECT_EQ(range->GetCurrentPosition(), range->GetPlayFrom());
}

TEST_F(Playback, ClosingWhilePlayingStopsEvenWhenTheCloseIsCancelled) {
    OpenExample();
    frame->CmPlay();
    ASSERT_TRUE(Window().IsPlaying());
    MarkChanged();
    zt::test::MessageBoxRecorder cancel(IDCANCEL);
    EXPECT_FALSE(frame->CanClose());
    EXPECT_FALSE(Window().IsPlaying());
    EXPECT_FALSE(Window().HasPlayer());
    EXPECT_FALSE(Context().IsPlayBusy());
}

TEST_F(Playback, StepRecordSetsItsFlagAndStartsInputAndTheNextPlayClearsIt) {
    OpenExample();
    frame->CmStepRecord();
    EXPECT_TRUE(frame->GetStepRecord());
    EXPECT_EQ(devices->inputStarts, 1);
    frame->CmPlay();
    EXPECT_FALSE(frame->GetStepRecord());
}

TEST_F(Playback, TheInputMessagesStartAndStopInputAndLightAndReleaseTheRecordButton) {
    OpenExample();
    frame->CmStepRecord();
    auto* record = Window().GetButton(PlayWindow::kRecordButtonId);
    ASSERT_TRUE(record);
    frame->SendMessage(zt::msg::kStopMidiIn, 0, 0);
    EXPECT_EQ(record->state, zt::QRBBitButton::kUp);
    const int starts = devices->inputStarts;
    frame->SendMessage(zt::msg::kStartMidiIn, 0, 0);
    EXPECT_EQ(devices->inputStarts, starts + 1);
    EXPECT_NE(record->state, zt::QRBBitButton::kUp);
}

}  // namespace
