// The Edit menu's clipboard commands: Cut, Copy, Copy Page, Paste, Paste Special and Clear,
// and the page's picture written to a file or the clipboard (Ctrl+W).
// Objects travel as a temporary song file; the clipboard holds only its path, under the
// private format "ztw", so they move between songs and between running copies of the program.
// Copy and Copy Page can also put a picture of the page there for other programs.
#include <boost/log/trivial.hpp>

#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/clipboardsong.h"
#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/ipagesize.h"
#include "core/ipersistable.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundoable.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "core/midifilter.h"
#include "core/positiontext.h"
#include "core/resourceids.h"
#include "core/settingkeys.h"
#include "core/sharedtexts.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "dlg/editmodescope.h"
#include "dlg/pastespecialdlg.h"
#include "dlg/printabortdlg.h"
#include "io/filetype.h"
#include "io/ifileloader.h"
#include "io/ifilesaver.h"
#include "notation/timesig.h"
#include "platform/dialogs/messagebox.h"
#include "platform/gdi/clientdc.h"
#include "platform/gdi/metafiledc.h"
#include "platform/kit/resource.h"
#include "platform/kit/waitcursor.h"
#include "platform/shell/clipboard.h"
#include "platform/shell/folders.h"
#include "song/bulkclearflag.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/stavelist.h"

namespace fs = std::filesystem;

