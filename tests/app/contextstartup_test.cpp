// The context's start-up and shut-down as a user meets them: the configuration file found or
// made, the first-run set-up, the support lists, and the settings written back at exit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

#include "app/contextstartup.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/isong.h"
#include "core/logging.h"
#include "io/zt2file.h"
#include "notation/symboldefinition.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "notes/beam.h"
#include "notes/note.h"
#include "platform/dialogs/opensavedialog.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/stavelist.h"
#include "song/tracklist.h"
#include "support/list_objects.h"
#include "support/message_boxes.h"
#include "support/source_tree.h"
#include "support/temp_dir.h"
#include "tools/toolproperties.h"

namespace fs = std::filesystem;

namespace {

// The beams whose line lies on the other side of the heads than their stems point, or whose
// notes point their stems elsewhere: such a beam is drawn one way and picked and edited the other.
std::vector<std::string> MisplacedBeams(const ISong& song) {
    std::vector<std::string> found;
    // The cast to a reference throws std::bad_cast if the song is not a Song, so a wrong type
    // cannot pass as a song without faults.
    const auto* extras = dynamic_cast<const Song&>(song).GetExtrasList();
    for (const auto& beam : zt::test::ObjectsOf<Beam>(*extras)) {
        const auto notes = beam->GetLiveNotes();
        // No notes means no heads to compare with, and notes.front() below needs at least one.
        if (notes.empty()) continue;
        const bool up = beam->GetTailFlag() == Note::kStemUp;
        // A beam may slope, so the end nearest the heads decides. With stems up and ends at 8 and
        // 10, each head must have a tone below 8; with stems down, each must lie above the higher
        // end.
        const int low = std::min(beam->GetLeftEnd(), beam->GetRightEnd());
        const int high = std::max(beam->GetLeftEnd(), beam->GetRightEnd());
        bool fits = true;
        for (const auto& entry : notes) {
            const auto note = std::dynamic_pointer_cast<Note>(entry);
            // An entry that is no Note counts as a misfit, and the short circuit keeps the null
            // pointer from being used on the next line.
            fits = fits && note && note->GetTailFlag() == beam->GetTailFlag();
            fits = fits && (up ? low > note->GetTone() : high < note->GetTone());
        }
        // The first note's tick identifies the beam, so a failed comparison with an empty list
        // prints where to look.
        if (!fits) found.push_back(std::to_string(notes.front()->GetTick()));
    }
    return found;
}

// Binary mode keeps the bytes as written, so two readings compare exactly. A file that cannot be
// opened reads as empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sets an environment variable for the scope; an empty value unsets it.
class EnvScope {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may no longer
    // hold afterwards.
    EnvScope(const char* name, const std::string& value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (m_had) m_old = old;
        value.empty() ? unsetenv(name) : setenv(name, value.c_str(), 1);
    }
    // m_had tells a variable that was unset from one set to an empty value, so each is put back as
    // it was.
    ~EnvScope() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }
    // A copy would restore the variable a second time, perhaps after another scope had changed it.
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    // The name is not copied, so it must outlive the scope; the uses here pass string literals.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

// An installation with the shipped support lists, a prototype song and one example song.
struct Installation {
    // fs::copy without options takes the files directly inside the folder, not its subfolders. The
    // prototype is an empty file and the example is plain text, enough to check paths and copying
    // but not loading.
    Installation() {
        fs::copy(zt::test::SourceTree() / "resources" / "support", folder / "support");
        fs::create_directories(folder / "templates");
        std::ofstream(folder / "templates" / "zt.ztw") << "";
        fs::create_directories(folder / "music");
        std::ofstream(folder / "music" / "example.mid") << "example";
    }
    zt::test::TempDir folder;
};

// Records every file dialog; cancels it unless told which file to give.
struct FileDialogs {
    FileDialogs()
        : scope([this](bool save, owl::TOpenSaveData& data) {
              // Recorded before the answer is decided, so a cancelled dialog is counted as well.
              // asked and saves run in parallel: entry 0 of both belongs to the same dialog.
              asked.push_back(data);
              saves.push_back(save);
              if (answer.empty()) return IDCANCEL;
              data.fileName = answer.string();
              return IDOK;
          }) {}
    std::vector<owl::TOpenSaveData> asked;
    std::vector<bool> saves;
    fs::path answer;
    // Declared last so that it is built after the members its callback uses and destroyed before
    // them.
    owl::TFileDialogDriverScope scope;
};

// The boxes a person would have to read, leaving out the first run's notes on MIDI devices.
std::vector<std::string> Complaints(const zt::test::MessageBoxRecorder& boxes) {
    std::vector<std::string> texts;
    for (const auto& box : boxes.Shown()) {
        // rfind with position 0 matches only at the start, so a complaint that mentions MIDI
        // further on is still reported.
        if (box.text.rfind("MIDI ", 0) == 0 || box.text.rfind("No MIDI ", 0) == 0) continue;
        // Caption and text are joined so that one comparison checks both.
        texts.push_back(box.caption + ": " + box.text);
    }
    return texts;
}

// Gives each test its own home folder and installation. The member order matters: home is built
// before the variables that point into it, and those are restored before the folder object goes.
class ContextStartUp : public testing::Test {
protected:
    // Runs before the members are destroyed, so logging ends while the home folder holding the log
    // still exists.
    ~ContextStartUp() override { zt::ShutdownLogging(); }

