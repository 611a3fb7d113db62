/*
 * Ties the preference fields to the dialog's controls. One list of transfers serves both
 * directions, with info deciding which way the values go, so a new preference needs one line
 * there. Setup adds what the transfer does not cover: the limit on recent files and the hidden
 * undo controls.
 */
#include "dlg/userprefsdlg.h"

#include <memory>

#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"
#include "platform/kit/control.h"
#include "platform/kit/dialog.h"
#include "platform/kit/edit.h"
#include "platform/kit/windefs.h"

namespace zt::dlg {

void PreferencesDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    // A control that is not found is passed over, here and in the loop below.
    if (auto* recent = GetControl<owl::TEdit>(kRecentFilesId))
        recent->SetValidator(std::make_shared<RangeValidator>(0, kMaxRecentFiles));
    // The undo list size is kept but not offered: the edit and its label stay hidden.
    for (int id : {kUndoSizeId, kUndoSizeLabelId})
        if (owl::TControl* control = GetControl(id)) control->Show(SW_HIDE);
}

void PreferencesDlg::DoTransferData(const owl::TTransferInfo& info, PreferencesArgs& args) {
    // Each radio group is named by its first button alone, and the field holds the index within
    // the group: units 2 is inches.
    owl::TransferRadioButtonData(info, kMillimetresId, args.units);
    owl::TransferRadioButtonData(info, kZeroBasedId, args.patches);
    owl::TransferRadioButtonData(info, kAmericanId, args.language);
    owl::TransferCheckBoxData(info, kAudibleDragId, args.audibleNoteDrag);
    owl::TransferCheckBoxData(info, kSnapId, args.snapToDivisions);
    owl::TransferCheckBoxData(info, kShowHandlesId, args.showObjectHandles);
    owl::TransferCheckBoxData(info, kShowWarningsId, args.showWarnings);
    owl::TransferCheckBoxData(info, kOpenAtLastLocationId, args.openAtLastLocation);
    owl::TransferCheckBoxData(info, kForceBlackId, args.forceBlackPrinting);
    owl::TransferCheckBoxData(info, kFollowPlaybackId, args.followPlayback);
    owl::TransferCheckBoxData(info, kDisplayWhileRecordingId, args.displayWhileRecording);
    TransferIntEdit(info, kRecentFilesId, args.recentFiles);
    TransferIntEdit(info, kUndoSizeId, args.undoListSize);
}

}  // namespace zt::dlg
