// The main window's file commands: New, Open, Open Special, the recent files, Merge, Save,
// Save As and Save as Special; the save question, the backups, the caption and the help files.
#include <cstdio>
#include <fstream>
#include <span>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/openprogress.h"
#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/filecontents.h"
#include "core/filereplace.h"
#include "core/flagscope.h"
#include "core/helpers.h"
#include "core/iconfig.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/midifilter.h"
#include "core/positiontext.h"
#include "core/resourceids.h"
#include "core/settingkeys.h"
#include "core/sharedtexts.h"
#include "core/undorecordingpause.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/rulerlist.h"
#include "dlg/aboutdlg.h"
#include "dlg/pastespecialdlg.h"
#include "io/filedialogs.h"
#include "io/filetype.h"
#include "io/ifileloader.h"
#include "io/ifilesaver.h"
#include "io/loadcounts.h"
#include "platform/dialogs/messagebox.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/menu.h"
#include "platform/kit/resource.h"
#include "platform/kit/scroller.h"
#include "platform/shell/shellexecute.h"
#include "play/playwindow.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCurrentRevision = 74;
constexpr int kMostRecentFiles = 10;

std::string Caption() {
    return owl::LoadString(zt::ids::kProductNameString);
}

// A string-table text with one "%s" filled, held to what a 256-character buffer holds. A value
// too long for it gives way from its front, so that a deep path keeps its file name and the
// text around it, the question of the save prompt among them.
std::string FormatText(int id, const std::string& value) {
    constexpr std::size_t kLongest = 255;
    constexpr std::string_view kCut = "...";
    const std::string pattern = owl::LoadString(id);
    const std::size_t fixed = pattern.size() >= 2 ? pattern.size() - 2 : 0;  // without its "%s"
    const std::size_t room = fixed < kLongest ? kLongest - fixed : 0;
    std::string shown = value;
    if (shown.size() > room && room > kCut.size()) {
        std::size_t from = value.size() - (room - kCut.size());
        // Not in the middle of a letter of several bytes.
        while (from < value.size() && (static_cast<unsigned char>(value[from]) & 0xC0) == 0x80) ++from;
        shown = std::string(kCut) + value.substr(from);
    }
    std::string text(kLongest + 1, '\0');
    const int n = std::snprintf(text.data(), text.size(), pattern.c_str(), shown.c_str());
    text.resize(n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), text.size() - 1));
    return text;
}

// A failure told with its cause, when one is known ("No space left on device.").
std::string WithCause(const std::string& failure, const std::string& cause) {
    return cause.empty() ? failure : failure + ". " + cause;
}

std::string RecentKey(int n) {
    return zt::setting::NameOf(zt::setting::kRecentFile, std::to_string(n));
}

int BackupMode(zt::IConfig& config) {
    return zt::setting::GetNumberOrWord(config, zt::setting::kFilesMakeBackup);
}

const MidiFilter* FilterOf(zt::Context& context, MidiFilterKind kind) {
    return &context.GetMidiFilters()[kind];
}

std::shared_ptr<zt::io::IFileLoader> LoaderFor(zt::Context& context, zt::io::FileType type) {
    const int kind = zt::io::FileObjectKind(type);
    if (kind < 0) return {};
    return zt::io::MakeFileObject(kind, &context, kProductName);
}

}  // namespace

// The backup of a song file: the same name with ".~" and the old extension without its dot.
fs::path MakeBackupPath(const fs::path& path) {
    fs::path backup = path;
    const std::string extension = path.extension().string();
    backup.replace_extension(".~" + (extension.empty() ? std::string() : extension.substr(1)));
    return backup;
}

// Copies the file to its backup, overwriting an older one; false, with the cause when asked
// for, when that failed. The copy replaces the older backup only once it is whole, so that a
// full disk leaves the last good backup and no half copy.
bool MakeBackupCopy(const fs::path& path, std::string* cause) {
    std::vector<std::uint8_t> bytes;
    if (zt::ReadFileContents(path, bytes) != zt::FileReadResult::Read) {
        if (cause) *cause = "The song file cannot be read.";
        return false;
    }
    if (zt::ReplaceFileContents(MakeBackupPath(path), bytes)) return true;
    if (cause) *cause = zt::LastReplaceFailure();
    return false;
}

