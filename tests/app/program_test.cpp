// The program as a person uses it, offscreen: a fresh home, a song and a MIDI file opened
// through the commands, page 1 painted, the song saved under a new name and opened again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/ztwbase.h"
#include "core/context.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/logging.h"
#include "core/positiontext.h"
#include "display/displayclasses.h"
#include "display/pagewindow.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/dialogs/opensavedialog.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windowtester.h"
#include "support/env_scope.h"
#include "support/message_boxes.h"
#include "support/smf_bytes.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {


class Program : public testing::Test {
protected:
    Program()
        : dialogs([this](bool, owl::TOpenSaveData& data) {
              if (answers.empty()) return IDCANCEL;
              data.fileName = answers.front().string();
              answers.erase(answers.begin());
              return IDOK;
          }) {
        zt::InstallNotationClasses();
        zt::InstallConnectorClasses();
        zt::InstallDisplayClasses();
    }
    ~Program() override { zt::ShutdownLogging(); }

    std::unique_ptr<CZTBaseWnd> Start() {
        auto frame = std::make_unique<CZTBaseWnd>("ZT", "");
        EXPECT_TRUE(frame->Create());
        frame->Show(SW_SHOW);
        frame->MoveWindow(owl::TRect(0, 0, 1000, 760));
        owl::TDialogTester::Pump();
        return frame;
    }

    zt::test::TempDir home;
    zt::test::EnvScope homeVariable{"HOME", home.Path().string()};
    zt::test::EnvScope xdgHome{"XDG_CONFIG_HOME", (home / "xdg").string()};
    zt::test::EnvScope configDirs{"XDG_CONFIG_DIRS", (home / "none").string()};
    zt::test::MessageBoxRecorder boxes{IDNO};
    std::vector<fs::path> answers;
    owl::TFileDialogDriverScope dialogs;
};

TEST_F(Program, OpenASongAndAMidiFileSeeThePageSaveUnderANewNameAndOpenItAgain) {
    auto frame = Start();
    zt::Context& context = frame->GetContext();
    const fs::path example = context.GetPrototypeFilePath().parent_path().parent_path() / "music" / "evening-song.ztw";
    ASSERT_TRUE(fs::exists(example)) << example;
    const fs::path song = home / "evening.ztw";
    fs::copy_file(example, song);

    answers = {song};
    frame->CmFileOpen();
    EXPECT_EQ(context.GetSongFilePath(), song);
    EXPECT_EQ(frame->GetCaption(), context.GetApplicationTitle() + " - " + ShortenPathForDisplay(song.string()));
    owl::TDialogTester::Pump();
    fs::create_directories("pictures");
    owl::TWindowTester tester(*frame);
    EXPECT_TRUE(tester.SaveShownImage("pictures/main-window.png"));

    zt::test::SmfTrackBytes track;
    track.Text(0, 3, "Melody").NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60).NoteOn(0, 0, 64, 100).NoteOff(96, 0, 64).End();
    const auto bytes = zt::test::SmfFileBytes(1, 96, {track});
    const fs::path midi = home / "tune.mid";
    std::ofstream(midi, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    answers = {midi};
    frame->CmFileOpen();
    EXPECT_EQ(context.GetSongFilePath(), midi);

    answers = {song};
    frame->CmFileOpen();
    const fs::path copy = home / "copy.ztw";
    answers = {copy};
    frame->CmFileSaveAs();
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(context.GetSongFilePath(), copy);
    EXPECT_FALSE(context.GetUndoManager()->IsInGroup());
    EXPECT_TRUE(frame->CanClose());
    frame.reset();

    auto again = Start();
    EXPECT_TRUE(again->OpenSongFile(copy, 7));
    EXPECT_EQ(again->GetContext().GetSongFilePath(), copy);
    // The saved file is the recent list's first entry.
    EXPECT_EQ(again->GetContext().GetConfig()->GetString("Files.Recent.File_1", ""), copy.string());
}

}  // namespace
