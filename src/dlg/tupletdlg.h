#pragma once
// The Tuplet dialog: how many notes sound in the time of how many written values; and its
// launcher.

#include <memory>
#include <string>

#include "core/resourceids.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

class Triplet;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct TupletArgs {
    std::string notes;
    std::string span;
};

class TupletDlg : public owl::TTransferDialog<TupletArgs> {
public:
    static constexpr int kResourceId = ids::kTupletDialog;
    static constexpr int kNotesId = ids::kTupletNotes;
    static constexpr int kSpanId = ids::kTupletSpan;

    // More notes than this in one tuplet is a slip of the keyboard.
    static constexpr int kMostNotes = 999;

    TupletDlg(owl::TWindow* parent, TupletArgs& args) : TTransferDialog(parent, kResourceId, args) {}

    // A count or span that is no number from 1 to kMostNotes keeps the dialog open with the
    // range's message: a count or span of 0 would silence the notes.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, TupletArgs& args) override;

private:
    owl::TEdit m_notes{this, kNotesId};
    owl::TEdit m_span{this, kSpanId};
};

// Runs the dialog on the count and the span (the explicit one, else the one the first note
// gives); on OK, in the operation "Tripletise Selected Notes", sets the count and makes the
// span explicit. False, changing nothing, on Cancel or a text that is not a number.
bool EditTuplet(IContext& context, const std::shared_ptr<Triplet>& tuplet);

}  // namespace zt::dlg
