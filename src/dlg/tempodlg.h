#pragma once
// The Edit Tempo dialog: the beat at which a tempo change stands and its value in
// crotchets per minute, and the launcher that applies them to a tempo mark.

#include <memory>
#include <string>

#include "core/resourceids.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

class Tempo;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct TempoArgs {
    std::string beat;  // "bar:beat:tick", bar and beat counted from 1
    int tempo = 0;
};

class TempoDlg : public owl::TTransferDialog<TempoArgs> {
public:
    static constexpr int kResourceId = ids::kEditTempoDialog;
    static constexpr int kBeatId = ids::kTempoBeat;
    static constexpr int kTempoId = ids::kTempoValue;

    TempoDlg(owl::TWindow* parent, TempoArgs& args) : TTransferDialog(parent, kResourceId, args) {}

    // A beat that is not whole numbers joined by ":" keeps the dialog open.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, TempoArgs& args) override;

private:
    owl::TEdit m_beat{this, kBeatId};
};

// Runs the dialog on the tempo mark; on OK, in the operation "Edit Tempo", moves the mark to
// the beat and sets the tempo. False, changing nothing, on Cancel or while the song plays.
bool EditTempo(IContext& context, const std::shared_ptr<Tempo>& tempo);

}  // namespace zt::dlg