CZTBaseWnd::SaveAnswer CZTBaseWnd::AskSaveChanges() {
    const fs::path path = m_context->GetSongFilePath();
    const std::string name = path.empty() ? owl::LoadString(zt::ids::kSongString) : path.string();
    const int answer = ::MessageBox(this, FormatText(zt::ids::kSaveChangesString, name), Caption(), MB_YESNOCANCEL);
    if (answer == IDYES) return SaveSong() ? SaveAnswer::Saved : SaveAnswer::Cancel;
    return answer == IDNO ? SaveAnswer::NotSaved : SaveAnswer::Cancel;
}

void CZTBaseWnd::UpdatePlayerBar() {
    // A new or loaded song: the bar, the record strip and the readout take its range.
    if (!m_playWindow || !m_playWindow->IsCreated()) return;
    if (m_context->GetSong()) m_playWindow->UpdateSongRange();
}

void CZTBaseWnd::ResetScroll() {
    if (m_pageWindow && m_pageWindow->Scroller) m_pageWindow->Scroller->ScrollTo(m_pageWindow->Scroller->XPos, 0);
}

void CZTBaseWnd::AfterSongReplaced() {
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    // The lines belong to the song that went, or to a layout of the new one made while opening
    // it; with none current, the next layout shows the first line of the page.
    if (auto* lines = m_context->GetPageLayout()) lines->Clear();
    m_context->SetHorizontalScale(static_cast<int>(m_context->GetWidth() * 1.3));
    if (m_pageWindow) m_pageWindow->BuildMusicFonts();
    m_notifier->FireEvent(0);
    m_notifier->FireEvent(1);
}

void CZTBaseWnd::CmFileNew() {
    if (m_context->GetUndoManager()->IsInGroup() && AskSaveChanges() == SaveAnswer::Cancel) return;
    if (m_context->GetAppSettings() && m_context->GetAppSettings()->useTemplates) {
        CmFileOpen();
        m_context->SetSongFilePath({});
        m_notifier->Notify("File.New", "");
        return;
    }
    m_context->GetSong()->StartOperationWithoutUndo();
    auto* undo = m_context->GetUndoManager();
    undo->Enable(false);
    m_context->NewSong();
    m_damagedSongFile.clear();
    ResetScroll();
    m_context->SetSongFilePath({});
    m_notifier->Notify("File.New", "");
    const fs::path prototype = m_context->GetPrototypeFilePath();
    std::error_code error;
    if (!prototype.empty() && fs::exists(prototype, error)) {
        if (auto loader = LoaderFor(*m_context, zt::io::FileTypeByExtension(prototype));
            loader && zt::io::FileTypeByExtension(prototype) != zt::io::kZtoFileType) {
            m_suppressDisplayUpdates = true;
            loader->Load(prototype, 0, 0, false, false, nullptr);
            m_suppressDisplayUpdates = false;
        }
    }
    UpdatePlayerBar();
    AfterSongReplaced();
    if (m_pageWindow) m_pageWindow->Invalidate(true);
    undo->Enable(true);
    m_notifier->Notify("File.New", "");
}

void CZTBaseWnd::OpenPrototypeSong() {
    const fs::path prototype = m_context->GetPrototypeFilePath();
    std::error_code error;
    if (!prototype.empty() && fs::exists(prototype, error)) {
        const auto type = zt::io::FileTypeByExtension(prototype);
        if (auto loader = LoaderFor(*m_context, type); loader && type != zt::io::kZtoFileType) {
            m_suppressDisplayUpdates = true;
            loader->Load(prototype, 0, 0, false, false, nullptr);
            m_suppressDisplayUpdates = false;
        }
    } else if (!prototype.empty()) {
        ::MessageBox(this, FormatText(zt::ids::kPrototypeMissingString, prototype.string()), Caption(), MB_ICONWARNING);
    }
    m_notifier->Notify("File.Load", prototype.string());
    m_context->SetHorizontalScale(static_cast<int>(m_context->GetWidth() * 1.3));
    if (m_pageWindow) m_pageWindow->BuildMusicFonts();
    // The Staves and Tracks palettes show the song's lists.
    m_notifier->FireEvent(zt::StaveListChanged);
    m_notifier->FireEvent(zt::TrackListChanged);
}