namespace {

constexpr int kClipboardRevision = 74;
// "MetaFile.RecalcPage": how the page window catches up after the page was drawn elsewhere.
constexpr int kRecalcDrawNow = 1;
// The three values are separate bits, which ApplyMetaFileRecalc tests one by one, so a setting can
// combine them: 6 asks for the rebuild and the invalidate but no immediate drawing, and 0 does
// nothing.
constexpr int kRecalcRebuild = 2;
constexpr int kRecalcInvalidate = 4;

std::string ClipboardCaption() {
    return owl::LoadString(zt::ids::kProductNameString);
}

// The output mode for the scope; the screen's again afterwards, however the scope ends.
class OutputModeScope {
public:
    // The mode in force before is not saved: the destructor sets the screen target whatever it
    // was. Scopes therefore must not be nested, since the end of an inner one would switch the
    // outer one's drawing to the screen target too.
    OutputModeScope(zt::IContext& context, int mode) : m_context(context) { m_context.SetDrawTarget(mode); }
    ~OutputModeScope() { m_context.SetDrawTarget(zt::kScreenTarget); }
    OutputModeScope(const OutputModeScope&) = delete;
    OutputModeScope& operator=(const OutputModeScope&) = delete;

private:
    zt::IContext& m_context;
};

// The clipboard open for the scope; closed on every way out.
class OpenClipboardScope {
public:
    // Opening fails while another window holds the clipboard open, so callers must test IsOpen
    // before touching it. The result is kept so that the destructor closes only what this scope
    // opened.
    explicit OpenClipboardScope(owl::TWindow* owner) : m_open(OpenClipboard(owner) != FALSE) {}
    ~OpenClipboardScope() {
        if (m_open) CloseClipboard();
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    [[nodiscard]] bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

// The copy progress window, shown with the main window disabled while it lives.
class CopyProgressScope {
public:
    CopyProgressScope(owl::TWindow* frame, zt::IContext* context)
        : m_frame(frame), m_dialog(frame, context, context->GetSongFilePath().string(), kProductName) {
        m_dialog.Create();
        m_frame->EnableWindow(false);
    }
    ~CopyProgressScope() {
        // The main window is enabled before the progress window goes. In the other order Windows
        // would find the owner still disabled when the dialog vanishes and could bring another
        // program's window to the front.
        m_frame->EnableWindow(true);
        m_dialog.Destroy();
    }
    CopyProgressScope(const CopyProgressScope&) = delete;
    CopyProgressScope& operator=(const CopyProgressScope&) = delete;

private:
    owl::TWindow* m_frame;
    zt::dlg::PrintAbortDlg m_dialog;
};

// The base of a copy: the earliest selected tick or the marker's, by the setting; never below 0.
int CopyBaseTick(zt::Context& context) {
    // The marker's tick is replaced when the setting asks for the lowest selected beat. A -1 from
    // either source becomes 0, while 480 stays 480. With that setting on and no song the result is
    // INT_MAX.
    const auto song = context.GetSong();
    int base = context.GetMarkerTick();
    if (zt::setting::Get(*context.GetConfig(), zt::setting::kModesCopyUsingLowestSelectedBeat) != 0)
        base = song ? song->GetFirstSelectedTime() : INT_MAX;
    return base == -1 ? 0 : base;
}

// The size of the page's picture in hundredths of a millimetre: the paper's, or the size the
// settings give in millimetres.
owl::TSize PictureExtents(zt::Context& context) {
    auto config = context.GetConfig();
    owl::TSize millimetres(zt::setting::Get(*config, zt::setting::kMetaFileXSize),
                           zt::setting::Get(*config, zt::setting::kMetaFileYSize));
    // Bit 2 of the size method chooses the paper over the two size settings. Paper units are
    // fiftieths of a millimetre: a width of 10500 gives 210 mm and so 21000. The division drops
    // fractions, so 10795 gives 215 mm and 21500, not 21590.
    if ((zt::setting::Get(*config, zt::setting::kMetaFileSizeMethod) & 2) != 0) {
        const owl::TSize paper = context.GetPageSize()->GetPaperSize();
        millimetres = owl::TSize(paper.cx / 50, paper.cy / 50);
    }
    return owl::TSize(millimetres.cx * 100, millimetres.cy * 100);
}

void ShowPasteError(owl::TWindow* owner, const std::string& reason) {
    ::MessageBox(owner, "Nothing was pasted. " + reason, ClipboardCaption(), MB_OK | MB_ICONWARNING);
}

}  // namespace

// Hands each command identifier and its handler to the function the caller supplies. The handlers
// capture this window by pointer, so they must not be run after it is destroyed.
void CZTBaseWnd::RegisterClipboardCommands(const std::function<void(int, std::function<void()>)>& command) {
    using namespace zt::cmd;
    command(kEditCut, [this] { CmEditCut(); });
    command(kEditCopy, [this] { CmEditCopy(); });
    command(kCopyPage, [this] { CmCopyPage(); });
    command(kEditPaste, [this] { CmEditPaste(); });
    command(kPasteSpecial, [this] { CmPasteSpecial(); });
    command(kEditClear, [this] { CmEditClear(); });
    command(kWriteMetaFile, [this] { CmWriteMetaFile(); });
}

void CZTBaseWnd::CmEditCopy() {
    // The window is optional because only a copy that also draws the page shows it. The setting
    // tested here is the one CopySelectionToClipboard tests before drawing, and the window lives
    // until that call has returned.
    std::optional<CopyProgressScope> progress;
    if (zt::setting::Get(*m_context->GetConfig(), zt::setting::kMetaFileUseCopyOperation) != 0)
        progress.emplace(this, m_context.get());
    CopySelectionToClipboard(CopyBaseTick(*m_context));
}

// The selection is cleared only once the song's path is on the clipboard, so a failed copy deletes
// nothing. The inner block closes the clipboard before the deletion starts. Unlike Copy, this puts
// no picture on the clipboard, whatever the setting says.
void CZTBaseWnd::CmEditCut() {
    const int base = CopyBaseTick(*m_context);
    {
        OpenClipboardScope clipboard(this);
        if (!clipboard.IsOpen()) return;
        EmptyClipboard();
        if (!WriteClipboardSong(base)) return;
    }
    ClearSelection();
}

void CZTBaseWnd::CmCopyPage() {
    // Declared before the clipboard scope so that it is destroyed after it: the clipboard is
    // closed first, then the main window is enabled again.
    CopyProgressScope progress(this, m_context.get());
    OpenClipboardScope clipboard(this);
    if (!clipboard.IsOpen()) return;
    // Emptying drops every format, including a song path from an earlier copy, so after this
    // command there is nothing under the private format to paste.
    EmptyClipboard();
    CopyPageAsMetaFile("");
}

void CZTBaseWnd::CmEditPaste() {
    PasteAtMarker(MidiFilterKind::Paste);
}

void CZTBaseWnd::CmPasteSpecial() {
    // The dialog gets a pointer to the context's own filter set and the index of the PasteSpecial
    // entry, which is the same entry the paste below is told to use. Any result but OK ends the
    // command before the song is touched.
    zt::dlg::PasteSpecialDlg dialog(this, m_context->GetControlChangeNames(), &m_context->GetMidiFilters(),
                                    static_cast<int>(MidiFilterKind::PasteSpecial), "Paste Special");
    if (dialog.Execute() != IDOK) return;
    PasteAtMarker(MidiFilterKind::PasteSpecial);
}

// Both paste commands come through here and differ only in the filter kind. The stave check comes
// before StartNewOperation, so a paste refused for want of a stave starts no operation. A marker
// of -1 pastes at tick 0.
void CZTBaseWnd::PasteAtMarker(MidiFilterKind kind) {
    const auto song = m_context->GetSong();
    if (!song || !HasStaveToPasteOnto(kind)) return;
    const int marker = m_context->GetMarkerTick();
    song->StartNewOperation(owl::LoadString(zt::ids::kPasteString));
    PasteFromClipboard(kind, 0, marker == -1 ? 0 : marker, false);
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    if (m_pageWindow) m_pageWindow->Invalidate(false);
}

// A missing stave matters only when the filter of this kind has UseCurrentStave set. Without that
// flag, or without a song, the answer is false; PasteAtMarker has tested for the song already.
bool CZTBaseWnd::LacksCurrentStaveFor(MidiFilterKind kind) const {
    const auto song = m_context->GetSong();
    if (!song || !m_context->GetMidiFilters()[kind].Test(MidiFilterFlag::UseCurrentStave)) return false;
    return !song->GetStaveList() || !song->GetStaveList()->GetCurrentStave();
}

bool CZTBaseWnd::HasStaveToPasteOnto(MidiFilterKind kind) {
    if (!LacksCurrentStaveFor(kind)) return true;
    ShowPasteError(this, "No stave is current: click on the stave to paste onto, then paste again.");
    return false;
}

void CZTBaseWnd::CmEditClear() {
    ClearSelection();
}

// Picture and song path are offered side by side during one opening of the clipboard.
// EmptyClipboard has to come before both: it makes this window the owner and would throw away
// anything put there earlier.
void CZTBaseWnd::CopySelectionToClipboard(int baseTick) {
    OpenClipboardScope clipboard(this);
    if (!clipboard.IsOpen()) return;
    EmptyClipboard();
    if (zt::setting::Get(*m_context->GetConfig(), zt::setting::kMetaFileUseCopyOperation) != 0) CopyPageAsMetaFile("");
    WriteClipboardSong(baseTick);
}

// The caller must have the clipboard open and emptied. True means the path is on the clipboard,
// and CmEditCut relies on that before it deletes anything. An empty temporary path or a missing
// saver leaves saved false and ends in the warning.
bool CZTBaseWnd::WriteClipboardSong(int baseTick) {
    const fs::path path = MakeTempFilePath();
    BOOST_LOG_TRIVIAL(info) << "temporary file name for rendering " << path.string();
    bool saved = false;
    if (!path.empty()) {
        auto saver = zt::io::MakeFileSaver(zt::io::kNativeFileObjectKind, m_context.get(), kProductName);
        saved = saver && saver->Save(path, baseTick, kClipboardRevision, false,
                                     &m_context->GetMidiFilters()[MidiFilterKind::Default]);
    }
    const auto warn = [this] {
        ::MessageBox(this, owl::LoadString(zt::ids::kClipboardMemoryString), ClipboardCaption(),
                     MB_OK | MB_ICONWARNING);
        return false;
    };
    // A path whose file was not written whole would only fail when pasted.
    if (!saved) return warn();
    const std::string text = path.string();
    // SetClipboardData needs a movable block. The extra byte holds the terminating zero, so a path
    // of 20 characters takes 21 bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block) return warn();
    void* bytes = GlobalLock(block);
    if (!bytes) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztwclipboard.cpp")
                                 << " could not allocate memory to copy to clipboard";
        GlobalFree(block);
        return false;
    }
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    // On success the system owns the block and it must not be freed or used here again. On failure
    // it still belongs to this method, hence the GlobalFree.
    if (!SetClipboardData(m_context->GetClipboardFormat(), block)) {
        GlobalFree(block);
        return false;
    }
    // Reached only after the clipboard took the new path, so the failing returns above leave the
    // remembered file as it was.
    ForgetClipboardFile(path);
    return true;
}

// Each copy leaves a file behind; the one the clipboard named before this copy can no longer
// be pasted, so it goes. The last one stays for whoever pastes after the program has ended.
void CZTBaseWnd::ForgetClipboardFile(const fs::path& newest) {
    // The comparison protects the file just written in case the new copy has the same path as the
    // last one. Before the first copy the remembered path is empty and nothing is removed.
    if (!m_clipboardFile.empty() && m_clipboardFile != newest) {
        // With an error code remove does not throw, so a file that is gone or still in use does
        // not make the copy fail.
        std::error_code error;
        fs::remove(m_clipboardFile, error);
    }
    m_clipboardFile = newest;
}

// Fetches the path under the private format, checks it, then merges that song file into the
// current one. Nothing happens during playback. Clipboard failures are only logged, while a
// refused path or an unreadable file also shows a message.
void CZTBaseWnd::PasteFromClipboard(MidiFilterKind filterKind, int loaderValue, int position, bool loaderFlag) {
    if (IsPlaying()) return;
    owl::TWaitCursor wait;
    std::string text;
    {
        // The clipboard stays open only while the path is copied out, so other programs can use it
        // during the slower load. The text must be copied because the block belongs to the
        // clipboard and may go once it is closed.
        OpenClipboardScope clipboard(this);
        if (!clipboard.IsOpen()) {
            BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztwclipboard.cpp") << " could not open clipboard";
            return;
        }
        HANDLE block = GetClipboardData(m_context->GetClipboardFormat());
        if (!block) {
            BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztwclipboard.cpp") << " could not get data from clipboard";
            return;
        }
        const auto* bytes = static_cast<const char*>(GlobalLock(block));
        if (!bytes) {
            BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztwclipboard.cpp")
                                     << " could not allocate memory to copy from clipboard";
            return;
        }
        const std::size_t size = GlobalSize(block);
        // The length is limited to the size of the block, so a block without a terminating zero is
        // not read past its end.
        text.assign(bytes, strnlen(bytes, size));
        GlobalUnlock(block);
    }
    const fs::path path(text);
    // CheckClipboardSongPath answers with the reason for refusal, and an empty answer lets the
    // path through. The check runs before the loader opens the file.
    if (const std::string problem = zt::CheckClipboardSongPath(path); !problem.empty()) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztwclipboard.cpp") << " refused clipboard song " << text << ": "
                                 << problem;
        ShowPasteError(this, problem);
        return;
    }
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    const bool loaded = zt::MergeClipboardSong(*m_context, path, filterKind, loaderValue, position, loaderFlag);
    if (!loaded) ShowPasteError(this, "The song file on the clipboard could not be read.");
}