    // Names the installation folder outright, so these tests do not depend on where the test
    // program lies. The context belongs to the caller; ending its scope is what makes the settings
    // go to disk.
    std::unique_ptr<zt::Context> Start(const std::string& configOption = "") {
        return zt::StartContext({configOption, install.folder.Path()});
    }

    zt::test::TempDir home;
    EnvScope homeVariable{"HOME", home.Path().string()};
    // Points to a folder this fixture does not create, so that settings installed on the machine
    // cannot change the result.
    EnvScope configDirs{"XDG_CONFIG_DIRS", (home / "none").string()};
    Installation install;
};

struct FreshUserCase {
    const char* xdgConfigHome;  // under the home folder; empty: unset
    const char* configFile;     // where it must land, under the home folder
};

class FreshUser : public ContextStartUp, public testing::WithParamInterface<FreshUserCase> {};

// Starts twice with the same home: the first start must set everything up, the second must find it
// done. The file's text after each exit is compared to show that a second run changes nothing.
TEST_P(FreshUser, GetsAConfigurationFileAndTheSupportListsWithoutAPromptAndKeepsThem) {
    const FreshUserCase& c = GetParam();
    // The empty case unsets the variable, and the settings must then land in .config under the
    // home folder.
    EnvScope xdg("XDG_CONFIG_HOME", *c.xdgConfigHome ? (home / c.xdgConfigHome).string() : "");
    const fs::path configFile = home / c.configFile;
    FileDialogs dialogs;

    std::string firstWritten;
    {
        // Declared outside the context's block so that boxes shown while the context shuts down
        // are recorded too.
        zt::test::MessageBoxRecorder boxes;
        {
            auto context = Start();
            EXPECT_EQ(context->GetFolders().configFile, configFile);
            EXPECT_TRUE(fs::exists(configFile));
            // The name tables are indexed from 0 by MIDI number, so patch 0 is the piano and drum
            // note 35 the acoustic bass drum.
            EXPECT_EQ(context->GetPatchNames()[0], "Acoustic Grand Piano");
            EXPECT_EQ(context->GetDrumNames()[35], "Acoustic Bass Drum");
            EXPECT_EQ(context->GetControlChangeNames()[7], "Channel Volume");
            EXPECT_EQ(context->GetRecordPatchTable()[12], 12);
            EXPECT_GE(context->GetGuitarTabDefinitions().size(), 60u);
            EXPECT_NE(FindSymbolDefinition(*context->GetSymbolDefinitions(), "Segno"), nullptr);
            EXPECT_NE(context->GetClipboardFormat(), 0u);
            EXPECT_NE(context->GetDurationNames(), nullptr);
            EXPECT_EQ(context->GetConfig()->GetString("Configure.VersionNumberOfLastRun", ""), "2.6.44.0");
            EXPECT_EQ(context->GetPrototypeFilePath(), install.folder / "templates" / "zt.ztw");
            EXPECT_EQ(context->GetSupportFolder(), install.folder / "support");
            ASSERT_NE(context->GetSong(), nullptr);
            EXPECT_EQ(context->GetSong()->GetGlobalList()->size(), 2) << "one time signature and one tempo";
        }
        // Filtered, because a first run may report on the MIDI devices of the machine that runs
        // the test.
        EXPECT_EQ(Complaints(boxes), std::vector<std::string>{});
        // Read after the context has gone, since the settings are written at exit.
        firstWritten = ReadText(configFile);
    }
    EXPECT_NE(firstWritten.find("VersionNumberOfLastRun 2.6.44.0"), std::string::npos) << firstWritten;
    EXPECT_EQ(ReadText(home / "Music" / "Zentavo" / "Examples" / "example.mid"), "example");
    EXPECT_TRUE(fs::exists(configFile.parent_path() / "zentavo.log"));

    // The second start reads the same file back, runs no set-up, and writes the same text.
    zt::test::MessageBoxRecorder boxes;
    {
        auto context = Start();
        EXPECT_EQ(context->GetPatchNames()[127], "Gunshot");
    }
    // Counted without the filter: with the version already recorded, even the MIDI notes of the
    // first run must stay away.
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(ReadText(configFile), firstWritten);
    EXPECT_TRUE(dialogs.asked.empty());
}

// The first case leaves XDG_CONFIG_HOME unset, the second sets it to a folder under the home
// folder.
INSTANTIATE_TEST_SUITE_P(ConfigFolders, FreshUser,
                         testing::Values(FreshUserCase{"", ".config/Zentavo2.6/zt.config"},
                                         FreshUserCase{"xdg", "xdg/Zentavo2.6/zt.config"}));

// The set-up is recognised by its two traces: the recorded version replaced by a proper one, and
// the example song copied into the home folder.
TEST_F(ContextStartUp, ARecordedVersionThatIsNoVersionRunsTheSetUpInsteadOfFailing) {
    EnvScope xdg("XDG_CONFIG_HOME", (home / "xdg").string());
    fs::create_directories(home / "xdg" / "Zentavo2.6");
    std::ofstream(home / "xdg" / "Zentavo2.6" / "zt.config") << "Configure\n{\n    VersionNumberOfLastRun 2.six\n}\n";
    zt::test::MessageBoxRecorder boxes;
    {
        auto context = Start();
        EXPECT_EQ(context->GetConfig()->GetString("Configure.VersionNumberOfLastRun", ""), "2.6.44.0");
    }
    EXPECT_TRUE(fs::exists(home / "Music" / "Zentavo" / "Examples" / "example.mid"));
}

// A length of 480 differs from the 240 that the tests below take as usual, so it can only come
// from the named file. The recorded version keeps the first-run set-up, and with it any box, from
// appearing.
TEST_F(ContextStartUp, TheConfigOptionNamesTheFileToUse) {
    EnvScope xdg("XDG_CONFIG_HOME", (home / "xdg").string());
    const fs::path mine = home / "mine.config";
    std::ofstream(mine)
        << "Limits\n{\n    CrotchetDuration 480\n}\nConfigure\n{\n    VersionNumberOfLastRun 2.6.44.0\n}\n";
    {
        zt::test::MessageBoxRecorder boxes;
        auto context = Start(mine.string());
        EXPECT_EQ(context->GetFolders().configFile, mine);
        EXPECT_EQ(context->GetCrotchetDuration(), 480);
        EXPECT_EQ(boxes.Count(), 0u);
    }
    // Naming a file must not leave a second one in the usual place.
    EXPECT_FALSE(fs::exists(home / "xdg" / "Zentavo2.6" / "zt.config"));

    // A named file that does not exist is not made up: nothing is read, nothing written, and
    // the user learns at exit that the settings were not kept.
    zt::test::MessageBoxRecorder boxes;
    {
        auto context = Start((home / "missing.config").string());
        // An empty path is how the context says that it has no settings file to write to.
        EXPECT_TRUE(context->GetFolders().configFile.empty());
    }
    EXPECT_FALSE(fs::exists(home / "missing.config"));
    EXPECT_EQ(
        Complaints(boxes),
        std::vector<std::string>{"Zentavo: No configuration file could be written. The settings could not be saved."});
}

// The addresses of context and notifier are compared, not just their presence, because properties
// listening on another notifier would miss the changes checked further down.
TEST_F(ContextStartUp, MakesTheToolPropertiesAtTheirDefaultsAndThePageLayoutTables) {
    EnvScope xdg("XDG_CONFIG_HOME", (home / "xdg").string());
    zt::test::MessageBoxRecorder boxes;
    auto context = Start();
    ToolProperties* properties = context->GetToolProperties();
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(&properties->context, context.get());
    EXPECT_EQ(&properties->notifier, context->GetNotifier());
    EXPECT_EQ(properties->NoteType, 8);
    EXPECT_EQ(properties->Dot, 0);
    EXPECT_EQ(properties->Orientation, 1);
    EXPECT_EQ(properties->Accent, 1);
    EXPECT_EQ(properties->SharpOrFlat, 1);
    EXPECT_EQ(properties->HeadType, 1);
    EXPECT_EQ(properties->TimeSig, (ToolTimeSig{-1, -1, false}));
    // Listening on the context's own notifier: with divisions matching the note (the
    // default), a quaver makes the division a quaver.
    ASSERT_TRUE(context->GetDivisionsMatchNote());
    // Half a crotchet is expected: 240 ticks per crotchet would give a division of 120.
    properties->SetNoteType(3);
    EXPECT_EQ(context->GetTicksPerDivision(), context->GetCrotchetDuration() / 2);

    EXPECT_NE(context->GetPageLayout(), nullptr);
    EXPECT_NE(context->GetBarLayoutTable(), nullptr);
}

// XDG_CONFIG_HOME naming a file: there is no configuration folder to make.
class UnwritableConfigFolder : public ContextStartUp {
protected:
    // The base class has built home by now, so the path is ready. The file stands where the
    // settings folder's parent would have to be, and no folder can be made beneath it.
    UnwritableConfigFolder() { std::ofstream(home / "blocked") << "a file"; }
    EnvScope xdg{"XDG_CONFIG_HOME", (home / "blocked").string()};
};

// The picked file must serve for the whole session: it becomes the context's configuration file,
// and a value set while running must be found in it after exit.
TEST_F(UnwritableConfigFolder, TheUserIsToldAndPicksAnotherFile) {
    FileDialogs dialogs;
    dialogs.answer = home / "picked.ini";
    zt::test::MessageBoxRecorder boxes;
    {
        auto context = Start();
        EXPECT_EQ(context->GetFolders().configFile, home / "picked.ini");
        // Changed in the running context, so finding 960 in the file later proves that the exit
        // wrote there.
        context->GetConfig()->SetInt("Limits.CrotchetDuration", 960);
    }
    // At least one box, not exactly one: the first-run set-up may add its own after the complaint
    // checked here.
    ASSERT_GE(boxes.Count(), 1u);
    const fs::path usual = home / "blocked" / "Zentavo2.6" / "zt.config";
    EXPECT_EQ(boxes.Shown()[0].caption, "Unable to write to configuration file " + usual.string());
    EXPECT_EQ(boxes.Shown()[0].text, usual.string() + "\n\nA file stands where the folder " + (home / "blocked").string() +
                                         " should be: the settings need a folder there. Choose another file for "
                                         "the settings.");
    // One dialog means that the first choice was accepted without asking again.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(dialogs.saves[0]);
    EXPECT_EQ(dialogs.asked[0].title, "Select Configuration File");
    // The settings files the program reads are offered, its own zt.config among them.
    EXPECT_EQ(owl::ParseFileFilter(dialogs.asked[0].filter),
              (std::vector<std::pair<std::string, std::string>>{{"Settings Files (zt.config, *.INI)", "zt.config;*.ini"},
                                                                {"Ini (*.INI)", "*.ini"},
                                                                {"All Files (*.*)", "*.*"}}));
    EXPECT_NE(ReadText(home / "picked.ini").find("CrotchetDuration 960"), std::string::npos);
}

// A settings file picked that already stands is read and kept: the dialog must not ask to
// replace it, as if its settings would be lost.
TEST_F(UnwritableConfigFolder, AnExistingSettingsFileIsPickedWithoutAskingToReplaceIt) {
    // The file name is the usual one but in another folder, outside the blocked path.
    const fs::path kept = home / "kept" / "zt.config";
    {
        FileDialogs dialogs;
        dialogs.answer = kept;
        fs::create_directories(kept.parent_path());
        std::ofstream(kept) << "Limits\n{\n    CrotchetDuration 480\n}\n";
        zt::test::MessageBoxRecorder boxes;
        auto context = Start();
        ASSERT_EQ(dialogs.asked.size(), 1u);
        // With the prompt flag off, the dialog takes a file that exists without a question about
        // overwriting it.
        EXPECT_EQ(dialogs.asked[0].flags & owl::OFN_OVERWRITEPROMPT, 0u);
        EXPECT_EQ(context->GetConfig()->GetInt("Limits.CrotchetDuration", 0), 480);
    }
    // Checked once the context has ended, when writing the settings back might have lost the
    // value.
    EXPECT_NE(ReadText(kept).find("CrotchetDuration 480"), std::string::npos);
}

// answer stays empty, so the recorder cancels the dialog.
TEST_F(UnwritableConfigFolder, CancellingThePickTellsTheUserTheSettingsWereNotSaved) {
    FileDialogs dialogs;
    zt::test::MessageBoxRecorder boxes;
    {
        auto context = Start();
        EXPECT_TRUE(context->GetFolders().configFile.empty());
    }
    EXPECT_EQ(dialogs.asked.size(), 1u);
    const auto complaints = Complaints(boxes);
    // One complaint comes at start-up about the usual file, and one at exit because there was
    // nowhere to save.
    ASSERT_EQ(complaints.size(), 2u);
    EXPECT_EQ(complaints.back(), "Zentavo: No configuration file could be written. The settings could not be saved.");
}

// The settings are saved as a new file beside the old one: a folder that takes no new file is
// told at start-up, as a file that cannot be written is, and the user picks another file. The
// settings of the usual file stay in force either way, and go on in the picked file.
TEST_F(ContextStartUp, AUsualFileThatCannotBeWrittenIsToldAndStillReadWhenAnotherIsPickedOrNone) {
    EnvScope xdg("XDG_CONFIG_HOME", (home / "xdg").string());
    const fs::path folder = home / "xdg" / "Zentavo2.6";
    const fs::path usual = folder / "zt.config";
    // Includes the current version so that no first-run set-up adds boxes, and a crotchet length
    // that shows whether the file was read.
    const std::string settings = "Limits\n{\n    CrotchetDuration 480\n}\nConfigure\n{\n    VersionNumberOfLastRun 2.6.44.0\n}\n";
    struct Case {
        fs::path protect;  // made read-only
        const char* picked;
    };
    // Covers a read-only folder, a read-only file, and a read-only file with the dialog cancelled.
    // The two picked names differ, so the second round does not find the first round's file.
    for (const Case& c : {Case{folder, "picked.ini"}, Case{usual, "other.ini"}, Case{usual, ""}}) {
        fs::create_directories(folder);
        // Rewritten in each round, which works because the round before gave the write permission
        // back.
        std::ofstream(usual) << settings;
        ::chmod(c.protect.c_str(), fs::is_directory(c.protect) ? 0555 : 0444);
        FileDialogs dialogs;
        if (*c.picked) dialogs.answer = home / c.picked;
        zt::test::MessageBoxRecorder boxes;
        // Copied out because the context is gone when the path is checked.
        fs::path used;
        {
            auto context = Start();
            used = context->GetFolders().configFile;
            // Holds even while the file is protected: a read-only file or folder can still be
            // read.
            EXPECT_EQ(context->GetCrotchetDuration(), 480) << c.picked;
            EXPECT_EQ(context->GetSong()->GetCrotchetDuration(), 480) << c.picked;
        }
        ::chmod(c.protect.c_str(), fs::is_directory(c.protect) ? 0755 : 0644);
        // The permissions are back by this point, so a failed assertion does not leave a protected
        // folder behind.
        ASSERT_GE(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].caption, "Unable to write to configuration file " + usual.string());
        EXPECT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(ReadText(usual), settings) << "the usual file is left as it was";
        // After a cancel there is no file in use, and the last complaint must be the one from the
        // exit.
        if (!*c.picked) {
            EXPECT_TRUE(used.empty());
            EXPECT_EQ(Complaints(boxes).back(),
                      "Zentavo: No configuration file could be written. The settings could not be saved.");
            continue;
        }
        EXPECT_EQ(used, home / c.picked);
        EXPECT_NE(ReadText(home / c.picked).find("CrotchetDuration 480"), std::string::npos) << c.picked;
        // The single complaint is the one about the usual file.
        EXPECT_EQ(Complaints(boxes).size(), 1u) << "no first-run set-up: the recorded version was read";
    }
}

