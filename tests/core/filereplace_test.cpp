// Writing a file over an old one: what the old one was (its protection, its mode, owner and
// group, a link to it) comes through, and a refused write changes nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/filereplace.h"
#include "support/temp_dir.h"

namespace filereplace_test {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool Replace(const fs::path& path, const std::string& text) {
    return zt::ReplaceFileContents(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

struct stat StatusOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// Nothing but the named files is left in the folder: no scratch file of a write.
std::size_t EntriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Puts a folder's mode back, so that the temporary folder can be removed whoever runs the test.
class ModeScope {
public:
    ModeScope(fs::path path, mode_t mode) : m_path(std::move(path)) { ::chmod(m_path.c_str(), mode); }
    ~ModeScope() { ::chmod(m_path.c_str(), 0755); }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

private:
    fs::path m_path;
};

TEST(ReplaceFileContents, RefusesAReadOnlyFileAndLeavesItAsItWas) {
    zt::test::TempDir dir;
    const auto song = dir / "song.ztw";
    std::ofstream(song) << "old";
    ::chmod(song.c_str(), 0444);
    EXPECT_TRUE(zt::IsWriteProtected(song));
    EXPECT_FALSE(Replace(song, "new"));
    EXPECT_EQ(ReadText(song), "old");
    EXPECT_EQ(StatusOf(song).st_mode & 07777, 0444u);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(ReplaceFileContents, RefusesAFileInAReadOnlyFolder) {
    zt::test::TempDir dir;
    const auto folder = dir / "songs";
    fs::create_directories(folder);
    std::ofstream(folder / "song.ztw") << "old";
    const ModeScope readOnly(folder, 0555);
    EXPECT_TRUE(zt::IsWriteProtected(folder));
    EXPECT_FALSE(Replace(folder / "song.ztw", "new"));
    EXPECT_FALSE(Replace(folder / "other.ztw", "new"));
    EXPECT_EQ(ReadText(folder / "song.ztw"), "old");
    EXPECT_EQ(EntriesIn(folder), 1u);
}

TEST(ReplaceFileContents, KeepsTheModeOwnerAndGroupOfTheFileWrittenOver) {
    zt::test::TempDir dir;
    const auto song = dir / "song.ztw";
    std::ofstream(song) << "old";
    ::chmod(song.c_str(), 0640);
    // Only root may give a file away; anyone else checks the mode and their own ownership.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(song.c_str(), 1234, 5678), 0);
    }
    const auto before = StatusOf(song);
    ASSERT_TRUE(Replace(song, "new"));
    const auto after = StatusOf(song);
    EXPECT_EQ(ReadText(song), "new");
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file took the old one's place";
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(ReplaceFileContents, WritesTheFileALinkPointsToAndKeepsTheLink) {
    zt::test::TempDir dir;
    fs::create_directories(dir / "real");
    const auto real = dir / "real" / "song.ztw";
    std::ofstream(real) << "old";
    const auto link = dir / "link.ztw";
    fs::create_symlink(fs::path("real") / "song.ztw", link);
    ASSERT_TRUE(Replace(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadText(real), "new");
    EXPECT_EQ(EntriesIn(dir / "real"), 1u);
    // A link to a read-only file is refused as the file is.
    ::chmod(real.c_str(), 0444);
    EXPECT_FALSE(Replace(link, "newer"));
    EXPECT_EQ(ReadText(real), "new");
}

TEST(ReplaceFileContents, MakesANewFileWithTheUsualMode) {
    zt::test::TempDir dir;
    const auto song = dir / "song.ztw";
    const mode_t mask = ::umask(022);
    const bool written = Replace(song, "new");
    ::umask(mask);
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadText(song), "new");
    EXPECT_EQ(StatusOf(song).st_mode & 07777, 0644u);
}

// A save clears the scratch files of its own file that a killed save left behind, and only
// those: a running writer's file, other files' scratch files and names that only look alike stay.
TEST(ReplaceFileContents, RemovesItsOwnScratchFilesOfWritersThatAreGone) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    const std::string running = "1";  // init, which always runs
    const std::string own = std::to_string(::getpid());

    zt::test::TempDir dir;
    std::ofstream(dir / "song.ztw") << "old";
    const std::vector<std::string> removed = {"song.ztw.writing-" + dead + "-1", "song.ztw.writing-" + dead + "-27"};
    const std::vector<std::string> kept = {
        "song.ztw.writing-" + running + "-1",    // its writer still runs
        "song.ztw.writing-" + own + "-99",       // this program's own
        "song.~ztw.writing-" + dead + "-1",      // the backup's, cleared when the backup is saved
        "other.ztw.writing-" + dead + "-1",      // another file's
        "xsong.ztw.writing-" + dead + "-1",      // a name that only ends alike
        "song.ztw.writing-" + dead + "-1.keep",  // more after the counter
        "song.ztw.writing-" + dead,              // no counter
        "song.ztw.writing-0" + dead + "-1",      // not as the writer spells an id
        "song.ztw.writing-" + dead + "-x",
        "song.ztw.writing--1",
    };
    for (const auto& name : removed) std::ofstream(dir / name) << "scratch";
    for (const auto& name : kept) std::ofstream(dir / name) << "kept";
    // A folder or a link of a scratch file's name is no scratch file.
    fs::create_directory(dir / ("song.ztw.writing-" + dead + "-2"));
    fs::create_symlink("other.ztw.writing-" + dead + "-1", dir / ("song.ztw.writing-" + dead + "-3"));

    ASSERT_TRUE(Replace(dir / "song.ztw", "new"));
    EXPECT_EQ(ReadText(dir / "song.ztw"), "new");
    for (const auto& name : removed) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(ReadText(dir / name), "kept") << name;
    EXPECT_TRUE(fs::is_directory(dir / ("song.ztw.writing-" + dead + "-2")));
    EXPECT_TRUE(fs::is_symlink(dir / ("song.ztw.writing-" + dead + "-3")));
    EXPECT_EQ(EntriesIn(dir.Path()), 1 + kept.size() + 2);
}

TEST(ReplaceFileContents, ALinkToAFileThatIsGoneIsRefusedWithWhereItPoints) {
    zt::test::TempDir dir;
    const auto link = dir / "link.ztw";
    fs::create_symlink(fs::path("gone") / "song.ztw", link);
    EXPECT_FALSE(Replace(link, "new"));
    EXPECT_EQ(zt::LastReplaceFailure(),
              "It is a link to " + (dir / "gone" / "song.ztw").string() + ", which does not exist.");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

}  // namespace filereplace_test
