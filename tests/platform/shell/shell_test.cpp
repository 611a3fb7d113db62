// The shell: the XDG folders, opening a document with the desktop's program, and unique
// temporary file names.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/shell/documentopener_p.h"
#include "platform/shell/folders.h"
#include "platform/shell/shellexecute.h"
#include "platform/shell/tempfile.h"
#include "support/temp_dir.h"

namespace {

// ShellExecuteA returns a status dressed as a handle: above 32 means success, and lower values are
// error codes such as SE_ERR_FNF.
std::intptr_t Code(HINSTANCE result) {
    return reinterpret_cast<std::intptr_t>(result);
}

// Points HOME and the XDG variables at a fresh folder for the test's lifetime.
class HomeScope {
public:
    // XDG_CONFIG_DIRS names a folder that is not created, so settings of the whole machine cannot
    // leak into a test. Qt's test mode has to be off, since it would send QStandardPaths to
    // folders other than the ones set here.
    explicit HomeScope(const std::filesystem::path& home) {
        Keep("HOME", home.string());
        Keep("XDG_CONFIG_HOME", (home / "config").string());
        Keep("XDG_CONFIG_DIRS", (home / "none").string());
        QStandardPaths::setTestModeEnabled(false);
    }
    ~HomeScope() {
        // An empty saved value counts as a variable that was absent, so it is unset rather than
        // set to an empty text.
        for (const auto& [name, value] : m_saved)
            value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    }

private:
    void Keep(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive the change.
        m_saved.emplace_back(name, old ? old : "");
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> m_saved;
};

TEST(ShellFolders, LocalApplicationDataIsTheXdgConfigurationFolder) {
    zt::test::TempDir home;
    HomeScope scope(home.Path());
    // The buffer starts with text in it to show that a failed call empties it.
    char path[MAX_PATH] = "junk";
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), E_FAIL);
    EXPECT_STREQ(path, "");
    // CSIDL_FLAG_CREATE is what makes the missing folder. Without it the same request has just
    // failed.
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
    EXPECT_EQ(std::string(path), (home / "config").string());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// Where the folder should be is named even where a file stands in its place.
TEST(ShellFolders, ThePathOfAFolderIsNamedWhenNoFolderCanStandThere) {
    zt::test::TempDir home;
    HomeScope scope(home.Path());
    // The temporary stream closes at the end of the statement, so the file is in place before the
    // folder is asked for and blocks its creation.
    std::ofstream(home / "config") << "a file";
    char path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), E_FAIL);
    EXPECT_EQ(ShellFolderPathNamed(CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE), (home / "config").string());
    EXPECT_EQ(ShellFolderPathNamed(0x7F), "");
}

TEST(ShellFolders, TheMusicFolderIsTheXdgOneTheProfileIsHomeAndUnknownFoldersAreRefused) {
    zt::test::TempDir home;
    HomeScope scope(home.Path());
    // The folder has to exist first, since a file stream creates no folders and the line naming
    // the music folder would be lost.
    std::filesystem::create_directories(home / "config");
    std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Noten\"\n";
    char path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_MYMUSIC, nullptr, 0, path), E_FAIL) << "not made yet";
    std::filesystem::create_directories(home / "Noten");
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_MYMUSIC, nullptr, 0, path), S_OK);
    EXPECT_EQ(std::string(path), (home / "Noten").string());
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PROFILE, nullptr, 0, path), S_OK);
    EXPECT_EQ(std::string(path), home.Path().string());
    // An unknown folder id and a null buffer are errors of the caller and give E_INVALIDARG,
    // unlike E_FAIL for a known folder that does not exist.
    EXPECT_EQ(SHGetFolderPathA(nullptr, 0x7F, nullptr, 0, path), E_INVALIDARG);
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_MYMUSIC, nullptr, 0, nullptr), E_INVALIDARG);
}

TEST(ShellExecute, OpensAnExistingDocumentByItsFullPathOnly) {
    zt::test::TempDir folder;
    std::ofstream(folder / "zt26.pdf") << "%PDF";
    std::vector<std::string> opened;
    bool accept = true;
    // While this scope lives, the function stands in for the desktop's opener. It records the path
    // it gets, and its answer decides the result. It captures by reference, so changing accept
    // later changes the answer.
    zt::shell::TOpenDocumentDriverScope driver([&](const std::string& path) {
        opened.push_back(path);
        return accept;
    });
    const std::string dir = folder.Path().string();
    EXPECT_GT(Code(ShellExecuteA(nullptr, "open", "zt26.pdf", nullptr, dir.c_str(), SW_SHOW)), 32);
    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, (folder / "zt26.pdf").c_str(), "--ignored", nullptr, SW_SHOW)), 32);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "missing.pdf", nullptr, dir.c_str(), SW_SHOW)), SE_ERR_FNF);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "print", "zt26.pdf", nullptr, dir.c_str(), SW_SHOW)), SE_ERR_NOASSOC);
    accept = false;
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "zt26.pdf", nullptr, dir.c_str(), SW_SHOW)), SE_ERR_NOASSOC);
    const std::string full = (folder / "zt26.pdf").string();
    // The three entries come from the two successful calls and the one the driver turned down. The
    // missing file and the "print" verb were refused before the driver was asked. A relative name
    // arrives joined to its folder.
    EXPECT_EQ(opened, (std::vector<std::string>{full, full, full}));
}

