// What the main window does with the files it reads and writes: a damaged song opens with what
// it lost told and marked, a protected file is not written over, a link keeps pointing at the
// song, and the settings are written while a warning can still be seen.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include "app/ztwbase.h"
#include "core/context.h"
#include "core/iundomanager.h"
#include "core/midifilter.h"
#include "platform/dialogs/opensavedialog.h"
#include "support/file_size_limit.h"
#include "support/main_frame.h"
#include "support/message_boxes.h"
#include "support/source_tree.h"

namespace ztwfilewriting_test {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Puts a mode back when the test ends, so that the temporary home can be removed by anyone.
class ModeScope {
public:
    ModeScope(fs::path path, mode_t mode, mode_t after) : m_path(std::move(path)), m_after(after) {
        ::chmod(m_path.c_str(), mode);
    }
    ~ModeScope() { ::chmod(m_path.c_str(), m_after); }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

private:
    fs::path m_path;
    mode_t m_after;
};

class FileWriting : public zt::test::MainFrameTest {
protected:
    FileWriting() : MainFrameTest(IDNO) {}
    fs::path CopyOfPrototype(const fs::path& path) {
        fs::create_directories(path.parent_path());
        fs::copy_file(Context().GetPrototypeFilePath(), path, fs::copy_options::overwrite_existing);
        return path;
    }
    bool Edited() { return frame->GetCaption().find(" - edited - ") != std::string::npos; }
    // Changes what the saved file holds, and marks the song changed.
    void Edit(const std::string& title) {
        Context().SetSongTitle(title);
        Context().GetSong()->StartNewOperation("Edit");
    }
};

TEST_F(FileWriting, ADamagedSongOpensMarkedChangedWithWhatItLostToldAndSaveAsksBeforeReplacingIt) {
    OpenFrame();
    ASSERT_TRUE(Context().GetDisableWarnings()) << "the report of what was made is off by default";
    const fs::path song = home / "song.ztw";
    fs::copy_file(zt::test::SourceTree() / "tests/io/data/damaged-songs/notes-out-of-range.ztw", song);
    const std::string damaged = ReadBytes(song);

    const std::size_t before = boxes.Count();
    ASSERT_TRUE(frame->OpenSongFile(song, MidiFilterKind::Default));
    ASSERT_EQ(boxes.Count(), before + 1);
    EXPECT_EQ(boxes.Shown().back().text,
              "song.ztw is damaged. What could be read is in the song, marked as changed:\n"
              "2 notes left out: out of range; 1 beam left out: named by a note but not in the file; 1 tuplet left out: "
              "named by a note but not in the file.");
    EXPECT_EQ(boxes.Shown().back().style & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_TRUE(Edited());
    EXPECT_TRUE(Context().GetUndoManager()->IsInGroup()) << "closing asks to save";

    // Answered no: the damaged file stays for another try.
    frame->CmFileSave();
    EXPECT_EQ(boxes.Shown().back().text,
              "song.ztw was damaged when it was opened, and parts of the song were left out. Replace the file with "
              "the song as it is now?");
    EXPECT_EQ(ReadBytes(song), damaged);
    EXPECT_TRUE(Edited());

    zt::test::MessageBoxRecorder yes(IDYES);
    frame->CmFileSave();
    EXPECT_NE(ReadBytes(song), damaged);
    EXPECT_FALSE(Edited());
    // Saved once, the file holds the song as it is: no more question.
    Edit("Waltz");
    const std::size_t asked = yes.Count();
    frame->CmFileSave();
    EXPECT_EQ(yes.Count(), asked);
}

TEST_F(FileWriting, SavingOverAReadOnlySongIsRefusedAndTheFileKeepsItsContentsAndProtection) {
    OpenFrame();
    const fs::path song = CopyOfPrototype(home / "kept.ztw");
    ASSERT_TRUE(frame->OpenSongFile(song, MidiFilterKind::Default));
    Edit("Changed");
    const std::string before = ReadBytes(song);
    const ModeScope readOnly(song, 0444, 0644);

    frame->CmFileSave();
    const std::string refused = "Unable to save file " + song.string() +
                                ". The file is read-only; use Save As to save the song under another name";
    EXPECT_EQ(boxes.Shown().back().text, refused);
    EXPECT_EQ(ReadBytes(song), before);
    struct stat status {};
    ASSERT_EQ(::stat(song.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
    EXPECT_TRUE(Edited());

    // Save As onto it, as a MIDI file onto a read-only one, is refused alike.
    EXPECT_FALSE(frame->SaveSongToPath(song));
    EXPECT_EQ(boxes.Shown().back().text, refused);
    const fs::path midi = home / "kept.mid";
    std::ofstream(midi) << "old";
    const ModeScope readOnlyMidi(midi, 0444, 0644);
    EXPECT_FALSE(frame->SaveSongToPath(midi));
    EXPECT_EQ(ReadBytes(midi), "old");
    EXPECT_EQ(ReadBytes(song), before);
}

// A disk that fills while the song is written: the message says why, the file and its backup
// stay as they were, and the song stays marked changed.
TEST_F(FileWriting, ASaveTheDiskCannotHoldIsToldWithItsCauseAndKeepsTheFiles) {
    OpenFrame();
    const fs::path song = CopyOfPrototype(home / "full.ztw");
    ASSERT_TRUE(frame->OpenSongFile(song, MidiFilterKind::Default));
    Edit(std::string(255, 'x'));
    const std::string before = ReadBytes(song);
    const std::string full = std::string(". ") + std::strerror(EFBIG) + ".";
    struct Case {
        bool backup;
        std::string told;
    } cases[] = {{true, "Unable to make a backup copy of " + song.string() + full + " The song was not saved"},
                 {false, "Unable to save file " + song.string() + full}};
    for (const auto& c : cases) {
        Context().GetConfig()->SetBool("Files.MakeBackup", c.backup);
        {
            const zt::test::FileSizeLimit limit(before.size() / 2);
            frame->CmFileSave();
        }
        EXPECT_EQ(boxes.Shown().back().text, c.told);
        EXPECT_EQ(ReadBytes(song), before);
        EXPECT_FALSE(fs::exists(home / "full.~ztw"));
        EXPECT_TRUE(Edited());
    }
}

TEST_F(FileWriting, SavingThroughALinkWritesTheSongItPointsToAndKeepsTheLinkAndTheFilesMode) {
    OpenFrame();
    const fs::path real = CopyOfPrototype(home / "songs" / "real.ztw");
    ::chmod(real.c_str(), 0600);
    const fs::path link = home / "link.ztw";
    fs::create_symlink(real, link);
    ASSERT_TRUE(frame->OpenSongFile(link, MidiFilterKind::Default));
    Edit("Through the link");
    frame->CmFileSave();
    EXPECT_FALSE(Edited());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(ReadBytes(real).find("Through the link"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(real.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// Save As onto a link whose file is gone: the message says where the link points, nothing is
// made there and the link stays; the song stays changed. A song file and a MIDI file alike.
TEST_F(FileWriting, SaveAsOntoALinkToNothingSaysWhereTheLinkPoints) {
    OpenFrame();
    Edit("Changed");
    for (const char* name : {"link.ztw", "link.mid"}) {
        SCOPED_TRACE(name);
        const fs::path link = home / name;
        fs::create_symlink(fs::path("moved") / name, link);
        EXPECT_FALSE(frame->SaveSongToPath(link));
        EXPECT_EQ(boxes.Shown().back().text, "Unable to save file " + link.string() + ". It is a link to " +
                                                 (home / "moved" / name).string() + ", which does not exist.");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_FALSE(fs::exists(home / "moved"));
        EXPECT_TRUE(Edited());
    }
}

TEST_F(FileWriting, SettingsThatCannotBeWrittenAtExitAreToldWhileTheWindowStands) {
    OpenFrame();
    const ModeScope unwritable(SettingsPath().parent_path(), 0555, 0755);
    const std::size_t before = boxes.Count();
    ASSERT_TRUE(frame->CanClose());
    ASSERT_EQ(boxes.Count(), before + 1);
    EXPECT_EQ(boxes.Shown().back().text, "Unable to write to configuration file " + SettingsPath().string() +
                                             ". The settings could not be saved. Its folder is read-only.");
}

}  // namespace ztwfilewriting_test
