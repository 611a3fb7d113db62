/*
 * Moves the song's information between its record and the dialog's edits, with one call per field
 * serving both directions, and limits the start page number once the window is set up.
 */
#include "dlg/informationdlg.h"

#include <cstdint>
#include <limits>
#include <memory>

#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"

namespace zt::dlg {

void InformationDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    // Accepts 0 to 32767, the largest signed 16-bit value, so a negative number or 32768 falls
    // outside.
    m_startPage.SetValidator(std::make_shared<RangeValidator>(0, std::numeric_limits<std::int16_t>::max()));
}

void InformationDlg::DoTransferData(const owl::TTransferInfo& info, InformationArgs& args) {
    owl::TransferEditData(info, kSongTitleId, args.songTitle);
    owl::TransferEditData(info, kComposerId, args.composer);
    owl::TransferEditData(info, kUserString1Id, args.userString1);
    owl::TransferEditData(info, kUserString2Id, args.userString2);
    owl::TransferEditData(info, kUserString3Id, args.userString3);
    owl::TransferEditData(info, kCopyrightId, args.copyright);
    TransferIntEdit(info, kStartPageId, args.startPageNumber);
}

}  // namespace zt::dlg