// Cut and Clear both end here, and it does nothing during playback or without a song. The
// operation is started before the marks and the deletion.
void CZTBaseWnd::ClearSelection() {
    if (IsPlaying()) return;
    const auto song = m_context->GetSong();
    if (!song) return;
    song->StartNewOperation("Clear");
    song->ClearSelectionMarks();
    song->MarkSelectedTracksAndStaves();
    zt::dlg::EditModeScope editMode(*m_context, 2);
    auto* selection = song->GetSelectList();
    // The count is taken before the deletion and must exceed the setting: with 100, a selection of
    // 100 objects is not bulk but 101 is.
    const bool bulk =
        selection->size() > zt::setting::Get(*m_context->GetConfig(), zt::setting::kPerformanceWaitToClearCount);
    bool& bulkClear = zt::BulkClearFlag();
    bulkClear = bulk;
    // The flag is shared beyond this method, so a local object resets it on every way out, an
    // exception included. It is destroyed at the end of the method, so the flag still holds during
    // the redraw requests below.
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clearFlag{bulkClear};
    {
        owl::TWaitCursor wait;
        DeleteSelectedObjects(*song, *selection);
    }
    // Only a bulk clear asks for the list's rebuild and a repaint of both windows here; a smaller
    // one ends without either.
    if (!bulk) return;
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    Invalidate(true);
    if (m_pageWindow) m_pageWindow->Invalidate(false);
}