// What stands in the way of the usual settings file is named, with its path.
TEST_F(ContextStartUp, TheUserIsToldWhyTheUsualSettingsFileCannotBeWritten) {
    EnvScope xdg("XDG_CONFIG_HOME", (home / "xdg").string());
    const fs::path folder = home / "xdg" / "Zentavo2.6";
    const fs::path usual = folder / "zt.config";
    // Each case builds its own obstacle: make creates it, protect names what loses its write
    // permission, and cause is the sentence the user should read. An empty protect means that what
    // make leaves is obstacle enough.
    const struct {
        std::function<void()> make;
        fs::path protect;  // made read-only
        std::string cause;
    } cases[] = {
        {[&] { std::ofstream(folder) << "a file"; }, {},
         "A file stands where the folder " + folder.string() + " should be: the settings need a folder there."},
        {[&] { fs::create_directories(usual); }, {}, usual.string() + " is a folder, not a file."},
        {[&] { std::ofstream(usual) << ""; }, usual, "The file " + usual.string() + " is read-only."},
        {[&] { std::ofstream(usual) << ""; }, folder, "The folder " + folder.string() + " is read-only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        // The parent is always needed. The settings folder itself is made only for the read-only
        // cases, because the first case puts a file at that very path.
        fs::create_directories(folder.parent_path());
        if (!c.protect.empty()) fs::create_directories(folder);
        // Runs before the permissions are taken away, or the file could not be created in the
        // protected folder.
        c.make();
        if (!c.protect.empty()) ::chmod(c.protect.c_str(), fs::is_directory(c.protect) ? 0555 : 0444);
        FileDialogs dialogs;
        zt::test::MessageBoxRecorder boxes;
        // The returned context is a temporary, so start-up and shut-down both finish on this line,
        // before the permissions are put back.
        Start();
        if (!c.protect.empty()) ::chmod(c.protect.c_str(), fs::is_directory(c.protect) ? 0755 : 0644);
        // The first box is the one checked; the set-up or the cancelled dialog may bring more.
        ASSERT_GE(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].caption, "Unable to write to configuration file " + usual.string());
        EXPECT_EQ(boxes.Shown()[0].text, usual.string() + "\n\n" + c.cause + " Choose another file for the settings.");
        // The next case needs the path empty, as a file or folder left over would change the cause
        // reported.
        fs::remove_all(home / "xdg");
    }
}

