#pragma once
// The Stave Titles dialog: a stave's title, and where every stave's title stands and in
// which font. It edits only its record; the Stave Titles command applies it after OK.

#include <cstdint>
#include <memory>
#include <string>

#include "core/resourceids.h"
#include "dlg/addstavedlg.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"
#include "platform/wintypes.h"

namespace zt::dlg {

struct StaveTitleArgs {
    std::string title;
    // 0 Above, 1 Below, 2 Left, 3 Disable.
    std::int32_t titlePosition = 0;
    LOGFONTA font{};
};

class StaveTitleDlg : public owl::TTransferDialog<StaveTitleArgs> {
public:
    static constexpr int kResourceId = ids::kStaveTitlesDialog;
    static constexpr int kTitleId = ids::kStaveTitlesTitle;
    static constexpr int kAboveId = ids::kStaveTitlesAbove;
    static constexpr int kBelowId = ids::kStaveTitlesBelow;
    static constexpr int kLeftId = ids::kStaveTitlesLeft;
    static constexpr int kDisableId = ids::kStaveTitlesDisable;
    static constexpr int kFontId = ids::kStaveTitlesFont;

    StaveTitleDlg(owl::TWindow* parent, StaveTitleArgs& args, IContext& context, std::shared_ptr<Stave> stave,
                  StaveNameLookup lookup);

    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, StaveTitleArgs& args) override;
    void CmFont();

private:
    std::shared_ptr<Stave> m_stave;
    StaveNameLookup m_lookup;
    // The font as chosen so far; the record gets it only when OK closes the dialog.
    LOGFONTA m_font{};
    owl::TEdit m_title{this, kTitleId};
};

}  // namespace zt::dlg
