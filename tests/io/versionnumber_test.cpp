// The version recorded by the last run, and the example songs copied on a first run.

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "io/examplesongcopier.h"
#include "io/versionnumber.h"
#include "support/temp_dir.h"

namespace {

// Tests the reading of a dotted version text, its comparison with the running version, and the
// copying of songs from an install folder into the user's music folder. Text that can't be read
// makes VersionNumber throw, while IsRunningVersion answers false for it. The copier tests build
// their folders with CopierWorld and check both the count returned and the files on disk.
TEST(VersionNumber, ReadsFourPartsAndIgnoresTheRest) {
    EXPECT_EQ(VersionNumber("2.6.44.0.7"), kRunningVersion);
    EXPECT_EQ(VersionNumber("2..6.44.0"), kRunningVersion) << "empty parts are not parts";
    EXPECT_EQ(VersionNumber("+2.6.44.0"), kRunningVersion);
    EXPECT_EQ(VersionNumber("1.0.0.0").ToString(), "1.0.0.0");
    EXPECT_EQ(kRunningVersion.ToString(), "2.6.44.0");
}

TEST(VersionNumber, ATextThatIsNotFourNumbersFailsToConvert) {
    // 99999999999 doesn't fit a 32-bit int. std::stoi would throw std::out_of_range for it, which
    // is no std::invalid_argument, so the type expected here matters. "...." has only empty parts,
    // which leaves none.
    for (const char* text : {"", "2.6.44", "2.6.x.0", "2.6.44.0beta", "2.6.99999999999.0", "...."}) {
        EXPECT_THROW(VersionNumber{text}, std::invalid_argument) << text;
    }
}

TEST(VersionNumber, OnlyTheRunningVersionSkipsTheFirstRun) {
    struct Case {
        const char* recorded;
        bool same;
    };
    // Only equality counts, so a newer version is as different as an older one. "garbage" and
    // "2.6" can't be converted, and that error must not reach the caller.
    for (const Case& c :
         {Case{"2.6.44.0", true}, Case{"2.6.44.0.7", true}, Case{"2.6.44.1", false}, Case{"2.6.43.0", false},
          Case{"2.6.45.0", false}, Case{"1.0.0.0", false}, Case{"garbage", false}, Case{"2.6", false}}) {
        EXPECT_EQ(IsRunningVersion(c.recorded), c.same) << c.recorded;
    }
}

struct CopierWorld {
    CopierWorld() {
        std::filesystem::create_directories(install / "music" / "sub");
        Write(install / "music" / "one.ztw", "installed one");
        Write(install / "music" / "two.mid", "installed two");
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Nothing here creates this folder or the music folder above it; that is left to the copier.
    std::filesystem::path Examples() const { return music / "Zentavo" / "Examples"; }

    zt::test::TempDir install;
    zt::test::TempDir home;
    // Must follow home, whose path it uses when it is initialised.
    std::filesystem::path music = home / "Music";
};

TEST(ExampleSongCopier, CopiesTheSongsTheUserDoesNotHaveAndKeepsTheirOwn) {
    CopierWorld world;
    ExampleSongCopier copier(nullptr, world.install.Path(), world.music);
    EXPECT_EQ(copier.CopyExamples(), 2);
    EXPECT_EQ(CopierWorld::Read(world.Examples() / "one.ztw"), "installed one");
    EXPECT_FALSE(std::filesystem::exists(world.Examples() / "sub")) << "folders are not songs";

    // Works only after the first copy has made the folder, since an output stream creates no
    // directories.
    CopierWorld::Write(world.Examples() / "one.ztw", "the user's changes");
    std::filesystem::remove(world.Examples() / "two.mid");
    // Only the removed song counts: the result is the number copied, not the number present.
    EXPECT_EQ(copier.CopyExamples(), 1);
    EXPECT_EQ(CopierWorld::Read(world.Examples() / "one.ztw"), "the user's changes");
    EXPECT_EQ(CopierWorld::Read(world.Examples() / "two.mid"), "installed two");
}

TEST(ExampleSongCopier, WithoutAMusicFolderNothingIsCopiedAndAMissingSourceRaises) {
    CopierWorld world;
    EXPECT_EQ(ExampleSongCopier(nullptr, world.install.Path(), {}).CopyExamples(), 0);
    // The home folder stands in as the install folder and has no songs folder inside, so listing
    // the source fails.
    EXPECT_THROW(ExampleSongCopier(nullptr, world.home.Path(), world.music).CopyExamples(),
                 std::filesystem::filesystem_error);
}

}  // namespace