TEST_F(ContextStartUp, ADamagedConfigurationFileIsToldAndKeptAside) {
    EnvScope xdg("XDG_CONFIG_HOME", (home / "xdg").string());
    const fs::path file = home / "xdg" / "Zentavo2.6" / "zt.config";
    fs::create_directories(file.parent_path());
    // Broken twice over: the block is not closed and neither is the quote.
    const std::string damaged = "Limits\n{\n    CrotchetDuration 480\n\"unterminated\n";
    std::ofstream(file) << damaged;
    zt::test::MessageBoxRecorder boxes;
    { auto context = Start(); }
    const auto complaints = Complaints(boxes);
    // Exactly one, so the damage is reported once and not again at exit.
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].find("could not be read"), std::string::npos) << complaints[0];
    // The user's text must survive in full under the new name, not just in part.
    EXPECT_EQ(ReadText(file.string() + ".damaged"), damaged);
    EXPECT_NE(ReadText(file).find("VersionNumberOfLastRun"), std::string::npos) << "a whole file replaces it";
}

// Zero and a negative length must both fall back to 240, for the context, for the song made at
// start-up, and for one made later.
TEST_F(ContextStartUp, ACrotchetLengthBelowOneInTheSettingsGivesTheUsualLength) {
    EnvScope xdg("XDG_CONFIG_HOME", (home / "xdg").string());
    const fs::path file = home / "xdg" / "Zentavo2.6" / "zt.config";
    fs::create_directories(file.parent_path());
    for (const char* stored : {"0", "-240"}) {
        // Opening the stream truncates the file, so what the previous round's context wrote at
        // exit does not reach this one.
        std::ofstream(file) << "Limits\n{\n    CrotchetDuration " << stored
                            << "\n}\nConfigure\n{\n    VersionNumberOfLastRun 2.6.44.0\n}\n";
        zt::test::MessageBoxRecorder boxes;
        auto context = Start();
        // Songs made with no ticks per crotchet could not be opened or drawn.
        EXPECT_EQ(context->GetCrotchetDuration(), 240) << stored;
        EXPECT_EQ(context->GetSong()->GetCrotchetDuration(), 240) << stored;
        // A second song is made to show that the corrected length, not the stored one, is what new
        // songs get.
        context->NewSong();
        EXPECT_EQ(context->GetSong()->GetCrotchetDuration(), 240) << stored;
    }
}

