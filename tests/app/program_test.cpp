// The program as a person uses it, offscreen: a fresh home, a song and a MIDI file opened
// through the commands, page 1 painted, the song played, saved under a new name and opened
// again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "app/statuswindow.h"
#include "app/ztwbase.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/positiontext.h"
#include "display/pagewindow.h"
#include "display/rulerlist.h"
#include "display/rulerwindow.h"
#include "platform/dialogs/opensavedialog.h"
#include "platform/kit/application.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windowtester.h"
#include "play/playwindow.h"
#include "support/main_frame.h"
#include "support/silent_devices.h"
#include "support/smf_bytes.h"
#include "support/stamping_player.h"
#include "tools/iconwindow.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNoteType = 15;

// Every note of the song started once, in time order, and each ended after it started.
void ExpectEveryNoteSentInOrder(const std::vector<zt::test::StampedMessage>& sent, int notes) {
    // A song without notes would pass every check below, so it fails here. ASSERT leaves only this
    // helper, and the calling test carries on.
    ASSERT_GT(notes, 0);
    std::map<std::pair<int, int>, int> sounding;  // (channel, key) -> notes on it now
    int started = 0;
    int lastTime = 0;
    for (const auto& message : sent) {
        // The high half of the status byte is the kind and the low half the channel: 0x93 is a
        // note start (0x90) on channel 3.
        const int kind = message.Status() & 0xF0;
        const auto key = std::make_pair(message.Status() & 0x0F, message.Data1());
        // MIDI lets a note start with velocity 0 stand for a note end, so such a message falls
        // through to the branch below.
        if (kind == 0x90 && message.Data2() > 0) {
            // Equal times pass, since the notes of a chord may start together. Only starts are
            // compared; an end does not move lastTime.
            EXPECT_GE(message.time, lastTime);
            lastTime = message.time;
            ++sounding[key];
            ++started;
        } else if (kind == 0x80 || kind == 0x90) {
            // A key not met before gets a fresh count of 0 here, so a stray end fails at once,
            // then leaves -1 for the last loop to report as well.
            EXPECT_GT(sounding[key], 0) << "a note ended that had not started: " << key.second;
            --sounding[key];
        }
    }
    EXPECT_EQ(started, notes);
    for (const auto& [key, count] : sounding) EXPECT_EQ(count, 0) << "still sounding: " << key.second;
}

class Program : public zt::test::MainFrameTest {
protected:
    // The lambda plays the user at the file dialogs: each dialog takes the first path in answers,
    // and one that finds none left is cancelled. A test therefore fills answers before each
    // command that asks for a file.
    Program()
        : MainFrameTest(IDNO), dialogs([this](bool, owl::TOpenSaveData& data) {
              if (answers.empty()) return IDCANCEL;
              data.fileName = answers.front().string();
              answers.erase(answers.begin());
              return IDOK;
          }) {}

    std::unique_ptr<CZTBaseWnd> Start() { return StartFrame(owl::TRect(0, 0, 1000, 760)); }

    // Declared before dialogs, whose callback reads it, so that it is built first and destroyed
    // last.
    std::vector<fs::path> answers;
    owl::TFileDialogDriverScope dialogs;
};

