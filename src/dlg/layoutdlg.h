#pragma once
// The Layout dialog: the scales with which the page is laid out (the stave size, the width
// percent) and the grid on which notes are placed (the divisions, triplets, match note and the
// division factor). Each number has a scroll bar and an edit that follow each other; an edit
// brings its number into range when the user leaves it.

#include <string>

#include "core/resourceids.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/edit.h"
#include "platform/kit/scrollbar.h"
#include "platform/kit/transfer.h"

namespace zt {
class Context;
}

namespace zt::dlg {

struct LayoutArgs {
    int widthPercent = 100;  // 50..200
    bool triplets = false;
    bool matchNote = false;
    owl::TComboBoxData divisionFactors;
    int staveSizeIndex = 2;  // stave size = 50 + 25 x index, index 0..8
    int ticksPerDivision = 0;
    int crotchetDuration = 240;
    double unitsFactor = 1.0;  // logical units per user unit
    std::string unitName = "mm";
};

// The stave size (logical units) of an index and back; the index is not bounded above here.
[[nodiscard]] constexpr int LayoutStaveSizeOfIndex(int index) {
    return 50 + 25 * index;
}
[[nodiscard]] int LayoutIndexOfStaveSize(int staveSize);

// The record filled from the context, with the division factors 0.25 to 4 listed.
[[nodiscard]] LayoutArgs MakeLayoutArgs(const Context& context);
// Writes the record back to the context (nothing when its division factor does not read) and has the page laid out and
// drawn again at the new scales, with the music fonts and the tool's cursor made for the new stave size.
void ApplyLayoutArgs(Context& context, const LayoutArgs& args);

class LayoutDlg : public owl::TTransferDialog<LayoutArgs> {
public:
    static constexpr int kResourceId = ids::kLayoutDialog;
    static constexpr int kStaveSizeBarId = ids::kLayoutStaveSizeBar;
    static constexpr int kStaveSizeId = ids::kLayoutStaveSize;
    static constexpr int kStaveSizeTextId = ids::kLayoutStaveSizeText;
    static constexpr int kWidthBarId = ids::kLayoutWidthBar;
    static constexpr int kWidthId = ids::kLayoutWidth;
    static constexpr int kDivisionsBarId = ids::kLayoutDivisionsBar;
    static constexpr int kDivisionsTextId = ids::kLayoutDivisionsText;
    static constexpr int kTripletsId = ids::kLayoutTriplets;
    static constexpr int kMatchNoteId = ids::kLayoutMatchNote;
    static constexpr int kDivisionFactorId = ids::kLayoutDivisionFactor;
    static constexpr int kMaxStaveSizeIndex = 8;
    static constexpr int kMinWidthPercent = 50;
    static constexpr int kMaxWidthPercent = 200;
    static constexpr int kMaxDivisionsPosition = 4;

    LayoutDlg(owl::TWindow* parent, LayoutArgs& args);

    void SetupWindow() override;
    // Refuses OK, with a message, while a field does not read as a number or the division
    // factor lies outside the range the double and halve commands keep to.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, LayoutArgs& args) override;

private:
    // The edit left: its number brought into range and the scroll bar moved to it.
    void StaveSizeEditLeft();
    void WidthEditLeft();
    // Returns true when the scroll bar was moved.
    bool EditLeft(owl::TEdit& edit, owl::TScrollBar& bar, int low, int high);
    void StaveSizeBarMoved();
    void WidthBarMoved();
    void DivisionsChanged();
    void ShowStaveSize();

    owl::TScrollBar m_staveSizeBar{this, kStaveSizeBarId};
    owl::TEdit m_staveSize{this, kStaveSizeId};
    owl::TScrollBar m_widthBar{this, kWidthBarId};
    owl::TEdit m_width{this, kWidthId};
    owl::TScrollBar m_divisionsBar{this, kDivisionsBarId};
    // The dialog's own ticks per division, from the divisions bar; what OK hands back.
    int m_ticksPerDivision = 0;
};

}  // namespace zt::dlg