// pageCount and width are the values expected after NewSong, not settings to apply.
struct NewSongCase {
    const char* settings;  // the configuration file's text
    bool signatures;       // a 4/4 time signature and tempo 120 at tick 0
    int pageCount;
    int width;
};

class NewSong : public ContextStartUp, public testing::WithParamInterface<NewSongCase> {};

// First moves the texts and layout values away from their defaults, then calls NewSong and checks
// which were reset and which were kept.
TEST_P(NewSong, ReplacesTheSongAndResetsItsTextsAndLayout) {
    const NewSongCase& c = GetParam();
    EnvScope xdg("XDG_CONFIG_HOME", (home / "xdg").string());
    fs::create_directories(home / "xdg" / "Zentavo2.6");
    // The version comes first so that the set-up does not run; the case's own blocks follow it.
    std::ofstream(home / "xdg" / "Zentavo2.6" / "zt.config") << "Configure\n{\n    VersionNumberOfLastRun 2.6.44.0\n}\n"
                                                             << c.settings;
    zt::test::MessageBoxRecorder boxes;
    auto context = Start();
    const auto old = context->GetSong();
    context->SetSongTitle("Old");
    context->SetComposer("Someone");
    context->SetUserString2("note");
    context->SetCopyright("(c)");
    context->SetZoom(2.0);
    context->SetPageCount(3);
    context->SetWidth(140);
    context->SetStaveSize(80);
    context->SetStaveTitlePosition(2);
    // Sixty ticks differ from a crotchet, so the check at the end sees whether the division was
    // really reset.
    context->SetTicksPerDivision(60);

    context->NewSong();

    const auto song = context->GetSong();
    ASSERT_NE(song, nullptr);
    EXPECT_NE(song, old);
    EXPECT_EQ(context->GetSongTitle(), "Untitled Composition");
    // The three texts joined are empty only if each one is.
    EXPECT_EQ(context->GetComposer() + context->GetUserString2() + context->GetCopyright(), "");
    EXPECT_EQ(context->GetZoom(), 1.0);
    EXPECT_EQ(context->GetStaveTitlePosition(), 0);
    EXPECT_EQ(context->GetPageCount(), c.pageCount);
    EXPECT_EQ(context->GetWidth(), c.width);
    const auto& globals = *song->GetGlobalList();
    // Without the signature step the new song's global list must stay empty, and the checks on its
    // entries do not apply.
    if (!c.signatures) {
        EXPECT_EQ(globals.size(), 0);
        return;
    }
    ASSERT_EQ(globals.size(), 2);
    std::shared_ptr<TimeSig> time;
    std::shared_ptr<Tempo> tempo;
    // Found by type, so the test does not depend on which of the two comes first at tick 0.
    for (const auto& entry : globals) {
        if (auto t = std::dynamic_pointer_cast<TimeSig>(entry.second)) time = t;
        if (auto t = std::dynamic_pointer_cast<Tempo>(entry.second)) tempo = t;
    }
    ASSERT_TRUE(time && tempo);
    // Folds 4/4 into one number: 4 * 10 + 4 is 44.
    EXPECT_EQ(time->GetNumerator() * 10 + time->GetDenominator(), 44);
    EXPECT_EQ(tempo->GetTempo(), 120);
    EXPECT_EQ(context->GetTicksPerDivision(), context->GetCrotchetDuration());
}

