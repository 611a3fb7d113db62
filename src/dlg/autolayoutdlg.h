#pragma once
// The Auto Layout options: which tidy-up steps run and how the quantising steps choose their
// grid, remembered under "Dialogs.AutoLayout."; and the dialog that asks for them.

#include <string>

#include "core/resourceids.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/transfer.h"

namespace zt {
class IConfig;
}

namespace zt::dlg {

struct AutoLayoutArgs {
    bool ConcatenateNotes = true;
    bool AudioQuantise = false;
    bool VisualQuantise = true;
    bool AutoResolution = true;
    std::string Resolution;   // a note-length name; empty: none chosen
    int DotsOrTiesIndex = 0;  // 0 prefer dotted notes, 1 prefer tied notes
    int StaccatoIndex = 0;    // 0 none, 1 mild, 2 heavy
    bool AutoSplit = true;
    bool AutoRest = true;
    bool AutoOrient = true;
    bool AutoFlip = true;
    bool AutoAccident = true;
    bool AutoBeam = true;
    // The note-length names offered for Resolution; not stored.
    owl::TComboBoxData resolutionList;

    // Every field from its key, missing keys giving the defaults above.
    void Load(IConfig& settings);
    void Save(IConfig& settings) const;
};

class AutoLayoutDlg : public owl::TTransferDialog<AutoLayoutArgs> {
public:
    static constexpr int kResourceId = ids::kAutoLayoutDialog;

    AutoLayoutDlg(owl::TWindow* parent, AutoLayoutArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, AutoLayoutArgs& args) override;
};

}  // namespace zt::dlg
