/*
 * Runs the two stave dialogs by the same steps: values of the stave and the context are copied
 * into a local record, the dialog edits that record, and it is written back only when Execute
 * returns IDOK. The write-back starts a new undo operation before it touches the stave and fires
 * StaveListChanged last, so listeners see the finished state. Both dialogs get the same kind of
 * title lookup, which asks the context for the song afresh.
 */
#include "dlg/staveeditor.h"

#include "core/addstaveargs.h"
#include "core/cleftype.h"
#include "core/font.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/objecttypes.h"
#include "core/resourcestrings.h"
#include "dlg/addstavedlg.h"
#include "dlg/editmodescope.h"
#include "dlg/notationeditor.h"
#include "dlg/stavetitledlg.h"
#include "song/stave.h"
#include "song/stavelist.h"

namespace zt::dlg {

namespace {

// Brace types 0 and 1 are taken over, both when the record is filled and when it is applied; other
// values are passed over.
constexpr int kLastBraceType = 1;

// Looks the current song up at every call, so that the dialog never holds a song.
StaveNameLookup LookupIn(IContext& context) {
    // The context is captured by reference and must outlive the lookup. Without a song or a stave
    // list the answer is null.
    return [&context](const std::string& title) -> std::shared_ptr<Stave> {
        const auto song = context.GetSong();
        const auto* staves = song ? song->GetStaveList() : nullptr;
        return staves ? staves->FindStaveByName(title) : nullptr;
    };
}

owl::TWindow* ParentOr(IContext& context, owl::TWindow* parent) {
    return parent ? parent : context.GetMainWindowHandle();
}

data::AddStaveArgs StaveArgsOf(IContext& context, ISong& song, const std::shared_ptr<Stave>& stave) {
    data::AddStaveArgs args;
    // The last used arguments come first as defaults. A stave whose clef is no clef code, or whose
    // brace type is, say, 2, therefore shows the last used choice instead of its own value.
    if (const auto* last = context.GetAddStaveArgs()) args = *last;
    if (IsClefCode(stave->GetStaveType())) args.clefType = stave->GetStaveType();
    if (stave->GetBraceType() >= 0 && stave->GetBraceType() <= kLastBraceType) args.braceStyle = stave->GetBraceType();
    args.selected = stave->IsSelected();
    args.visible = stave->IsVisible();
    args.printable = stave->IsPrintable();
    args.hideClef = stave->GetHideClef();
    args.hideBarLines = stave->GetHideBarLines();
    // Starts at "leave the notes alone": ApplyStaveArgs acts on 1 and 0 only.
    args.selectNotes = 2;
    args.spaceAbove = stave->GetSpaceAbove();
    args.spaceBelow = stave->GetSpaceBelow();
    args.title = stave->GetName();
    args.join = stave->GetJoinToLast();
    args.brace = stave->GetBraceToLast();
    args.notesCount = song.CountObjectsOnStave(NoteObjectType, stave);
    return args;
}

void ApplySelection(ISong& song, const std::shared_ptr<Stave>& stave, bool selected) {
    auto* selection = song.GetSelectList();
    if (!selection) return;
    if (selected) {
        selection->Add(std::static_pointer_cast<ISelectable>(stave), true);
    } else {
        selection->Remove(*stave);
    }
}

// A hidden stave cannot stay the current one: the first stave of its line takes over.
void Hide(ISong& song, const std::shared_ptr<Stave>& stave) {
    stave->SetHidden(true);
    auto* staves = song.GetStaveList();
    const auto current = staves ? staves->GetCurrentStave() : nullptr;
    // Staves are compared by number, not by pointer. Hiding a stave that is not the current one
    // leaves the current one as it is.
    if (!current || current->GetNumber() != stave->GetNumber()) return;
    if (auto next = staves->GetNextStaveOnLine(nullptr)) staves->SetCurrentStave(next);
}

void ApplyStaveArgs(IContext& context, ISong& song, const std::shared_ptr<Stave>& stave,
                    const data::AddStaveArgs& args) {
    // Kept for the next run, where StaveArgsOf starts from it.
    context.SetAddStaveArgs(args);
    song.StartNewOperation(LoadResString(ids::kEditStaveString));
    {
        // The inner block ends this scope before the event below is fired, so listeners run after
        // the edit mode has been left.
        EditModeScope editing(context, 1);
        if (IsClefCode(args.clefType)) stave->SetStaveType(args.clefType);
        if (args.braceStyle >= 0 && args.braceStyle <= kLastBraceType) stave->SetBraceType(args.braceStyle);
        ApplySelection(song, stave, args.selected);
        if (args.visible) {
            stave->SetHidden(false);
        } else {
            Hide(song, stave);
        }
        stave->SetPrintable(args.printable);
        stave->SetHideClef(args.hideClef);
        stave->SetHideBarLines(args.hideBarLines);
        // 1 selects the stave's objects, 0 deselects them, and the 2 from StaveArgsOf changes
        // nothing.
        if (args.selectNotes == 1) song.SelectObjectsOnStave(stave);
        if (args.selectNotes == 0) song.DeselectObjectsOnStave(stave);
        stave->SetSpaceAbove(args.spaceAbove);
        stave->SetSpaceBelow(args.spaceBelow);
        stave->SetTitle(args.title);
        stave->SetJoinToLast(args.join);
        stave->SetBraceToLast(args.brace);
    }
    if (auto* notifier = context.GetNotifier()) notifier->FireEvent(StaveListChanged);
}

}  // namespace

bool EditStave(IContext& context, const std::shared_ptr<Stave>& stave, owl::TWindow* parent) {
    const auto song = context.GetSong();
    if (!stave || !song || IsSongPlaying(context)) return false;
    data::AddStaveArgs args = StaveArgsOf(context, *song, stave);
    AddStaveDlg dialog(ParentOr(context, parent), args, context, stave, LookupIn(context));
    if (dialog.Execute() != IDOK) return false;
    ApplyStaveArgs(context, *song, stave, args);
    return true;
}

bool EditStaveTitles(IContext& context, const std::shared_ptr<Stave>& stave, owl::TWindow* parent) {
    if (!stave || IsSongPlaying(context)) return false;
    StaveTitleArgs args;
    args.title = stave->GetName();
    const int position = context.GetStaveTitlePosition();
    // Positions 0 to 2 are taken as they are; any other value, such as -1 or 7, becomes 3,
    // Disable, and is stored as 3 on OK.
    args.titlePosition = position >= 0 && position <= 2 ? position : 3;
    // With no font in the context, or one that is not a Font, the cast gives null and the record
    // keeps its zeroed LOGFONTA.
    if (const auto* font = dynamic_cast<const Font*>(context.GetStaveTitleFont())) args.font = font->GetLogFont();
    StaveTitleDlg dialog(ParentOr(context, parent), args, context, stave, LookupIn(context));
    if (dialog.Execute() != IDOK) return false;
    // Its own operation: joined to the last one open, an undo of some earlier edit would take
    // the title back with it.
    if (const auto song = context.GetSong()) song->StartNewOperation("Stave Titles");
    stave->SetTitle(args.title);
    context.SetStaveTitlePosition(args.titlePosition);
    const Font font(args.font);
    context.SetStaveTitleFont(&font);
    if (auto* notifier = context.GetNotifier()) notifier->FireEvent(StaveListChanged);
    return true;
}

}  // namespace zt::dlg