// The first case runs on the defaults and expects one page and width 100. The second expects 3 and
// 140, the very values the test body set before NewSong.
INSTANTIATE_TEST_SUITE_P(
    FileNewSteps, NewSong,
    testing::Values(NewSongCase{"", true, 1, 100},
                    // No optional step: no signatures, the page count kept; the division
                    // setting off keeps the width.
                    NewSongCase{"Debug\n{\n    FileNewTest 0\n}\nFiles\n{\n    ReadDivisionSetting false\n}\n", false,
                                3, 140}));

// The build tree's own installation, found as the program finds it: the support lists, and the
// prototype and example songs that our writer made at build time.
class ShippedInstallation : public testing::Test {
protected:
    // As in ContextStartUp, logging ends before the home folder's object is destroyed.
    ~ShippedInstallation() override { zt::ShutdownLogging(); }

    // Declared before the variables because their values are built from its path.
    zt::test::TempDir home;
    EnvScope homeVariable{"HOME", home.Path().string()};
    EnvScope xdgHome{"XDG_CONFIG_HOME", (home / "xdg").string()};
    EnvScope configDirs{"XDG_CONFIG_DIRS", (home / "none").string()};
};

// Loading replaces the context's song, so a GetSong after this call gives the one from the file.
zt::io::LoadResult LoadSong(zt::Context& context, const fs::path& path) {
    zt::io::ZT2File file(&context, "Zentavo");
    return file.Load(path, 0, 0, false, false, nullptr);
}

