#pragma once
// The Edit Stave dialog: a stave's title, clef, flags, brace, selection and spacing, with the
// count of its notes. It edits only its record; the Edit Stave command applies it after OK.

#include <functional>
#include <memory>
#include <string>

#include "core/addstaveargs.h"
#include "core/resourceids.h"
#include "dlg/formatwithname.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

class Stave;

namespace zt {
class IContext;
}

namespace zt::dlg {

// The song's stave of that title (letter case ignored), or empty.
using StaveNameLookup = std::function<std::shared_ptr<Stave>(const std::string&)>;

// The largest buffer space above or below a stave, in stave spacings; more would push the
// stave off any page.
inline constexpr int kMaxStaveSpace = 50;

class AddStaveDlg : public owl::TTransferDialog<data::AddStaveArgs> {
public:
    static constexpr int kResourceId = ids::kEditStaveDialog;
    static constexpr int kTitleId = ids::kEditStaveTitle;
    static constexpr int kClefId = ids::kEditStaveTreble;
    static constexpr int kVisibleId = ids::kEditStaveVisible;
    static constexpr int kPrintableId = ids::kEditStavePrintable;
    static constexpr int kHideClefId = ids::kEditStaveHideClef;
    static constexpr int kHideBarLinesId = ids::kEditStaveHideBarLines;
    static constexpr int kJoinId = ids::kEditStaveJoin;
    static constexpr int kBraceId = ids::kEditStaveBrace;
    static constexpr int kBraceStyleId = ids::kEditStaveBraceStyle;
    static constexpr int kSelectedId = ids::kEditStaveSelected;
    static constexpr int kSelectNotesId = ids::kEditStaveSelectNotes;
    static constexpr int kSpaceAboveId = ids::kEditStaveSpaceAbove;
    static constexpr int kSpaceBelowId = ids::kEditStaveSpaceBelow;
    static constexpr int kNotesId = ids::kEditStaveNotes;
    static constexpr int kTitlesId = ids::kEditStaveTitles;

    AddStaveDlg(owl::TWindow* parent, data::AddStaveArgs& args, IContext& context, std::shared_ptr<Stave> stave,
                StaveNameLookup lookup);

    void SetupWindow() override;
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, data::AddStaveArgs& args) override;
    // Runs the Stave Titles command for the stave over this dialog.
    void CmTitles();

private:
    void RefuseTitle(const std::string& text);

    IContext& m_context;
    std::shared_ptr<Stave> m_stave;
    StaveNameLookup m_lookup;
    owl::TEdit m_title{this, kTitleId};
    owl::TEdit m_spaceAbove{this, kSpaceAboveId};
    owl::TEdit m_spaceBelow{this, kSpaceBelowId};
};

// Whether the lookup finds a stave of that title other than the edited one.
[[nodiscard]] bool IsOtherStaveTitle(const StaveNameLookup& lookup, const std::shared_ptr<Stave>& stave,
                                     const std::string& title);

}  // namespace zt::dlg
