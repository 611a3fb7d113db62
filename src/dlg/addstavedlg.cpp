/*
 * Edits a stave's record and guards its title. The constructor keeps the stave and the title
 * lookup, SetupWindow attaches the limits of the two spaces, and CanClose lets OK through only
 * with a title that no other stave has. The Titles button is the exception to editing the record
 * alone: it runs its own command on the stave, after which the title edit is refreshed from the
 * stave.
 */
#include "dlg/addstavedlg.h"

#include "dlg/rangevalidator.h"
#include "dlg/staveeditor.h"
#include "dlg/stavepictures.h"
#include "dlg/transferhelpers.h"
#include "dlg/transfertristatebutton.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/resource.h"
#include "song/stave.h"

namespace zt::dlg {

bool IsOtherStaveTitle(const StaveNameLookup& lookup, const std::shared_ptr<Stave>& stave, const std::string& title) {
    // An empty lookup finds nothing, so every title then counts as free.
    const std::shared_ptr<Stave> other = lookup ? lookup(title) : nullptr;
    // Finding the edited stave itself is no clash: a stave "Piano" may keep its title, but is
    // refused "Violin" if another stave has it.
    return other && other != stave;
}

AddStaveDlg::AddStaveDlg(owl::TWindow* parent, data::AddStaveArgs& args, IContext& context,
                         std::shared_ptr<Stave> stave, StaveNameLookup lookup)
    : TTransferDialog(parent, kResourceId, args),
      m_context(context),
      m_stave(std::move(stave)),
      m_lookup(std::move(lookup)) {
    RegisterStavePictures();
    SetCommandHandler(kTitlesId, [this] { CmTitles(); });
}

void AddStaveDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    m_spaceAbove.SetValidator(MakeNamedRangeValidator("Space above", 0, kMaxStaveSpace));
    m_spaceBelow.SetValidator(MakeNamedRangeValidator("Space below", 0, kMaxStaveSpace));
}

void AddStaveDlg::DoTransferData(const owl::TTransferInfo& info, data::AddStaveArgs& args) {
    owl::TransferEditData(info, m_title, args.title);
    owl::TransferRadioButtonData(info, kClefId, args.clefType);
    owl::TransferCheckBoxData(info, kVisibleId, args.visible);
    owl::TransferCheckBoxData(info, kPrintableId, args.printable);
    owl::TransferCheckBoxData(info, kHideClefId, args.hideClef);
    owl::TransferCheckBoxData(info, kHideBarLinesId, args.hideBarLines);
    owl::TransferCheckBoxData(info, kJoinId, args.join);
    owl::TransferCheckBoxData(info, kBraceId, args.brace);
    owl::TransferRadioButtonData(info, kBraceStyleId, args.braceStyle);
    owl::TransferCheckBoxData(info, kSelectedId, args.selected);
    TransferTriStateButton(info, kSelectNotesId, args.selectNotes, args.selectNotes);
    TransferIntEdit(info, m_spaceAbove, args.spaceAbove);
    TransferIntEdit(info, m_spaceBelow, args.spaceBelow);
    TransferIntEdit(info, kNotesId, args.notesCount);
}

void AddStaveDlg::CmTitles() {
    // Without a stave the command still runs, but there is no name to read back.
    if (!EditStaveTitles(m_context, m_stave, this) || !m_stave) return;
    // The title is the stave's own now; OK here must not put the old one back.
    m_title.SetText(m_stave->GetName());
}

void AddStaveDlg::RefuseTitle(const std::string& text) {
    ::MessageBox(this, text, owl::LoadString(ids::kProductNameString), MB_OK);
    // Set after the message box has closed, so that the user can correct the title at once.
    m_title.SetFocus();
}

bool AddStaveDlg::CanClose() {
    // The base class's checks come first; the title is examined only once they pass.
    if (!TTransferDialog::CanClose()) return false;
    const std::string title = m_title.GetText();
    if (title.empty()) {
        RefuseTitle("You must enter a title for this stave. Staves cannot be unnamed.");
        return false;
    }
    if (IsOtherStaveTitle(m_lookup, m_stave, title)) {
        RefuseTitle(FormatWithName(owl::LoadString(ids::kStaveExistsString), title));
        return false;
    }
    return true;
}

}  // namespace zt::dlg
