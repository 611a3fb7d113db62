#include "dlg/midifilepreferencesdlg.h"

namespace zt::dlg {

void MidiFilePreferencesDlg::DoTransferData(const owl::TTransferInfo& info, MidiFilePreferencesArgs& args) {
    owl::TransferCheckBoxData(info, kMultipleStavesId, args.createMultipleStaves);
    owl::TransferCheckBoxData(info, kPatchesFromTextId, args.patchesFromText);
    // The group runs by track name, by average pitch, leave alone, top to bottom.
    owl::TransferRadioButtonData(info, kByTrackNameId, args.staveSelection);
}

}  // namespace zt::dlg