void CZTBaseWnd::ShowLoadReport(const zt::io::LoadResult& result, const fs::path& path, std::size_t bufferSize) {
    std::string text;
    if (!m_context->GetDisableWarnings()) {
        for (const auto& [what, count] : result.counts) text += what + " " + std::to_string(count) + "\n";
        if (text.size() > bufferSize - 1) text.resize(bufferSize - 1);
    }
    if (result.losses.empty()) {
        if (!text.empty()) ::MessageBox(m_pageWindow, text, kProductName, MB_OK);
        return;
    }
    // What was lost is never cut or hidden: the user must know the song differs from its file.
    const std::string lost = FormatText(zt::ids::kDamagedSongString, path.filename().string()) + "\n" +
                             zt::io::DescribeLosses(result.losses) + ".";
    ::MessageBox(m_pageWindow, text.empty() ? lost : lost + "\n\n" + text, kProductName, MB_OK | MB_ICONWARNING);
}

void CZTBaseWnd::MarkOpenedDamaged(const fs::path& path) {
    m_damagedSongFile = path;
    MarkSongChanged();
}

void CZTBaseWnd::MarkSongChanged() {
    // A change kept outside the history: no undo brings the saved state back.
    m_context->GetUndoManager()->LoseSavedState();
    m_context->GetUndoManager()->BeginGroup();
    m_notifier->Notify("StartNewOperation", "");
}

void CZTBaseWnd::ShowLoadFailure(const std::string& what, const fs::path& path, const std::string& reason) {
    std::string text = what + path.string() + ".";
    if (!reason.empty()) text += " " + reason + (reason.back() == '.' ? "" : ".");
    ::MessageBox(this, text, Caption(), MB_ICONERROR);
}

bool CZTBaseWnd::OpenSongFile(const fs::path& path, MidiFilterKind filter) {
    auto* undo = m_context->GetUndoManager();
    if (undo->IsInGroup() && AskSaveChanges() == SaveAnswer::Cancel) return false;
    std::error_code error;
    if (!fs::exists(path, error)) {
        ::MessageBox(this, "Unable to open file " + path.string() + ". File no longer exists", Caption(), MB_ICONERROR);
        return false;
    }
    if (IsPlaying()) return false;
    const auto type = zt::io::FileTypeByExtension(path);
    auto loader = LoaderFor(*m_context, type);
    // A debug dump is written for reading, never read back as a song.
    if (!loader) {
        ::MessageBox(this, "Unable to open file " + path.string() + ". Zentavo cannot read files of this type",
                     Caption(), MB_ICONERROR);
        return false;
    }
    if (AppSettings* settings = m_context->GetAppSettings()) settings->loadDataFolder = path.parent_path();
    m_context->GetConfig()->SetString(zt::setting::kDirectoriesLoadData.name, path.parent_path().string());
    // The save question was asked above; the song's edits and history stay until a file was read.
    const auto songBefore = m_context->GetSong();
    zt::io::LoadResult result;
    {
        const zt::UndoRecordingPause pause(undo);
        const zt::FlagScope suppress(m_suppressDisplayUpdates);
        zt::OpenProgress progress(this, path.filename().string(), m_openProgressAfter);
        loader->SetProgress(&progress);
        result = loader->Load(path, 0, 0, false, false, FilterOf(*m_context, filter));
        loader->SetProgress(nullptr);
    }
    if (result.cancelled) {
        // The loader put the song in use back; the page and palettes show it again.
        AfterSongReplaced();
        ::MessageBox(this, "Opening " + path.filename().string() + " was cancelled. Nothing was opened.", Caption(),
                     MB_ICONINFORMATION);
        return false;
    }
    if (!result.success) {
        ShowLoadFailure("Unable to open file ", path, result.error);
        // An import stopped half way from its error box has replaced the song all the same.
        if (m_context->GetSong() != songBefore) AfterSongReplaced();
        return false;
    }
    if (zt::setting::Get(*m_context->GetConfig(), zt::setting::kDebugStartNewOpOnOpen) != 0)
        m_context->GetSong()->StartOperationWithoutUndo();
    const zt::UndoRecordingPause pause(undo);
    m_context->SetSongFilePath(path);
    m_notifier->Notify("File.Load", path.string());
    AddToRecentFiles(path.string());
    ShowLoadReport(result, path, 512);
    UpdatePlayerBar();
    m_notifier->Notify("File.New", path.string());
    if (BackupMode(*m_context->GetConfig()) == 2) MakeBackupCopy(path);
    const int shownPage = m_context->GetPageCount();
    m_context->SetPageCount(1);
    // The pages held are the last song's: a page they say is laid out would be kept as it was.
    if (auto* table = m_context->GetBarLayoutTable()) table->ClearFrom(0);
    AfterSongReplaced();
    m_context->SetZoom(1.0);
    ResetScroll();
    if (m_pageWindow && m_pageWindow->IsCreated()) {
        owl::TClientDC dc(*m_pageWindow);
        m_pageWindow->SetupDC(dc);
        // Laid out only now, on the opened song's scale and fonts: pages walked on the last
        // song's held other bars, and the later pages kept them.
        auto* table = m_context->GetBarLayoutTable();
        if (table && zt::setting::Get(*m_context->GetConfig(), zt::setting::kPreferencesOpenFilesAtLastLocation)) {
            table->LayoutPages(shownPage);
            // The walk's lines keep the last song's current line: the paint builds the page anew.
            if (auto* lines = m_context->GetPageLayout()) lines->Clear();
        }
        m_pageWindow->Invalidate(true);
    }
    m_damagedSongFile.clear();
    if (!result.losses.empty()) MarkOpenedDamaged(path);
    return true;
}

