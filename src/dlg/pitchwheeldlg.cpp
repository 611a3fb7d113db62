/*
 * Edits a pitch wheel change by running PitchWheelDlg through the shared EditDataBytes template.
 */
#include "dlg/pitchwheeldlg.h"

#include "notes/pitchwheel.h"

namespace zt::dlg {

bool EditPitchWheel(IContext& context, const std::shared_ptr<PitchWheel>& event) {
    return EditDataBytes<PitchWheelDlg>(context, event, "Edit Pitch Wheel");
}

}  // namespace zt::dlg
