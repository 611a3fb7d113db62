#pragma once
// The main window in a fresh user's home (its own settings and temporary folders), opened on
// the installation's example song where a test asks for it, with every message box answered.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/ztwbase.h"
#include "core/context.h"
#include "core/isong.h"
#include "core/logging.h"
#include "platform/kit/dialogtester.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "support/env_scope.h"
#include "support/message_boxes.h"
#include "support/temp_dir.h"

namespace zt::test {

class MainFrameTest : public testing::Test {
protected:
    // boxAnswer: the button that answers every message box the window shows.
    explicit MainFrameTest(int boxAnswer = IDOK) : boxes(boxAnswer) {}
    ~MainFrameTest() override {
        frame.reset();
        ShutdownLogging();
    }

    std::filesystem::path SettingsPath() const { return home / "xdg" / "Zentavo2.6" / "zt.config"; }
    // The settings file that the next window starts with.
    void WriteSettings(const std::string& text) {
        std::filesystem::create_directories(SettingsPath().parent_path());
        std::ofstream(SettingsPath()) << text;
    }
    // A new main window, created and shown (moved to place where one is given), its first
    // messages handled.
    std::unique_ptr<CZTBaseWnd> StartFrame(const std::optional<owl::TRect>& place = std::nullopt) {
        auto started = std::make_unique<CZTBaseWnd>("ZT", "");
        PrepareFrame(*started);
        if (!started->Create()) {
            ADD_FAILURE() << "the main window was not created";
            return started;
        }
        started->Show(SW_SHOW);
        if (place) started->MoveWindow(*place);
        owl::TDialogTester::Pump();
        return started;
    }
    // settings: the text of the settings file the window starts with (none when empty).
    void OpenFrame(const std::string& settings = "", const std::optional<owl::TRect>& place = std::nullopt) {
        if (!settings.empty()) WriteSettings(settings);
        frame = StartFrame(place);
    }
    // What a fixture sets on each new window before it is created.
    virtual void PrepareFrame(CZTBaseWnd&) {}

    std::filesystem::path MusicPath(const std::string& name) {
        return Context().GetPrototypeFilePath().parent_path().parent_path() / "music" / name;
    }
    std::filesystem::path ExamplePath() { return MusicPath("evening-song.ztw"); }
    void OpenExample() {
        ASSERT_TRUE(frame->OpenSongFile(ExamplePath(), MidiFilterKind::Default));
        owl::TDialogTester::Pump();
    }
    zt::Context& Context() { return frame->GetContext(); }
    std::shared_ptr<ISong> Song() { return Context().GetSong(); }
    void Command(int id) {
        frame->EvCommand(id, 0);
        owl::TDialogTester::Pump();
    }
    int NoteListSize() {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : *Song()->GetNoteList()) ++n;
        return n;
    }
    std::shared_ptr<MusicObjectImpl> FirstNote() {
        for (const auto& [key, object] : *Song()->GetNoteList()) {
            auto note = std::dynamic_pointer_cast<MusicObjectImpl>(object);
            if (note && note->IsNote()) return note;
        }
        return nullptr;
    }

    TempDir home;
    EnvScope homeVariable{"HOME", home.Path().string()};
    EnvScope xdgHome{"XDG_CONFIG_HOME", (home / "xdg").string()};
    EnvScope configDirs{"XDG_CONFIG_DIRS", (home / "none").string()};
    EnvScope temporary{"TMPDIR", home.Path().string()};
    MessageBoxRecorder boxes;
    std::unique_ptr<CZTBaseWnd> frame;
};

}  // namespace zt::test
