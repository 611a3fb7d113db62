#pragma once
// The Edit Lyric dialog: a lyric's text, stave, track, place on the stave, offset, font and
// alignment, which can be applied to the whole line of lyrics; and its launcher.

#include <memory>
#include <string>

#include "core/resourceids.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"
#include "platform/wintypes.h"

class Lyric;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct LyricArgs {
    owl::TComboBoxData staves;
    owl::TComboBoxData tracks;
    std::string text;
    int yPosition = 0;     // the display pitch less 35
    double xOffset = 0.0;  // in the user's units
    bool applyToEntireLine = false;
    int alignment = 0;  // 0 left, 1 centre, 2 right
};

class LyricDlg : public owl::TTransferDialog<LyricArgs> {
public:
    static constexpr int kResourceId = ids::kLyricDialog;
    static constexpr int kTextId = ids::kLyricText;
    static constexpr int kYPositionId = ids::kLyricYPosition;
    static constexpr int kXOffsetId = ids::kLyricXOffset;
    static constexpr int kFontId = ids::kLyricFont;
    static constexpr int kApplyToLineId = ids::kLyricApplyToLine;
    static constexpr int kUnitsId = ids::kLyricUnits;
    static constexpr int kTrackId = ids::kLyricTrack;
    static constexpr int kLeftId = ids::kLyricLeft;
    static constexpr int kCentreId = ids::kLyricCentre;
    static constexpr int kRightId = ids::kLyricRight;
    static constexpr int kStaveId = ids::kLyricStave;

    // The font description is edited in place, and only when the font dialog is confirmed.
    LyricDlg(owl::TWindow* parent, LyricArgs& args, IContext& context, LOGFONTA& font);

    // Shows the unit's name and puts the range checks on the two numbers.
    void SetupWindow() override;
    // The Y position is checked before the X offset; the first refusal keeps the dialog open.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, LyricArgs& args) override;

private:
    void CmFont();

    IContext& m_context;
    LOGFONTA& m_font;
    owl::TEdit m_yPosition{this, kYPositionId};
    owl::TEdit m_xOffset{this, kXOffsetId};
};

// Runs the dialog on the lyric; on OK, in the operation "Edit Lyric", applies its values to
// the lyric or, with "Apply to entire line", its placing, alignment and font to every lyric
// of the stave on the same step. False, changing nothing, on Cancel or while the song plays.
bool EditLyric(IContext& context, const std::shared_ptr<Lyric>& lyric);

}  // namespace zt::dlg