// Draws the page into a metafile and puts it on the clipboard, which the caller must already have
// opened and emptied. The inner block ends the metafile target before ApplyMetaFileRecalc, which
// may draw to the window and needs the screen target.
void CZTBaseWnd::CopyPageAsMetaFile(const std::string& fileName) {
    if (!m_pageWindow) return;
    {
        OutputModeScope output(*m_context, zt::kMetafileTarget);
        const owl::TSize extents = PictureExtents(*m_context);
        owl::TMetaFileDC dc(fileName, extents);
        m_pageWindow->SetWorld(dc);
        m_pageWindow->DoPage(dc);
        if (auto* list = GetDisplayList()) list->DrawAll(dc);
        HMETAFILE metafile = CloseMetaFile(dc);
        // Until SetClipboardData succeeds the metafile belongs to this method, so each failure
        // deletes it here; the block is freed separately.
        const auto fail = [&](const char* text, const char* caption) {
            BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztwclipboard.cpp") << " " << text;
            ::MessageBox(this, text, caption, MB_OK);
            if (metafile) DeleteMetaFile(metafile);
        };
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
        if (!block) return fail("insufficient memory to write to clipboard", kProductName);
        auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
        if (!picture) {
            GlobalFree(block);
            return fail("could not lock memory to write to clipboard", kProductName);
        }
        // This mapping mode lets the receiving program stretch the picture. The extents then give
        // its suggested size and proportions in hundredths of a millimetre, so 21000 by 29700
        // means 210 by 297 mm.
        picture->mm = MM_ANISOTROPIC;
        picture->xExt = extents.cx;
        picture->yExt = extents.cy;
        picture->hMF = metafile;
        GlobalUnlock(block);
        // After success the system owns both the block and the metafile inside it, so neither may
        // be freed here.
        if (!SetClipboardData(CF_METAFILEPICT, block)) {
            GlobalFree(block);
            fail("Writing Meta File", "Error putting data in clipboard");
        }
    }
    ApplyMetaFileRecalc();
}

