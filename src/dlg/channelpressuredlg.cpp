/*
 * Edits the event through the shared data byte launcher, whose single edit here shows the first
 * byte.
 */
#include "dlg/channelpressuredlg.h"

#include "notes/channelpressure.h"

namespace zt::dlg {

bool EditChannelPressure(IContext& context, const std::shared_ptr<ChannelPressure>& event) {
    return EditDataBytes<ChannelPressureDlg>(context, event, "Edit Channel Pressure");
}

}  // namespace zt::dlg
