/*
 * Builds the application context in one fixed sequence, from the settings file to the support
 * lists. Finding the settings has two results: the file in use, and the file to read, which
 * differs when the user picked an empty file in place of a usual one that cannot be written. An
 * empty path stands for "none", so a folder or file that is not found passes along as a value and
 * start-up goes on. The settings store is filled before logging and the context are made from it,
 * and the folders are set before the support lists load.
 */
#include "app/contextstartup.h"

#include <unistd.h>

#include <array>
#include <fstream>

#include <boost/log/trivial.hpp>
#include <boost/property_tree/info_parser.hpp>

#include "core/appsettings.h"
#include "core/config.h"
#include "core/context.h"
#include "core/filereplace.h"
#include "core/logging.h"
#include "core/logsource.h"
#include "core/mididevices.h"
#include "core/notifier.h"
#include "core/resourceids.h"
#include "core/settingkeys.h"
#include "core/userdialogs.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/rulerlist.h"
#include "io/examplesongcopier.h"
#include "io/filedialogs.h"
#include "io/supportfiles.h"
#include "io/tabfilereader.h"
#include "io/versionnumber.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "platform/dialogs/messagebox.h"
#include "platform/shell/clipboard.h"
#include "platform/shell/folders.h"
#include "song/globallist.h"
#include "song/song.h"
#include "tools/musictool.h"
#include "tools/toolproperties.h"

namespace fs = std::filesystem;

