#pragma once
// The main window in a fresh user's home (its own settings and temporary folders), opened on
// the installation's example song where a test asks for it, with every message box answered.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ztwbase.h"
#include "core/context.h"
#include "core/isong.h"
#include "core/logging.h"
#include "platform/kit/dialogtester.h"
#include "song/notelist.h"
#include "support/env_scope.h"
#include "support/message_boxes.h"
#include "support/temp_dir.h"

namespace zt::test {

class MainFrameTest : public testing::Test {
protected:
    ~MainFrameTest() override {
        frame.reset();
        ShutdownLogging();
    }

    // settings: the text of the settings file the window starts with (none when empty).
    void OpenFrame(const std::string& settings = "") {
        if (!settings.empty()) {
            std::filesystem::create_directories(home / "xdg" / "Zentavo2.6");
            std::ofstream(home / "xdg" / "Zentavo2.6" / "zt.config") << settings;
        }
        frame = std::make_unique<CZTBaseWnd>("ZT", "");
        ASSERT_TRUE(frame->Create());
        frame->Show(SW_SHOW);
        owl::TDialogTester::Pump();
    }
    std::filesystem::path ExamplePath() {
        return Context().GetPrototypeFilePath().parent_path().parent_path() / "music" / "evening-song.ztw";
    }
    void OpenExample() {
        ASSERT_TRUE(frame->OpenSongFile(ExamplePath(), 7));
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

    TempDir home;
    EnvScope homeVariable{"HOME", home.Path().string()};
    EnvScope xdgHome{"XDG_CONFIG_HOME", (home / "xdg").string()};
    EnvScope configDirs{"XDG_CONFIG_DIRS", (home / "none").string()};
    EnvScope temporary{"TMPDIR", home.Path().string()};
    MessageBoxRecorder boxes{IDOK};
    std::unique_ptr<CZTBaseWnd> frame;
};

}  // namespace zt::test