TEST_F(Program, OpenASongAndAMidiFileSeeThePageSaveUnderANewNameAndOpenItAgain) {
    auto frame = Start();
    zt::Context& context = frame->GetContext();
    // Two steps up from the prototype file and down into music: a/b/c leads to
    // a/music/evening-song.ztw.
    const fs::path example = context.GetPrototypeFilePath().parent_path().parent_path() / "music" / "evening-song.ztw";
    ASSERT_TRUE(fs::exists(example)) << example;
    // The commands work on a copy in home, which keeps the example itself out of their reach.
    const fs::path song = home / "evening.ztw";
    fs::copy_file(example, song);

    answers = {song};
    frame->CmFileOpen();
    EXPECT_EQ(context.GetSongFilePath(), song);
    EXPECT_EQ(frame->GetCaption(), context.GetApplicationTitle() + " - " + ShortenPathForDisplay(song.string()));
    owl::TDialogTester::Pump();
    // Every bar shows, and the status line reads where the keyboard marker stands.
    for (owl::TWindow* bar :
         {static_cast<owl::TWindow*>(frame->GetIconWindow()), static_cast<owl::TWindow*>(frame->GetPlayWindow()),
          static_cast<owl::TWindow*>(frame->GetRulerWindow()), static_cast<owl::TWindow*>(frame->GetStatusWindow())})
        EXPECT_TRUE(bar->IsWindowVisible()) << bar->GetText();
    // As when the mouse rests on the first line: the ruler shows that line.
    const int tick = context.GetSong()->GetCrotchetDuration() * 5;
    // Five crotchets are one bar of four and one beat more; with bars and beats counted from one,
    // that is the 2:2:0 expected below.
    context.GetPageLayout()->SelectRulerAtTick(tick);
    frame->GetPageWindow()->NotifyCursorLocation(tick, 37);
    owl::TDialogTester::Pump();
    EXPECT_EQ(frame->GetStatusWindow()->GetPositionText(), "2:2:0");
    fs::create_directories("pictures");
    owl::TWindowTester tester(*frame);
    EXPECT_TRUE(tester.SaveShownImage("pictures/main-window.png"));

    // Played at ten times the speed into an event player that stamps what it is sent.
    context.GetConfig()->SetInt("Play.TimeDelay", 100);
    PlayWindow* player = frame->GetPlayWindow();
    ASSERT_TRUE(player);
    // The devices and the factory are replaced before CmPlay, so that playing starts with them.
    player->SetDevices(std::make_shared<zt::test::SilentDevices>());
    std::shared_ptr<zt::test::StampingPlayer> sink;
    // The factory keeps a share of the player it hands out, so the messages can still be read
    // after playing ends. Until it is called sink is null, hence the assertion on it below.
    player->SetEventPlayerFactory([&sink] {
        return sink = std::make_shared<zt::test::StampingPlayer>([] {
                   return std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                       .count();
               });
    });
    frame->CmPlay();
    ASSERT_TRUE(player->IsPlaying());
    // No application loop runs in a test, so the wait pumps window messages itself. The deadline
    // turns a player that never stops into a failure instead of a hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (player->IsPlaying() && std::chrono::steady_clock::now() < end) {
        owl::TApplication::Current()->PumpWaitingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(player->IsPlaying());
    ASSERT_TRUE(sink);
    ExpectEveryNoteSentInOrder(sink->messages, context.GetSong()->CountObjectsOfType(kNoteType));

    zt::test::SmfTrackBytes track;
    // Each event begins with its distance from the one before. With 96 ticks to the crotchet, keys
    // 60 and 64 sound one after the other for a crotchet each.
    track.Text(0, 3, "Melody").NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60).NoteOn(0, 0, 64, 100).NoteOff(96, 0, 64).End();
    const auto bytes = zt::test::SmfFileBytes(1, 96, {track});
    const fs::path midi = home / "tune.mid";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the command reads it. Binary mode keeps the bytes unchanged.
    std::ofstream(midi, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    answers = {midi};
    frame->CmFileOpen();
    EXPECT_EQ(context.GetSongFilePath(), midi);

    // The song is opened again first, so that Save As writes it and not the MIDI tune.
    answers = {song};
    frame->CmFileOpen();
    const fs::path copy = home / "copy.ztw";
    answers = {copy};
    frame->CmFileSaveAs();
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(context.GetSongFilePath(), copy);
    EXPECT_FALSE(context.GetUndoManager()->IsInGroup());
    EXPECT_TRUE(frame->CanClose());
    // The first frame goes before the second is made, as when the program is ended and run again.
    // The variables context and player came from it and must not be used from here on.
    frame.reset();

    auto again = Start();
    // Opened by its path, this needs no answer for a dialog.
    EXPECT_TRUE(again->OpenSongFile(copy, MidiFilterKind::Default));
    EXPECT_EQ(again->GetContext().GetSongFilePath(), copy);
    // The saved file is the recent list's first entry.
    EXPECT_EQ(again->GetContext().GetConfig()->GetString("Files.Recent.File_1", ""), copy.string());
}

}  // namespace
