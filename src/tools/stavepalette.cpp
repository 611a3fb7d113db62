/*
 * Lists the song's staves by name and flags, and passes what the user does to the main window or
 * the stave list. Adding and closing are posted as commands to the frame, while Edit and Delete
 * call the stave frame directly. No stave is remembered between events: SelectedStave looks the
 * chosen name up in the current song each time.
 */
#include "tools/stavepalette.h"

#include "core/commandids.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/resourceids.h"
#include "platform/kit/windefs.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "tools/stavepalettepictures.h"
#include "tools/stavetrackframe.h"

namespace {

// The add buttons' pictures: the clefs of the five stave kinds.
constexpr std::uint16_t kKindBitmaps[] = {zt::ids::kTrebleClefBitmap, zt::ids::kBassClefBitmap,
                                          zt::ids::kAltoClefBitmap, zt::ids::kTenorClefBitmap,
                                          zt::ids::kFifthClefBitmap};
constexpr int kButtonRowY = 118;
constexpr int kPushRowY = 144;

}  // namespace

// Each add button's offset from kAddFirstId picks its picture, position and command. Id 2403 is
// kind 3: the tenor clef bitmap, x of 3 * kCellWidth, command kAddStaveOfKindFirst + 3. More ids
// need more entries in kKindBitmaps.
StavePalette::StavePalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : NameListPalette(parent, "Staves", context, notifier, kListId, false) {
    zt::pictures::AddStavePalettePictures();
    for (int kind = 0; kind <= kAddLastId - kAddFirstId; ++kind) {
        const int id = kAddFirstId + kind;
        m_addButtons.push_back(std::make_unique<zt::QRBBitButton>(this, id, kind * kCellWidth, kButtonRowY, kCellWidth,
                                                                  kCellHeight, kKindBitmaps[kind], 0));
        SetCommandHandler(id, [this, kind] { PostToFrame(zt::cmd::kAddStaveOfKindFirst + kind); });
    }
    AddPushButton(kEditId, 0, kPushRowY, "Edit");
    AddPushButton(kDeleteId, 90, kPushRowY, "Delete");
    m_entryButtons = {kEditId, kDeleteId};
    SetCommandHandler(kEditId, [this] { EditSelected(); });
    SetCommandHandler(kDeleteId, [this] { DeleteSelected(); });
    SetNotifyHandler(kListId, LBN_SELCHANGE, [this] { SelectionChanged(); });
    SetNotifyHandler(kListId, LBN_DBLCLK, [this] { DoubleClicked(); });
    if (m_notifier) m_refill = m_notifier->ConnectEvent(zt::StaveListChanged, [this] { FillList(); });
}

// The refill handler captures this, so it is cut before the palette's parts go.
StavePalette::~StavePalette() {
    m_refill.disconnect();
}

zt::QRBBitButton* StavePalette::GetAddButton(int id) const {
    for (const auto& button : m_addButtons)
        if (button->GetId() == id) return button.get();
    return nullptr;
}

std::string StavePalette::EntryOf(const Stave& stave) {
    return EntryText(stave.GetName(), {{'V', stave.IsVisible()}, {'P', stave.IsPrintable()}});
}

// Clearing comes before the song check, so without a song the list ends up empty.
void StavePalette::FillList() {
    owl::TListBox& list = GetList();
    list.ClearList();
    const auto song = m_context ? m_context->GetSong() : nullptr;
    if (!song) return;
    for (const auto& stave : *song->GetStaveList()) list.AddString(EntryOf(*stave));
    ShowWhetherChosen();
}

// A null result covers a missing context or song, so callers need to test only the stave.
std::shared_ptr<Stave> StavePalette::SelectedStave() const {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    return song ? song->GetStaveList()->FindStaveByName(SelectedName()) : nullptr;
}

void StavePalette::OnClose() {
    // Posted, so the remembered palette is current before the toggle hides this one.
    PostToFrame(zt::cmd::kStavePalette);
    Palette::OnClose();
}

void StavePalette::EditSelected() {
    const auto stave = SelectedStave();
    if (auto* frame = GetStaveTrackFrame(); frame && stave) frame->EditStave(stave);
}

void StavePalette::DeleteSelected() {
    const auto stave = SelectedStave();
    auto* frame = GetStaveTrackFrame();
    if (!frame || !stave) return;
    frame->DeleteStave(stave);
    // Refilled directly as well, which also serves a palette built without a notifier.
    FillList();
}

void StavePalette::SelectionChanged() {
    ShowWhetherChosen();
    const auto stave = SelectedStave();
    // A hidden stave cannot be the one the page works on.
    if (stave && stave->IsVisible()) {
        // A stave was found, so the context and its song are known to exist here.
        StaveList& staves = *m_context->GetSong()->GetStaveList();
        staves.SelectStaveByName(stave->GetName());
        staves.SetCurrentStave(stave);
    }
    // Focus returns to the page even when no visible stave was chosen.
    FocusPage();
}

void StavePalette::DoubleClicked() {
    EditSelected();
    FocusPage();
}
