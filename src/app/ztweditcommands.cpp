// The Edit menu's selection and undo commands, Page setup, the Settings menu's information
// commands (Composition Info, Show Directories, Show Statistics), and the single keys that
// act at the page's keyboard marker or choose the pointer tool.
#include <string>

#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/enumnames.h"
#include "core/flagscope.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/settingkeys.h"
#include "core/songlayoutsettings.h"
#include "display/displaylist.h"
#include "display/pagesize.h"
#include "display/pagewindow.h"
#include "dlg/configurationdlg.h"
#include "dlg/informationdlg.h"
#include "dlg/statisticsdlg.h"
#include "platform/kit/waitcursor.h"
#include "platform/kit/windefs.h"
#include "platform/print/printdialog.h"
#include "song/objectids.h"
#include "tools/workwindow.h"

namespace {

// The object types Show Statistics counts, in the order it lists them.
constexpr int kCountedTypes[] = {0,  13, 15, 1,  71, 2,  5,  50, 60, 7,  9,  8,  22, 74, 75, 6,
                                 19, 18, 21, 20, 11, 12, 17, 40, 41, 42, 43, 44, 45, 46, 47};
// The ornament palette's own command: its next ornament.
constexpr int kNextOrnamentCommand = 2317;
constexpr int kEscapeToolType = 1;

// A tab parts the name from the count, so "Selected" with 3 becomes "Selected", a tab, then "3".
std::string StatisticsLine(const std::string& name, int count) {
    return name + "\t" + std::to_string(count);
}

}  // namespace

// Handlers go through the passed callback instead of SetCommandHandler directly, because
// RegisterCommands also uses it to note each id as handled. A menu command set up without it would
// be greyed by the sweep over the menu that follows.
void CZTBaseWnd::RegisterEditCommands(const std::function<void(int, std::function<void()>)>& command) {
    using namespace zt::cmd;
    command(kSelectAll, [this] { CmSelectAll(); });
    command(kDeselectAll, [this] { CmDeselectAll(); });
    command(kEditUndo, [this] { CmEditUndo(); });
    command(kEditRedo, [this] { CmEditRedo(); });
    command(kPageSetup, [this] { CmPageSetup(); });
    command(kCompositionInfo, [this] { CmCompositionInfo(); });
    command(kShowDirectories, [this] { CmShowDirectories(); });
    command(kShowStatistics, [this] { CmShowStatistics(); });
    command(kNextOrnament, [this] { CmNextOrnament(); });
    command(kTabKey, [this] { CmTabKey(); });
    command(kShiftTabKey, [this] { CmShiftTabKey(); });
    command(kEnterKey, [this] { CmEnterKey(); });
    command(kEscapeKey, [this] { CmEscapeKey(); });
}

void CZTBaseWnd::CmSelectAll() {
    const auto song = m_context->GetSong();
    if (!song) return;
    owl::TWaitCursor wait;
    song->SelectAll();
    // A repaint is requested without marking the display list for a rebuild; false leaves the
    // background unerased.
    if (m_pageWindow) m_pageWindow->Invalidate(false);
}

void CZTBaseWnd::CmDeselectAll() {
    const auto song = m_context->GetSong();
    if (!song) return;
    owl::TWaitCursor wait;
    song->DeselectAll();
}

void CZTBaseWnd::CmEditUndo() {
    UndoOrRedo(true);
}

void CZTBaseWnd::CmEditRedo() {
    UndoOrRedo(false);
}

// The undone objects' change reports are not routed one by one: the page is rebuilt once.
void CZTBaseWnd::UndoOrRedo(bool undo) {
    const auto song = m_context->GetSong();
    if (!song) return;
    {
        // The inner block limits the suppression to the undo or redo itself, so the flag is back
        // to normal before the rebuild is requested and the caption updated.
        zt::FlagScope suppress(m_suppressDisplayUpdates);
        if (undo)
            song->Undo();
        else
            song->Redo();
    }
    // With the single change reports suppressed, nothing else here tells the list that its objects
    // are out of date, so a repaint alone could draw the state from before the undo.
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    if (m_pageWindow) m_pageWindow->Invalidate(false);
    UpdateCaption();
}

void CZTBaseWnd::CmPageSetup() {
    // The cast gives null both when there is no page size and when it is of another class; the
    // command then does nothing.
    auto* pageSize = dynamic_cast<zt::PageSize*>(m_context->GetPageSize());
    if (!pageSize) return;
    // The flags and the page setup switch must be in place before GetData hands the settings to
    // the dialog below.
    pageSize->SetFlags(owl::PD_PRINTSETUP);
    pageSize->SetPageSetupFlags(owl::PSD_MARGINS);
    pageSize->SetDoPageSetup(true);
    // Paper and margins are copied before the dialog runs, because it works on the page size's own
    // data and the old values could not be read afterwards.
    const owl::TSize paper = pageSize->GetPaperSize();
    const owl::TRect margins = pageSize->GetMargins();
    if (owl::TPrintDialog(this, pageSize->GetData()).Execute() != IDOK) return;
    // The paper and margins are kept in the song file: leaving the program must ask to save them.
    if (pageSize->GetPaperSize() != paper || pageSize->GetMargins() != margins) MarkSongChanged();
    // OK rebuilds the page even if paper and margins are unchanged; only the changed mark depends
    // on that comparison. Cancel has already returned.
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    if (m_pageWindow) m_pageWindow->Invalidate(true);
}

