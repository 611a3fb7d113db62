#pragma once
// The Edit Text dialog: a free text's words, page position, font, track, the pages it shows
// on and its alignment; and its launcher.

#include <memory>
#include <string>

#include "core/resourceids.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"
#include "platform/wintypes.h"

class Text;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct TextArgs {
    owl::TComboBoxData tracks;
    std::string text;
    double horizontal = 0.0;  // in the user's units
    double vertical = 0.0;
    // 0 the page below, 1 all pages, 2 odd pages, 3 even pages, 4 all pages except the first.
    int placement = 0;
    int page = 1;
    int alignment = 0;  // 0 left, 1 centre, 2 right
};

class TextDlg : public owl::TTransferDialog<TextArgs> {
public:
    static constexpr int kResourceId = ids::kTextDialog;
    static constexpr int kTextId = ids::kTextText;
    static constexpr int kHorizontalId = ids::kTextHorizontal;
    static constexpr int kVerticalId = ids::kTextVertical;
    static constexpr int kFontId = ids::kTextFont;
    static constexpr int kPageId = ids::kTextPage;
    static constexpr int kAllPagesId = ids::kTextAllPages;
    static constexpr int kOddPagesId = ids::kTextOddPages;
    static constexpr int kEvenPagesId = ids::kTextEvenPages;
    static constexpr int kAllButFirstId = ids::kTextAllButFirst;
    static constexpr int kPageNumberId = ids::kTextPageNumber;
    static constexpr int kHorizontalUnitsId = ids::kTextHorizontalUnits;
    static constexpr int kVerticalUnitsId = ids::kTextVerticalUnits;
    static constexpr int kTrackId = ids::kTextTrack;
    static constexpr int kLeftId = ids::kTextLeft;

    // The font description is edited in place, and only when the font dialog is confirmed.
    TextDlg(owl::TWindow* parent, TextArgs& args, IContext& context, LOGFONTA& font);

    // Shows the unit's name; the page number is open only for "Page".
    void SetupWindow() override;
    // The horizontal position is checked before the vertical one, then the page number when
    // "Page" is chosen.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, TextArgs& args) override;

private:
    void EnablePageNumber(bool enable);
    bool IsPageChosen() const;

    IContext& m_context;
    LOGFONTA& m_font;
    owl::TEdit m_horizontal{this, kHorizontalId};
    owl::TEdit m_vertical{this, kVerticalId};
    owl::TEdit m_pageNumber{this, kPageNumberId};
};

// Runs the dialog on the text; on OK, in the operation "Edit Text", sets track, text,
// position, placement, alignment and font. False, changing nothing, on Cancel or while the
// song plays.
bool EditText(IContext& context, const std::shared_ptr<Text>& text);

}  // namespace zt::dlg