void CZTBaseWnd::CmFileOpen() {
    const fs::path path = zt::ShowOpenMusicFileDialog(m_context.get(), nullptr, this, "");
    if (!path.empty()) OpenSongFile(path, MidiFilterKind::Default);
}

void CZTBaseWnd::CmFileOpenSpecial() {
    zt::dlg::PasteSpecialDlg dialog(this, m_context->GetControlChangeNames(), &m_context->GetMidiFilters(),
                                    static_cast<int>(MidiFilterKind::FileIn), "Open Special");
    if (dialog.Execute() != IDOK) return;
    const fs::path path = zt::ShowOpenMusicFileDialog(m_context.get(), nullptr, this, "");
    if (!path.empty()) OpenSongFile(path, MidiFilterKind::FileIn);
}

void CZTBaseWnd::OpenRecentFile(int n) {
    const std::string path = zt::setting::Get(*m_context->GetConfig(), zt::setting::kRecentFile, std::to_string(n));
    if (!path.empty()) OpenSongFile(path, MidiFilterKind::Default);
}

void CZTBaseWnd::CmFileMerge() {
    if (IsPlaying()) return;
    // Nothing changes until a file is merged: a cancelled dialog or a file that cannot be read
    // leaves the song, its undo history and the caption as they were.
    const fs::path path = zt::ShowOpenMusicFileDialog(m_context.get(), nullptr, this, "");
    if (path.empty()) return;
    const auto type = zt::io::FileTypeByExtension(path);
    auto loader = type == zt::io::kZtoFileType ? nullptr : LoaderFor(*m_context, type);
    if (!loader) {
        ::MessageBox(this, "Unable to merge file " + path.string() + ". Zentavo cannot read files of this type",
                     Caption(), MB_ICONERROR);
        return;
    }
    // A MIDI file makes staves of its own; a song file's notes would all be left out.
    if (type != zt::io::kMidiFileType && LacksCurrentStaveFor(MidiFilterKind::Merge)) {
        ::MessageBox(this,
                     "Nothing was merged. No stave is current: click on the stave to merge onto, then merge again.",
                     Caption(), MB_OK | MB_ICONWARNING);
        return;
    }
    auto* undo = m_context->GetUndoManager();
    undo->Enable(false);
    const int marker = m_context->GetMarkerTick();
    zt::io::LoadResult result;
    {
        // The page is rebuilt once below, not object by object.
        const zt::FlagScope suppress(m_suppressDisplayUpdates);
        result =
            loader->Load(path, 0, marker < 0 ? 0 : marker, false, true, FilterOf(*m_context, MidiFilterKind::Merge));
    }
    undo->Enable(true);
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    if (m_pageWindow) m_pageWindow->Invalidate(false);
    if (!result.success) {
        ShowLoadFailure("Unable to merge file ", path, result.error);
        return;
    }
    ShowLoadReport(result, path, 4096);
    UpdatePlayerBar();
    // What was merged cannot be undone, so the history starts again; and it is not in the saved
    // file, so closing must ask about it. No empty step is left to undo: undoing it would take
    // back that mark and let the program close without a word.
    m_context->GetSong()->StartOperationWithoutUndo();
    MarkSongChanged();
}

