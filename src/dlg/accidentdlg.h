#pragma once
// The Edit Accidental dialog: how far a note's accidental sign is moved sideways, in the
// user's unit, and whether it is drawn.

#include <memory>
#include <string>

#include "core/resourceids.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

class Note;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct AccidentArgs {
    double offset = 0.0;  // in the user's unit
    bool showAccidental = true;
    std::string units;
};

class AccidentDlg : public owl::TTransferDialog<AccidentArgs> {
public:
    static constexpr int kResourceId = ids::kEditAccidentalDialog;
    static constexpr int kOffsetId = ids::kAccidentalOffset;
    static constexpr int kUnitsId = ids::kAccidentalUnits;
    static constexpr int kShowId = ids::kAccidentalShow;
    static constexpr double kLimit = 100.0;

    // The offset is accepted within -limit..limit.
    AccidentDlg(owl::TWindow* parent, AccidentArgs& args, double limit = kLimit)
        : TTransferDialog(parent, kResourceId, args), m_limit(limit) {}

    // An offset outside -limit..limit (or no number) keeps the dialog open with the
    // validator's message.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, AccidentArgs& args) override;

private:
    owl::TEdit m_offset{this, kOffsetId};
    double m_limit;
};

// Runs the dialog on the note's accidental; on OK, in the operation "Edit Accidental", sets
// the offset (in page units, cut toward zero) and the flag and announces the note. False,
// changing nothing, on Cancel or while the song plays.
bool EditAccidental(IContext& context, const std::shared_ptr<Note>& note);

}  // namespace zt::dlg