void CZTBaseWnd::CmCompositionInfo() {
    const auto song = m_context->GetSong();
    SongLayoutSettings* layout = song ? song->GetLayoutSettings() : nullptr;
    // The dialog edits this copy, so Cancel leaves the context and the song untouched. Without
    // layout settings the start page number shown is the fallback, and an edited number is dropped
    // below while the texts are still stored.
    zt::dlg::InformationArgs args{m_context->GetSongTitle(),
                                  m_context->GetComposer(),
                                  m_context->GetUserString1(),
                                  m_context->GetUserString2(),
                                  m_context->GetUserString3(),
                                  m_context->GetCopyright(),
                                  layout ? layout->startPageNumber : zt::setting::kDisplayStartPageNumber.fallback};
    // Kept for comparison: OK with nothing edited returns early, so the song is not marked as
    // changed for it.
    const zt::dlg::InformationArgs before = args;
    if (zt::dlg::InformationDlg(this, args).Execute() != IDOK || args == before) return;
    m_context->SetSongTitle(args.songTitle);
    m_context->SetComposer(args.composer);
    m_context->SetUserString1(args.userString1);
    m_context->SetUserString2(args.userString2);
    m_context->SetUserString3(args.userString3);
    m_context->SetCopyright(args.copyright);
    if (layout) layout->startPageNumber = args.startPageNumber;
    // The texts are kept in the song file, and text fields on the page show them.
    MarkSongChanged();
    RedrawPage();
}

// Display only: the dialog's result is ignored and nothing is copied back from the arguments.
// Without settings the data folder is shown as empty text.
void CZTBaseWnd::CmShowDirectories() {
    const AppSettings* settings = m_context->GetAppSettings();
    zt::dlg::ConfigurationArgs args{settings ? settings->loadDataFolder.string() : std::string(),
                                    m_context->GetFolders().configFile.string(), m_context->GetSongFilePath().string()};
    zt::dlg::ConfigurationDlg(this, args).Execute();
}

void CZTBaseWnd::CmShowStatistics() {
    const auto song = m_context->GetSong();
    if (!song) return;
    zt::dlg::StatisticsArgs lines;
    owl::TWaitCursor wait;
    // The song is asked once for each type, and a type with no objects still gets its line, so the
    // list keeps the same rows for every song.
    for (int type : kCountedTypes)
        lines.AddString(StatisticsLine(GetObjectTypeName(type), song->CountObjectsOfType(type)));
    const DisplayList* list = GetDisplayList();
    const IUndo& undo = m_context->GetUndoManager()->GetUndo();
    lines.AddString(StatisticsLine("Selected", song->GetSelectionCount()));
    // This is the size of the current display list, not of the song, and it is 0 when there is no
    // list.
    lines.AddString(StatisticsLine("Displayed", list ? static_cast<int>(list->GetObjects().size()) : 0));
    lines.AddString(StatisticsLine("Undo List", undo.GetUndoCount()));
    lines.AddString(StatisticsLine("Redo List", undo.GetRedoCount()));
    // Not a count, but the object id counter's present value, put through the same formatter.
    lines.AddString(StatisticsLine("Current Id", zt::CurrentObjectId()));
    zt::dlg::StatisticsDlg(this, lines).Execute();
}

// The command is posted, so this returns before the palette acts on it. Both parameters follow
// WM_COMMAND: the id fits the low word, leaving a notification code of 0, and the last 0 means no
// control sent it. Without a work window or that palette the key does nothing.
void CZTBaseWnd::CmNextOrnament() {
    if (!m_workWindow) return;
    if (auto* ornaments = m_workWindow->FindPalette("OrnamentPalette"))
        ornaments->PostMessage(WM_COMMAND, kNextOrnamentCommand, 0);
}

void CZTBaseWnd::CmTabKey() {
    if (m_pageWindow) m_pageWindow->StepMarkerForward();
}

void CZTBaseWnd::CmShiftTabKey() {
    if (m_pageWindow) m_pageWindow->StepMarkerBack();
}

void CZTBaseWnd::CmEnterKey() {}

// Unlike the Tab keys, this needs no page window: the tool is changed through the context.
void CZTBaseWnd::CmEscapeKey() {
    m_context->SetMusicTool(kEscapeToolType);
}
