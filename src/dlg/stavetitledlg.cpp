/*
 * Edits a stave's title, the title position and a font, moving them between record and dialog in
 * DoTransferData. CanClose refuses a title that the lookup finds on another stave.
 */
#include "dlg/stavetitledlg.h"

#include "dlg/objectcombos.h"
#include "dlg/stavepictures.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/resource.h"

namespace zt::dlg {

StaveTitleDlg::StaveTitleDlg(owl::TWindow* parent, StaveTitleArgs& args, IContext&, std::shared_ptr<Stave> stave,
                             StaveNameLookup lookup)
    : TTransferDialog(parent, kResourceId, args), m_stave(std::move(stave)), m_lookup(std::move(lookup)) {
    // The template names these bitmaps by id, so they must be registered before the window is
    // created.
    RegisterStavePictures();
    SetCommandHandler(kFontId, [this] { CmFont(); });
}

void StaveTitleDlg::DoTransferData(const owl::TTransferInfo& info, StaveTitleArgs& args) {
    owl::TransferEditData(info, m_title, args.title);
    // The buttons' order in the template, not on the screen, gives the index.
    owl::TransferRadioButtonData(info, kAboveId, args.titlePosition);
    // No control holds the font, so it is carried by hand. CmFont changes only the copy in m_font.
    if (info.Operation == owl::tdSetData) m_font = args.font;
    if (info.Operation == owl::tdGetData) args.font = m_font;
}

void StaveTitleDlg::CmFont() {
    ChooseTextFont(this, m_font);
}

bool StaveTitleDlg::CanClose() {
    if (!TTransferDialog::CanClose()) return false;
    const std::string title = m_title.GetText();
    if (IsOtherStaveTitle(m_lookup, m_stave, title)) {
        ::MessageBox(this, FormatWithName(owl::LoadString(ids::kStaveExistsString), title),
                     owl::LoadString(ids::kProductNameString), MB_OK);
        m_title.SetFocus();
        return false;
    }
    return true;
}

}  // namespace zt::dlg