// A desktop whose opener program (xdg-open) is a script of the test's, found first on PATH.
class FakeOpener {
public:
    explicit FakeOpener(const std::string& body) {
        const auto script = m_folder / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        // A script without the execute permission would be passed over in the search along PATH.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
        // The old PATH stays behind the new folder, because the scripts still need programs such
        // as sleep.
        setenv("PATH", (m_folder.Path().string() + ":" + m_savedPath).c_str(), 1);
    }
    // Members are destroyed after this body, so PATH stops naming the folder before the folder is
    // removed.
    ~FakeOpener() { setenv("PATH", m_savedPath.c_str(), 1); }
    std::filesystem::path operator/(const std::string& name) const { return m_folder / name; }

private:
    zt::test::TempDir m_folder;
    std::string m_savedPath;
};

TEST(ShellExecute, TheDesktopOpenersAnswerDecides) {
    zt::test::TempDir folder;
    std::ofstream(folder / "zt26.pdf") << "%PDF";
    const std::string pdf = (folder / "zt26.pdf").string();
    // The opener itself, not a test's stand-in for the whole step.
    zt::shell::TOpenDocumentDriverScope noDriver({});
    const struct {
        const char* opener;
        bool opened;
    } cases[] = {
        {"echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3", false},
        {"exit 4", false},
        {"kill -9 $$", false},
        {"[ -f \"$1\" ] || exit 2; exit 0", true},
    };
    // A non-zero exit and a death by signal both count as not opened. The last script ends with 0
    // only if its first argument is an existing file, so it also checks the path handed over.
    for (const auto& c : cases) {
        FakeOpener opener(c.opener);
        const auto result = Code(ShellExecuteA(nullptr, "open", pdf.c_str(), nullptr, nullptr, SW_SHOW));
        if (c.opened)
            EXPECT_GT(result, 32) << c.opener;
        else
            EXPECT_EQ(result, SE_ERR_NOASSOC) << c.opener;
    }
}

TEST(ShellExecute, AnOpenerStillRunningAfterTheWaitShowsTheDocumentAndIsLeftToRun) {
    zt::test::TempDir folder;
    std::ofstream(folder / "zt26.pdf") << "%PDF";
    // A viewer run in the foreground: the opener ends when the viewer closes.
    FakeOpener opener("while [ ! -e \"$0.closed\" ]; do sleep 0.02; done; exit 0");
    // The script loops until its ".closed" file appears, so the 50 ms wait is sure to run out
    // first.
    const auto result = zt::shell::RunDocumentOpener((folder / "zt26.pdf").string(), std::chrono::milliseconds(50));
    EXPECT_EQ(result, zt::shell::OpenerResult::Opened);
    // The process left running is a child of the application object, which makes it countable
    // here.
    auto running = [] { return QCoreApplication::instance()->findChildren<QProcess*>().size(); };
    EXPECT_EQ(running(), 1);
    // In the script $0 is its own path, so this file beside it is the one that ends the loop.
    std::ofstream(opener / "xdg-open.closed") << "";
    QElapsedTimer clock;
    clock.start();
    while (running() > 0 && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents alone does not carry out deferred deletions outside a running event loop,
        // so they are sent by hand. The 10 second limit keeps a stuck opener from hanging the
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(running(), 0) << "the opener is let go once it ends";
}

TEST(TempFile, NamesFollowTheModelAndAvoidFilesThatExist) {
    zt::test::TempDir folder;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", folder.Path().c_str(), 1);
    // Fifteen of the sixteen names of a one-digit model are taken: the free one comes back.
    for (const char* digit : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "e"})
        std::ofstream(folder / (std::string("copy-") + digit + ".zt"));
    const auto path = zt::shell::UniqueTempFilePath("copy-%.zt");
    // The old pointer is only tested for null here, as the text it pointed to may be gone. Testing
    // it rather than the saved copy tells an absent TMPDIR from an empty one.
    old ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_EQ(path, folder / "copy-f.zt");
    // Only a name is returned. Creating the file is left to the caller.
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
