#pragma once
// The Go To dialog: a page number ("p12") or a bar number ("b34") to jump to. The letter in the
// edit and the Page and Bar buttons are kept in step with each other.

#include <memory>
#include <string>

#include "core/resourceids.h"
#include "platform/kit/edit.h"
#include "platform/kit/radiobutton.h"
#include "platform/kit/transfer.h"

namespace owl {
class TTooltip;
}

namespace zt::dlg {

struct GotoArgs {
    std::string target;  // the number as text, without its letter
    bool page = true;    // false: a bar number
};

// Reads an edit text: "b" or "B" first gives a bar and the rest, another non-digit first a
// page and the rest, a digit first (or nothing) a page and the whole text.
[[nodiscard]] GotoArgs ParseGotoTarget(const std::string& text);
// The edit text of a number: "p" or "b" in front of a number, in place of another leading
// non-digit, or alone for an empty number; a number already led by the letter stays.
[[nodiscard]] std::string FormatGotoTarget(const std::string& number, bool page);

class GotoDlg : public owl::TTransferDialog<GotoArgs> {
public:
    static constexpr int kResourceId = ids::kGotoDialog;
    static constexpr int kTargetId = ids::kGotoTarget;
    static constexpr int kPageId = ids::kGotoPage;
    static constexpr int kBarId = ids::kGotoBar;
    static constexpr const char* kErrorText = "Invalid goto value";

    GotoDlg(owl::TWindow* parent, GotoArgs& args);
    ~GotoDlg() override;

    void SetupWindow() override;
    bool CanClose() override;
    // The help text the tooltip shows over the control, empty for none.
    [[nodiscard]] std::string TooltipText(int id) const;

protected:
    void DoTransferData(const owl::TTransferInfo& info, GotoArgs& args) override;

private:
    // Checks the button that the edit's letter names, changing only a wrong one.
    void MatchButtonsToText();
    // Puts the letter of the checked button in front of the edit's number.
    void MatchTextToButtons();

    owl::TEdit m_target{this, kTargetId};
    owl::TRadioButton m_page{this, kPageId};
    owl::TRadioButton m_bar{this, kBarId};
    std::unique_ptr<owl::TTooltip> m_tooltip;
};

}  // namespace zt::dlg
