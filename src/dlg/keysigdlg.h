#pragma once
// The Edit Key Signature dialog: the key by name, the stave and the play start offset, and
// the launcher that applies them to a key signature.

#include <memory>

#include "core/resourceids.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/transfer.h"

class KeySig;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct KeySigArgs {
    owl::TComboBoxData keys;    // the 15 key names, C major first
    owl::TComboBoxData staves;  // the song's staves by name
    int playStartOffset = 0;
};

class KeySigDlg : public owl::TTransferDialog<KeySigArgs> {
public:
    static constexpr int kResourceId = ids::kKeySigDialog;
    static constexpr int kKeyId = ids::kKeySigKey;
    static constexpr int kStaveId = ids::kKeySigStave;
    static constexpr int kPlayStartOffsetId = ids::kKeySigPlayStartOffset;

    KeySigDlg(owl::TWindow* parent, KeySigArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, KeySigArgs& args) override;
};

// Runs the dialog on the key signature; on OK, in the operation "Edit Key Signature", sets
// the play start offset, the key (keeping the mode) and the stave, and has the page rebuilt.
// False, changing nothing, on Cancel or while the song plays.
bool EditKeySig(IContext& context, const std::shared_ptr<KeySig>& keySig);

}  // namespace zt::dlg