void CZTBaseWnd::CmFileSave() {
    SaveSong();
}

void CZTBaseWnd::MarkSongSaved() {
    m_context->GetUndoManager()->ResetGroup();
    m_damagedSongFile.clear();
    // Announced after the state changed, so that the caption reads it as the question does.
    m_notifier->Notify("File.Save", "");
}

bool CZTBaseWnd::SaveSong() {
    const fs::path path = m_context->GetSongFilePath();
    // Saved only once it stands in a song file: a MIDI copy written from the dialog leaves the
    // song changed, so that neither the caption nor the save question take it for saved.
    const auto savedThrough = [this](const fs::path& offered) {
        return SaveSongAsOffering(offered) && !m_context->GetUndoManager()->IsInGroup();
    };
    if (path.empty()) return savedThrough(path);
    // A song opened from a MIDI or an older file has no direct save.
    if (const fs::path offered = OfferedSongFile(path); offered != path) return savedThrough(offered);
    if (zt::io::FileTypeByExtension(path) != zt::io::kZtwFileType) {
        ::MessageBox(this, "Zentavo cannot save to " + path.string() + ". Use Save as to choose a \".ztw\" file",
                     Caption(), MB_ICONERROR);
        return false;
    }
    if (!m_damagedSongFile.empty() && path == m_damagedSongFile &&
        ::MessageBox(this, FormatText(zt::ids::kSaveOverDamagedString, path.filename().string()), Caption(),
                     MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    if (RefuseReadOnly(path)) return false;
    std::error_code error;
    if (std::string cause;
        BackupMode(*m_context->GetConfig()) != 0 && fs::exists(path, error) && !MakeBackupCopy(path, &cause)) {
        ::MessageBox(this,
                     WithCause("Unable to make a backup copy of " + path.string(), cause) + " The song was not saved",
                     Caption(), MB_ICONERROR);
        return false;
    }
    auto saver = zt::io::MakeFileSaver(zt::io::kNativeFileObjectKind, m_context.get(), kProductName);
    const bool saved =
        saver && saver->Save(path, 0, kCurrentRevision, true, FilterOf(*m_context, MidiFilterKind::Default));
    if (!saved) {
        ::MessageBox(this, WithCause("Unable to save file " + path.string(), zt::LastReplaceFailure()), Caption(),
                     MB_ICONERROR);
        return false;
    }
    MarkSongSaved();
    // The file saved last heads the recent files, ahead of a MIDI copy written before it.
    AddToRecentFiles(path.string());
    return true;
}

bool CZTBaseWnd::RefuseReadOnly(const fs::path& path) {
    if (!zt::IsWriteProtected(path)) return false;
    ::MessageBox(this, FormatText(zt::ids::kFileReadOnlyString, path.string()), Caption(), MB_ICONERROR);
    return true;
}

void CZTBaseWnd::CmFileSaveAs() {
    SaveSongAs();
}

fs::path CZTBaseWnd::OfferedSongFile(const fs::path& path) {
    // A song opened from a MIDI or an older file is offered under its name as a song file, the
    // kind the dialog shows first: offered as it came, the dialog would say song file and write
    // a MIDI file over the one it was read from.
    const auto type = zt::io::FileTypeByExtension(path);
    if (type == zt::io::kMidiFileType || type == zt::io::kNativeFileType) return fs::path(path).replace_extension(".ztw");
    return path;
}

bool CZTBaseWnd::SaveSongAs() {
    // A saved song is offered under its own name and folder.
    return SaveSongAsOffering(OfferedSongFile(m_context->GetSongFilePath()));
}

bool CZTBaseWnd::SaveSongAsOffering(const fs::path& offered) {
    auto config = m_context->GetConfig();
    const std::string folder =
        offered.has_parent_path() ? offered.parent_path().string() : zt::SongDialogFolder(m_context.get());
    const fs::path path =
        zt::ShowSaveFileDialog(nullptr, this, zt::ids::kSaveSongFilterString, zt::ids::kSongExtensionString, folder,
                               "Save Music File", offered.filename().string());
    if (path.empty()) return false;
    const bool saved = SaveSongToPath(path);
    config->SetString(zt::setting::kDirectoriesLoadData.name, path.parent_path().string());
    if (AppSettings* settings = m_context->GetAppSettings()) settings->loadDataFolder = path.parent_path();
    return saved;
}

bool CZTBaseWnd::SaveSongToPath(const fs::path& path) {
    if (!WriteSongTo(path, MidiFilterKind::Default)) return false;
    AddToRecentFiles(path.string());
    // A MIDI file holds the notes but not the layout, stave titles, lyrics' places and the rest:
    // it is a copy written out. The song keeps its own file and stays changed until saved there.
    if (zt::io::FileTypeByExtension(path) != zt::io::kZtwFileType) return true;
    m_context->SetSongFilePath(path);
    MarkSongSaved();
    m_notifier->Notify("File.Load", path.string());
    return true;
}

bool CZTBaseWnd::WriteSongTo(const fs::path& path, MidiFilterKind filter) {
    const auto type = zt::io::FileTypeByExtension(path);
    if (type == zt::io::kDumpFileType) {
        std::ostringstream out;
        m_context->SetDumpMode(1);
        m_context->DumpSettings(out);
        const std::string text = out.str();
        if (!RefuseReadOnly(path))
            zt::ReplaceFileContents(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return false;
    }
    std::shared_ptr<zt::io::IFileSaver> saver;
    if (type == zt::io::kMidiFileType)
        saver = zt::io::MakeFileSaver(zt::io::kMidiFileObjectKind, m_context.get(), kProductName);
    if (type == zt::io::kZtwFileType)
        saver = zt::io::MakeFileSaver(zt::io::kNativeFileObjectKind, m_context.get(), kProductName);
    if (!saver) {
        ::MessageBox(this,
                     "Zentavo cannot save files of this type: " + path.string() +
                         ". Choose a name ending in \".ztw\" or \".mid\"",
                     Caption(), MB_ICONERROR);
        return false;
    }
    if (RefuseReadOnly(path)) return false;
    if (!saver->Save(path, 0, kCurrentRevision, true, FilterOf(*m_context, filter))) {
        ::MessageBox(this, WithCause("Unable to save file " + path.string(), zt::LastReplaceFailure()), Caption(),
                     MB_ICONERROR);
        return false;
    }
    return true;
}

// The kinds of MIDI data chosen in the filter, then a copy of the song written with only those:
// the song keeps its own file and its changed mark, as what the copy leaves out is still in it.
void CZTBaseWnd::CmFileSaveAsSpecial() {
    zt::dlg::PasteSpecialDlg dialog(this, m_context->GetControlChangeNames(), &m_context->GetMidiFilters(),
                                    static_cast<int>(MidiFilterKind::FileOut), "Save As Special");
    if (dialog.Execute() != IDOK) return;
    const fs::path current = m_context->GetSongFilePath();
    const std::string folder =
        current.has_parent_path() ? current.parent_path().string() : zt::SongDialogFolder(m_context.get());
    const std::string offered = current.empty() ? std::string() : current.stem().string() + ".mid";
    const fs::path path = zt::ShowSaveFileDialog(nullptr, this, zt::ids::kSaveSongFilterString,
                                                 zt::ids::kSongExtensionString, folder, "Save As Special", offered);
    if (path.empty()) return;
    std::error_code error;
    if (!current.empty() && fs::equivalent(path, current, error)) {
        ::MessageBox(this,
                     "Save as Special writes a copy of the song with the chosen kinds of data only, and does not "
                     "write over the song's own file " + current.string() + ". Choose another name",
                     Caption(), MB_ICONERROR);
        return;
    }
    m_context->GetConfig()->SetString(zt::setting::kDirectoriesLoadData.name, path.parent_path().string());
    if (AppSettings* settings = m_context->GetAppSettings()) settings->loadDataFolder = path.parent_path();
    if (WriteSongTo(path, MidiFilterKind::FileOut)) AddToRecentFiles(path.string());
}

void CZTBaseWnd::UpdateCaption() {
    // The mark reads the state the question on closing reads, never what announced the change.
    const bool edited = m_context->GetUndoManager()->IsInGroup();
    const fs::path path = m_context->GetSongFilePath();
    const std::string name = ShortenPathForDisplay(path.empty() ? "Untitled" : path.string());
    SetCaption(m_context->GetApplicationTitle() + (edited ? " - edited - " : " - ") + name);
}

int CZTBaseWnd::RecentFileCount() const {
    // The menu carries commands for eight entries; more would show items that do nothing.
    return std::clamp(m_context->GetFileListSize(), 0, std::min(kMostRecentFiles, zt::cmd::kRecentFileCommands));
}

void CZTBaseWnd::BuildRecentFilesMenu() {
    owl::TMenu menu = GetMenu();
    if (!menu.IsOK()) return;
    owl::TMenu file = menu.GetSubMenu(0);
    if (!file.IsOK()) return;
    m_recentItemsShown = 0;
    auto config = m_context->GetConfig();
    for (int n = 1; n <= RecentFileCount(); ++n) {
        const std::string path = zt::setting::Get(*config, zt::setting::kRecentFile, std::to_string(n));
        if (path.empty()) continue;
        if (m_recentItemsShown == 0) file.AppendMenu(MF_SEPARATOR);
        file.AppendMenu(MF_STRING, zt::cmd::kRecentFileFirst + n - 1, path);
        ++m_recentItemsShown;
    }
}

void CZTBaseWnd::RemoveRecentFilesMenu() {
    owl::TMenu menu = GetMenu();
    if (!menu.IsOK()) return;
    owl::TMenu file = menu.GetSubMenu(0);
    if (!file.IsOK()) return;
    for (int n = 1; n <= zt::cmd::kRecentFileCommands; ++n)
        file.DeleteMenu(zt::cmd::kRecentFileFirst + n - 1, MF_BYCOMMAND);
    while (file.GetMenuItemCount() > zt::cmd::kFileMenuItems) file.DeleteMenu(zt::cmd::kFileMenuItems, MF_BYPOSITION);
    m_recentItemsShown = 0;
}

void CZTBaseWnd::AddToRecentFiles(const std::string& path) {
    auto config = m_context->GetConfig();
    const int size = RecentFileCount();
    std::vector<std::string> list{path};
    for (int n = 1; n <= size && static_cast<int>(list.size()) < size; ++n) {
        const std::string entry = zt::setting::Get(*config, zt::setting::kRecentFile, std::to_string(n));
        if (!entry.empty() && zt::ToLowerCopy(entry) != zt::ToLowerCopy(path)) list.push_back(entry);
    }
    for (std::size_t i = 0; i < list.size() && static_cast<int>(i) < size; ++i)
        config->SetString(RecentKey(static_cast<int>(i) + 1), list[i]);
    RemoveRecentFilesMenu();
    BuildRecentFilesMenu();
}

namespace {

void OpenHelpDocument(zt::Context& context, const char* name) {
    const fs::path document = context.GetDocumentationFolder() / name;
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecuteA(nullptr, "open", document.string().c_str(), nullptr, nullptr, SW_SHOW));
    if (result > 32) return;
    std::string text = "Error starting help";
    if (result == 0) text += ": Out of memory";
    if (result == 2) text += ": File not found";
    if (result == 3) text += ": Path not found";
    // The document is there, but the desktop has nothing to show it with: say where it is, on a
    // line of its own so that the path is not broken.
    if (result == SE_ERR_NOASSOC)
        text += ": no program to show PDF documents was found. The document is:\n" + document.string();
    ::MessageBox(nullptr, text, Caption(), MB_ICONERROR);
}

}  // namespace

void CZTBaseWnd::CmViewHelp() {
    OpenHelpDocument(*m_context, "zt26.pdf");
}

void CZTBaseWnd::CmWhatsNew() {
    OpenHelpDocument(*m_context, "readme.pdf");
}

void CZTBaseWnd::CmHelpAbout() {
    // The number this build shows.
    constexpr int kBuildNumber = 44;
    zt::dlg::AboutArgs args;
    args.BuildText = "Build No " + std::to_string(kBuildNumber);
    args.BuildLabel = zt::Context::kBuildLabel;
    zt::dlg::AboutDlg dialog(this, args);
    dialog.Execute();
}
