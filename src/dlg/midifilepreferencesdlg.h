#pragma once
// The MIDI File Preferences dialog: how an imported Standard MIDI File is turned into staves.

#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct MidiFilePreferencesArgs {
    bool createMultipleStaves = false;
    bool patchesFromText = false;
    // 0 select by track name, 1 by average note pitch, 2 leave alone.
    int staveSelection = 2;
};

class MidiFilePreferencesDlg : public owl::TTransferDialog<MidiFilePreferencesArgs> {
public:
    static constexpr int kResourceId = ids::kMidiFilePreferencesDialog;
    static constexpr int kMultipleStavesId = ids::kMidiFileMultipleStaves;
    static constexpr int kPatchesFromTextId = ids::kMidiFilePatchesFromText;
    static constexpr int kByTrackNameId = ids::kMidiFileByTrackName;

    MidiFilePreferencesDlg(owl::TWindow* parent, MidiFilePreferencesArgs& args)
        : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, MidiFilePreferencesArgs& args) override;
};

}  // namespace zt::dlg