namespace zt {

namespace {

constexpr const char* kConfigFileName = "zt.config";
constexpr const char* kUserDataFolderName = "Zentavo2.6";

// The error_code form does not throw: a path that cannot be examined counts as missing.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// The settings are saved as a new file beside the old one, so its folder must take one too.
bool IsWritableFile(const fs::path& path) {
    std::error_code error;
    // A bare name such as "zt.config" has an empty parent path, which access() would reject, so
    // "." stands for the working directory.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    return fs::is_regular_file(path, error) && ::access(path.c_str(), W_OK) == 0 && !IsWriteProtected(path) &&
           ::access(folder.c_str(), W_OK) == 0 && !IsWriteProtected(folder);
}

// Makes an empty file unless one is there; true when the file exists afterwards.
bool CreateIfMissing(const fs::path& path) {
    // Append mode creates the file but never truncates one, so contents survive even if the test
    // before it missed an existing file. The temporary stream closes at once.
    if (!Exists(path)) std::ofstream(path, std::ios::app);
    return Exists(path);
}

fs::path ShellFolder(int folder) {
    std::array<char, MAX_PATH> buffer{};
    // The create flag makes a missing folder on the way. Failure gives an empty path, which
    // callers must test before appending to it, or the result would be relative to the working
    // directory.
    if (SHGetFolderPathA(nullptr, folder | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buffer.data()) != S_OK) {
        return {};
    }
    return fs::path(buffer.data());
}

fs::path TempFolder() {
    std::error_code error;
    const auto folder = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : folder;
}

fs::path ProgramFolder() {
    std::error_code error;
    // The link names the running executable itself, so the result depends neither on the working
    // directory nor on how the program was called.
    const auto program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

// Where the settings would have been: the usual file, also when its folder could not be made.
fs::path IntendedConfigFile(const fs::path& usual, const fs::path& userDataFolder) {
    // Without a user data folder the usual path is only the bare "zt.config", which would tell the
    // user nothing about the place. The full path is put together here for the message, and the
    // bare name remains only if the base folder is unknown too.
    if (!userDataFolder.empty()) return usual;
    const std::string base = ShellFolderPathNamed(CSIDL_LOCAL_APPDATA);
    return base.empty() ? usual : fs::path(base) / kUserDataFolderName / kConfigFileName;
}

// Why the settings file cannot be kept at the path, as a sentence that names the place at fault.
std::string WhyConfigFileUnwritable(const fs::path& file) {
    // The checks run from the most specific cause to the most general, and the first that fits
    // gives the sentence. The error code only keeps the calls from throwing; a failed query reads
    // as "no" and the next check goes on. The climb to the deepest existing folder ends at the
    // root, because the root is its own parent.
    std::error_code error;
    // From the top down: the first part of the path that stands but is no folder.
    fs::path partial;
    for (const auto& part : file.parent_path()) {
        partial /= part;
        if (fs::exists(partial, error) && !fs::is_directory(partial, error))
            return "A file stands where the folder " + partial.string() + " should be: the settings need a folder there.";
    }
    if (fs::is_directory(file, error)) return file.string() + " is a folder, not a file.";
    if (fs::exists(file, error) && (IsWriteProtected(file) || ::access(file.c_str(), W_OK) != 0))
        return "The file " + file.string() + " is read-only.";
    // The deepest folder that stands must take the file, and a new one beside it on each save.
    fs::path folder = file.parent_path();
    while (!folder.empty() && !fs::exists(folder, error) && folder != folder.parent_path()) folder = folder.parent_path();
    if (!folder.empty() && (IsWriteProtected(folder) || ::access(folder.c_str(), W_OK) != 0))
        return "The folder " + folder.string() + " is read-only.";
    return "The file " + file.string() + " cannot be made or written.";
}

// The user's choice of another configuration file, after telling them that the usual one
// cannot be written, and why.
fs::path AskForConfigFile(const fs::path& usual, const fs::path& userDataFolder) {
    const fs::path intended = IntendedConfigFile(usual, userDataFolder);
    MessageBox(nullptr, intended.string() + "\n\n" + WhyConfigFileUnwritable(intended) + " Choose another file for the settings.",
               "Unable to write to configuration file " + intended.string(), MB_OK);
    // Without a user data folder the dialog opens in the user's personal folder.
    const fs::path folder = userDataFolder.empty() ? ShellFolder(CSIDL_PERSONAL) : userDataFolder;
    // An existing settings file is read and kept, not replaced: the dialog does not ask to.
    const auto chosen = ShowKeepOrMakeFileDialog(nullptr, ids::kConfigFileFilterString,
                                                 ids::kConfigFileExtensionString, folder.string(),
                                                 "Select Configuration File");
    // The file must be created before the writable test, which accepts only an existing regular
    // file. A cancelled dialog and an unusable choice both give an empty path, and the user is not
    // asked again.
    if (chosen.empty() || !CreateIfMissing(chosen) || !IsWritableFile(chosen)) return {};
    return chosen;
}

// Puts the preferred time signature and tempo at tick 0 of the first song. Without settings the
// song gets neither. The song is passed on as a weak pointer, so these services do not keep it
// alive.
void AddStartUpSignatures(Context& context, const std::shared_ptr<Song>& song) {
    const AppSettings* settings = context.GetAppSettings();
    if (!settings) return;
    GlobalList* globals = song->GetGlobalList();
    const std::weak_ptr<ISong> weakSong = song;
    auto* notifier = context.GetNotifier();
    auto* undoManager = context.GetUndoManager();
    globals->Add(CreateTimeSig(zt::ModelServices{&context, weakSong, notifier, undoManager}, 0,
                               settings->defaultTimeSigNumerator, settings->defaultTimeSigDenominator, false),
                 2);
    globals->Add(CreateTempo(zt::ModelServices{&context, weakSong, notifier, undoManager}, 0, settings->defaultTempo),
                 2);
    // Merges into the first time signature at tick 0.
    globals->Add(CreateTimeSig(zt::ModelServices{&context, weakSong, notifier, undoManager}, 0, 2, 8, false), 2);
}

std::shared_ptr<ISong> MakeNewSong(Context& context, bool withStartSignatures) {
    // The song's own services carry an empty song pointer, as the song does not exist yet; the
    // weak pointer for its signatures can be taken only afterwards.
    auto song = MakeSong(zt::ModelServices{&context, {}, context.GetNotifier(), context.GetUndoManager()},
                         context.GetConfig().get(), context.GetCrotchetDuration());
    if (!withStartSignatures) return song;
    const std::weak_ptr<ISong> weakSong = song;
    auto* notifier = context.GetNotifier();
    auto* undoManager = context.GetUndoManager();
    // Later songs start at 4/4 and tempo 120, whatever the preferences used for the start-up song
    // say.
    song->GetGlobalList()->Add(
        CreateTimeSig(zt::ModelServices{&context, weakSong, notifier, undoManager}, 0, 4, 4, false), 2);
    song->GetGlobalList()->Add(CreateTempo(zt::ModelServices{&context, weakSong, notifier, undoManager}, 0, 120), 2);
    return song;
}

// The page window owns the display list while it stands; the context holds none of its own.
DisplayList* ShownDisplayList(const Context& context) {
    if (DisplayList* list = context.GetDisplayList()) return list;
    const PageWindow* window = context.GetPageWindow();
    return window ? window->GetDisplayList() : nullptr;
}

// The bar table is cleared in either case, the drawn objects and rulers only on request.
// StartContext installs this function before it sets the rulers and the bar table, so the null
// tests matter.
void ResetLayout(Context& context, bool flushDisplay) {
    if (flushDisplay) {
        if (DisplayList* list = ShownDisplayList(context)) list->Flush();
        if (RulerList* rulers = context.GetPageLayout()) rulers->Clear();
    }
    if (PageTable* pages = context.GetBarLayoutTable()) pages->ClearFrom(0);
}

void LoadGuitarTabDefinitions(Context& context) {
    const auto path = LocateSupportFile(context, "TitleFile", "zt_tabs.lst");
    // With no file found, the definitions in the context stay as they are.
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    const io::TabFileReader reader(in, ReportTabFileError);
    context.GetSupportLists().guitarTabDefinitions = BuildGuitarTabDefinitions(reader);
}

}  // namespace

fs::path FindUserDataFolder() {
    const fs::path base = ShellFolder(CSIDL_LOCAL_APPDATA);
    if (base.empty()) return {};
    const fs::path folder = base / kUserDataFolderName;
    std::error_code error;
    fs::create_directories(folder, error);
    // The error code decides, not the return value: create_directories also returns false when the
    // folder is already there.
    return error ? fs::path() : folder;
}

fs::path LocateConfigFile(const std::string& configOption, const fs::path& userDataFolder) {
    // An option shorter than five characters counts as not given: "a.cf" is ignored, "a.cfg" is
    // used. A long enough option that cannot be used ends the search with an empty path, without
    // trying the usual file or asking the user.
    if (configOption.size() >= 5) {
        if (IsWritableFile(configOption)) return configOption;
        BOOST_LOG_TRIVIAL(warning) << zt::LogAt("contextstartup.cpp") << " configuration file " << configOption
                                   << " does not exist or cannot be written; the settings are not loaded or saved";
        return {};
    }
    const fs::path usual = userDataFolder.empty() ? fs::path(kConfigFileName) : userDataFolder / kConfigFileName;
    // With no user data folder, nothing is created under the bare name in the working directory;
    // the user is asked straight away.
    if (!userDataFolder.empty() && CreateIfMissing(usual) && IsWritableFile(usual)) return usual;
    return AskForConfigFile(usual, userDataFolder);
}

fs::path ConfigFileToRead(const fs::path& used, const std::string& configOption, const fs::path& userDataFolder) {
    if (configOption.size() >= 5 || userDataFolder.empty()) return used;
    const fs::path usual = userDataFolder / kConfigFileName;
    if (used == usual || !Exists(usual)) return used;
    std::error_code error;
    // On failure file_size returns the largest value, which is above 0, so the error must be
    // tested as well. A picked file of 0 bytes gives way to the usual one, and so does an empty
    // path after a cancelled dialog; a picked file with contents is read itself.
    const bool usedHoldsSettings = !used.empty() && fs::file_size(used, error) > 0 && !error;
    return usedHoldsSettings ? used : usual;
}

void LoadConfigFile(IConfig& config, const fs::path& path) {
    try {
        ReadConfigFile(config, path);
    } catch (const boost::property_tree::info_parser_error& error) {
        // The suffix is added to the whole name, so "zt.config" becomes "zt.config.damaged". An
        // earlier copy is overwritten. The copy comes before the message because the wording
        // depends on whether it worked.
        const fs::path aside = path.string() + ".damaged";
        std::error_code copyError;
        fs::copy_file(path, aside, fs::copy_options::overwrite_existing, copyError);
        UserDialogs().ShowMessageText(
            "The configuration file " + path.string() + " could not be read (line " + std::to_string(error.line()) +
                ": " + error.message() + "). " +
                (copyError ? std::string("The settings start from their defaults.")
                           : "It is kept as " + aside.string() + ", and the settings start from their defaults."),
            MB_OK | MB_ICONWARNING);
    }
}

// The first folder that holds "support" wins. For a program in /opt/z/bin the tries are
// /opt/z/bin, then /opt/z/share/zentavo, then any folders set at build time, then /opt/z.
fs::path FindInstallationFolder(const fs::path& programFolder) {
    if (Exists(programFolder / "support")) return programFolder;
    const fs::path installed = programFolder.parent_path() / "share" / "zentavo";
    if (Exists(installed / "support")) return installed;
#ifdef ZT_BUILD_INSTALLATION
    // A build tree: the generated songs and a copy of the support lists under the build folder.
    if (Exists(fs::path(ZT_BUILD_INSTALLATION) / "support")) return ZT_BUILD_INSTALLATION;
#endif
#ifdef ZT_SOURCE_RESOURCES
    if (Exists(fs::path(ZT_SOURCE_RESOURCES) / "support")) return ZT_SOURCE_RESOURCES;
#endif
    const fs::path parent = programFolder.parent_path();
    if (Exists(parent / "support")) return parent;
    // The last guess, /opt in that example, is returned without a test, so callers cannot take the
    // result as proof that "support" exists.
    return parent.parent_path();
}

fs::path FindPrototypeSongPath(IConfig& config, const fs::path& installationFolder) {
    const fs::path text = zt::setting::Get(config, zt::setting::kFilesPrototype);
    // A rooted path is returned without checking that the file exists; only names under
    // "templates" are checked.
    if (text.has_root_path()) return text;
    const fs::path path = installationFolder / "templates" / text;
    if (Exists(path)) return path;
    MessageBox(nullptr, path.string(), "Unable to locate prototype file.", MB_OK);
    return {};
}

bool RunFirstRunSetUp(Context& context, const fs::path& installationFolder, const fs::path& musicFolder) {
    const auto config = context.GetConfig();
    const std::string recorded = zt::setting::Get(*config, zt::setting::kConfigureVersionNumberOfLastRun);
    if (IsRunningVersion(recorded)) return false;
    config->SetString(zt::setting::kConfigureVersionNumberOfLastRun.name, kRunningVersion.ToString());
    ExampleSongCopier copier(config, installationFolder, musicFolder);
    // The store and the settings object are both passed, since the context read its preferences
    // before this set-up runs.
    if (AppSettings* settings = context.GetAppSettings()) {
        SelectFirstRunMidiOutDevice(*config, *settings);
        SelectFirstRunMidiInDevice(*config, *settings);
    }
    // The version is recorded already: a failed copy is not tried again, and must not stop
    // the program from starting.
    try {
        copier.CopyExamples();
    } catch (const fs::filesystem_error& error) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("contextstartup.cpp") << " example songs not copied: " << error.what();
    }
    return true;
}

std::unique_ptr<Context> StartContext(const StartUpOptions& options) {
    // The settings store needs the notifier before there is a context to own it. The raw pointer
    // stays valid after the move below, because only ownership passes to the context.
    auto notifier = std::make_unique<Notifier>();
    INotifier* notifierPointer = notifier.get();

    const fs::path userDataFolder = FindUserDataFolder();
    const fs::path configPath = LocateConfigFile(options.configOption, userDataFolder);
    auto config = MakeConfig(notifierPointer);
    const fs::path readPath = ConfigFileToRead(configPath, options.configOption, userDataFolder);
    if (!readPath.empty()) LoadConfigFile(*config, readPath);
    // The log lies beside the configuration file; without one, somewhere it can be written.
    const fs::path logBase = !configPath.empty()       ? configPath
                             : !userDataFolder.empty() ? userDataFolder / kConfigFileName
                                                       : TempFolder() / kConfigFileName;
    SetupLogging(*config, logBase);

    // Reads the preferences, display settings, fonts, colours, modes, units and MIDI filters.
    auto context = std::make_unique<Context>(std::move(notifier), config);
    // This is the file in use, not the one just read; the two can differ. When it is empty, the
    // next line turns on the warning about unsaved settings.
    context->GetFolders().configFile = configPath;
    context->SetWarnUnsavedSettings(configPath.empty());
    context->GetFolders().userData = userDataFolder;
    // Before anything announces a note value, so that the division follows from the first.
    context->SetToolProperties(std::make_shared<ToolProperties>(*context, *notifierPointer));
    context->SetMusicToolFactory(CreateMusicTool);

    const fs::path installation =
        options.installationFolder.empty() ? FindInstallationFolder(ProgramFolder()) : options.installationFolder;
    const fs::path musicFolder = ShellFolder(CSIDL_MYMUSIC);
    // The device numbers follow the devices chosen, wherever they are listed this time.
    if (AppSettings* settings = context->GetAppSettings())
        ResolveMidiDeviceNumbers(*settings, GetMidiOutDevices(), GetMidiInDevices());
    RunFirstRunSetUp(*context, installation, musicFolder);
    BOOST_LOG_TRIVIAL(info) << "starting - " << Context::kBuildLabel << " " << kRunningVersion.ToString();

    context->GetFolders().support = installation / "support";
    context->GetFolders().examples = installation / "examples";
    context->GetFolders().documentation = installation / "documentation";
    if (!userDataFolder.empty()) {
        context->GetFolders().userSupport = userDataFolder / "support";
        std::error_code error;
        // A failure here is ignored and the path stays set, so the folder may be missing later.
        fs::create_directories(context->GetFolders().userSupport, error);
    }
    if (AppSettings* settings = context->GetAppSettings()) settings->loadDataFolder = musicFolder;
    context->GetFolders().prototypeSong = FindPrototypeSongPath(*config, installation);

    auto song = MakeSong(zt::ModelServices{context.get(), {}, notifierPointer, context->GetUndoManager()}, config.get(),
                         zt::setting::GetPositive(*config, zt::setting::kLimitsCrotchetDuration));
    // The context gets its song before the signatures are created, as they are given this context
    // too.
    context->SetSong(song);
    context->SetSongMaker(MakeNewSong);
    context->SetLayoutResetter(ResetLayout);
    context->SetClipboardFormat(RegisterClipboardFormatA("ztw"));
    AddStartUpSignatures(*context, song);
    // The page's lines and the table of its bars; the page window keeps its own display list.
    context->SetPageLayout(std::make_shared<RulerList>(context.get()));
    context->SetBarLayoutTable(std::make_shared<PageTable>(context.get()));

    LoadPatchList(*context);
    LoadDrumList(*context);
    LoadRecordPatchList(*context);
    LoadGuitarTabDefinitions(*context);
    LoadSymbolDefinitions(*context);
    LoadControlChangeList(*context);
    return context;
}

}  // namespace zt
