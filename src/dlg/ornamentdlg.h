#pragma once
// The ornament dialog, captioned "Edit Ornament", "Edit Rest" or "Edit Symbol" by its
// launcher: the object's stave, track and horizontal offset.

#include <memory>
#include <string>

#include "core/resourceids.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

class Ornament;
class Symbol;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct OrnamentArgs {
    owl::TComboBoxData staves;
    owl::TComboBoxData tracks;
    double xOffset = 0.0;  // in the user's units
    std::string units;
};

class OrnamentDlg : public owl::TTransferDialog<OrnamentArgs> {
public:
    static constexpr int kResourceId = ids::kOrnamentDialog;
    static constexpr int kStaveId = ids::kOrnamentStave;
    static constexpr int kTrackId = ids::kOrnamentTrack;
    static constexpr int kXOffsetId = ids::kOrnamentXOffset;
    static constexpr int kUnitsId = ids::kOrnamentUnits;

    OrnamentDlg(owl::TWindow* parent, OrnamentArgs& args, std::string caption)
        : TTransferDialog(parent, kResourceId, args), m_caption(std::move(caption)) {}

    void SetupWindow() override;
    // An X offset outside -100 to 100 keeps the dialog open.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, OrnamentArgs& args) override;

private:
    std::string m_caption;
    owl::TEdit m_xOffset{this, kXOffsetId};
};

// Runs the dialog on the ornament ("Edit Rest" for the rest glyphs 112 to 126); on OK, in the
// operation "Edit Ornament", sets its stave, track and offset. False, changing nothing, on
// Cancel or while the song plays.
bool EditOrnament(IContext& context, const std::shared_ptr<Ornament>& ornament);
// The same for a symbol, captioned and named "Edit Symbol".
bool EditSymbol(IContext& context, const std::shared_ptr<Symbol>& symbol);

}  // namespace zt::dlg