// Unlike the tests above, no installation folder is passed, so the program has to find one itself.
// The songs are then really opened, which shows that the writer's files can be read back.
TEST_F(ShippedInstallation, AFreshUserGetsSettingsListsAndSongsWithoutAPromptAndTheSameAgain) {
    const fs::path configFile = home / "xdg" / "Zentavo2.6" / "zt.config";
    const fs::path examples = home / "Music" / "Zentavo" / "Examples";
    FileDialogs dialogs;
    std::string firstWritten;
    fs::path prototype;
    std::vector<std::string> patches;
    {
        zt::test::MessageBoxRecorder boxes;
        {
            auto context = zt::StartContext({});
            EXPECT_EQ(context->GetFolders().configFile, configFile);
            patches = context->GetPatchNames();
            EXPECT_EQ(patches.size(), 128u);
            EXPECT_EQ(context->GetDrumNames()[35], "Acoustic Bass Drum");
            EXPECT_GE(context->GetGuitarTabDefinitions().size(), 60u);
            EXPECT_NE(FindSymbolDefinition(*context->GetSymbolDefinitions(), "Segno"), nullptr);
            prototype = context->GetPrototypeFilePath();
            ASSERT_TRUE(fs::is_regular_file(prototype)) << prototype;
            // The prototype lies one folder below the installation's root, hence two steps up from
            // the file to reach the folder that also holds support.
            EXPECT_EQ(prototype.parent_path().parent_path() / "support", context->GetSupportFolder());

            // The start-up song as File New makes it: the prototype, one treble stave with one
            // track, 4/4 at 120, C major.
            const auto loaded = LoadSong(*context, prototype);
            ASSERT_TRUE(loaded.success);
            const auto song = context->GetSong();
            EXPECT_EQ(song->GetStaveList()->size(), 1);
            EXPECT_EQ(song->GetTrackList()->size(), 1);
            ASSERT_EQ(song->GetGlobalList()->size(), 2);
            for (const auto& entry : *song->GetGlobalList()) {
                if (auto time = std::dynamic_pointer_cast<TimeSig>(entry.second)) {
                    EXPECT_EQ(time->GetNumerator() * 10 + time->GetDenominator(), 44);
                }
                if (auto tempo = std::dynamic_pointer_cast<Tempo>(entry.second)) {
                    EXPECT_EQ(tempo->GetTempo(), 120);
                }
            }
            EXPECT_EQ(song->GetKeySigList()->size(), 1);
            EXPECT_EQ(context->GetSongTitle(), "Untitled Composition");

            // The example songs were copied, and open with their notes and connectors.
            for (const char* name : {"evening-song.ztw", "little-waltz.ztw"}) {
                auto result = LoadSong(*context, examples / name);
                ASSERT_TRUE(result.success) << name;
                // Lower bounds leave room for the example songs to change a little, while an empty
                // or half-read song still fails.
                EXPECT_GE(result.counts["Note"], 50) << name;
                EXPECT_GE(result.counts["Beam"], 4) << name;
                EXPECT_EQ(context->GetSong()->GetStaveList()->size(), 2) << name;
                // An empty list means that every beam lies on the side its stems point to;
                // otherwise the ticks of the wrong ones are printed.
                EXPECT_EQ(MisplacedBeams(*context->GetSong()), std::vector<std::string>{}) << name;
            }
            // Loaded again because the loop's results ended with it. The title is checked before
            // the other song is loaded and takes its place.
            auto waltz = LoadSong(*context, examples / "little-waltz.ztw");
            EXPECT_GE(waltz.counts["Ties"], 3);
            EXPECT_GE(waltz.counts["Slurs"], 2);
            EXPECT_EQ(waltz.counts["Text"], 3);
            EXPECT_EQ(context->GetSongTitle(), "Little Waltz in G");
            auto evening = LoadSong(*context, examples / "evening-song.ztw");
            EXPECT_GE(evening.counts["Lyric"], 25);
            EXPECT_EQ(evening.counts["Text"], 2);
        }
        // Looked at after the context has ended, so complaints from the exit are included.
        EXPECT_EQ(Complaints(boxes), std::vector<std::string>{});
        firstWritten = ReadText(configFile);
    }
    EXPECT_NE(firstWritten.find("VersionNumberOfLastRun 2.6.44.0"), std::string::npos) << firstWritten;

    zt::test::MessageBoxRecorder boxes;
    {
        auto context = zt::StartContext({});
        // Compared with the first run's lists, so the second start must reach the same
        // installation and read the same names.
        EXPECT_EQ(context->GetPatchNames(), patches);
        EXPECT_EQ(context->GetPrototypeFilePath(), prototype);
    }
    EXPECT_EQ(boxes.Count(), 0u);
    // Two identical texts mean that reading the settings and writing them back loses and adds
    // nothing.
    EXPECT_EQ(ReadText(configFile), firstWritten);
    EXPECT_TRUE(dialogs.asked.empty());
}

// Checks the precedence in two steps: with no support folder beside the program, share/zentavo
// next to bin is taken; once bin has its own, that one wins although the other still exists.
TEST(InstallationFolder, TheProgramFolderOrShareZentavoBesideItsBin) {
    zt::test::TempDir root;
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share" / "zentavo" / "support");
    EXPECT_EQ(zt::FindInstallationFolder(root / "bin"), root / "share" / "zentavo");
    fs::create_directories(root / "bin" / "support");
    EXPECT_EQ(zt::FindInstallationFolder(root / "bin"), root / "bin");
}

}  // namespace