// The file name from the settings wins. Otherwise the picture goes beside the song, named after
// the document, or failing that into the music folder, and last into the current directory.
std::filesystem::path CZTBaseWnd::PictureFilePath() const {
    const std::string chosen = zt::setting::Get(*m_context->GetConfig(), zt::setting::kMetaFileFileName);
    // The old default named a file of another system's; it counts as no choice.
    if (!chosen.empty() && chosen != "c:\\zt.wmf") return chosen;
    const std::filesystem::path song = m_context->GetSongFilePath();
    std::filesystem::path folder = song.parent_path();
    // A song path that is a bare file name has an empty parent folder, so it is treated like a
    // song without a path.
    if (song.empty() || folder.empty()) {
        char music[MAX_PATH] = {};
        folder = SHGetFolderPathA(nullptr, CSIDL_MYMUSIC | CSIDL_FLAG_CREATE, nullptr, 0, music) == S_OK
                     ? std::filesystem::path(music)
                     : std::filesystem::current_path();
    }
    return folder / (SongDocumentName() + ".svg");
}

void CZTBaseWnd::CmWriteMetaFile() {
    if (!m_pageWindow) return;
    owl::TWaitCursor wait;
    auto config = m_context->GetConfig();
    if (zt::setting::Get(*config, zt::setting::kMetaFileWriteToFile)) {
        const std::string name = PictureFilePath().string();
        OutputModeScope output(*m_context, zt::kMetafileTarget);
        owl::TMetaFileDC dc(name, PictureExtents(*m_context));
        m_pageWindow->SetWorld(dc);
        m_pageWindow->DoPage(dc);
        if (auto* list = GetDisplayList()) list->DrawAll(dc);
        // A null handle is taken as a failed write and reported with the file's name. Otherwise
        // only the handle is released; the written file stays.
        if (HMETAFILE metafile = CloseMetaFile(dc)) {
            DeleteMetaFile(metafile);
        } else {
            BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztwclipboard.cpp") << " could not write " << name;
            ::MessageBox(this, "The picture could not be written to \"" + name + "\".", "Writing Meta File",
                         MB_OK | MB_ICONERROR);
        }
    } else if (OpenClipboard(m_pageWindow) == FALSE) {
        ::MessageBox(this, "Writing Meta File", "Error opening clipboard", MB_OK);
    } else {
        EmptyClipboard();
        CopyPageAsMetaFile("");
        // The clipboard is opened and closed by hand here, not through OpenClipboardScope, because
        // this command reports a failure to close and the scope's destructor ignores it.
        if (CloseClipboard() == FALSE)
            ::MessageBox(this, "Writing Meta File To Clipboard", "Error closing clipboard", MB_OK);
    }
    // The screen target must be back before ApplyMetaFileRecalc, which may draw the page straight
    // into its window.
    m_context->SetDrawTarget(zt::kScreenTarget);
    ApplyMetaFileRecalc();
}

void CZTBaseWnd::ApplyMetaFileRecalc() {
    const int bits = zt::setting::Get(*m_context->GetConfig(), zt::setting::kMetaFileRecalcPage);
    if ((bits & kRecalcDrawNow) != 0 && m_pageWindow) {
        // This draws into the window at once without waiting for a paint message. It runs before
        // the list is marked for rebuilding below, so it uses the list as it stands.
        owl::TClientDC dc(*m_pageWindow);
        m_pageWindow->SetWorld(dc);
        m_pageWindow->DoPage(dc);
        if (auto* list = GetDisplayList()) list->DrawAll(dc);
    }
    if ((bits & kRecalcRebuild) != 0)
        if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    if ((bits & kRecalcInvalidate) != 0 && m_pageWindow) m_pageWindow->Invalidate(false);
}
