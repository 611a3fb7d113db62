/*
 * Edits a time signature's two numbers. EditTimeSig runs TimeSigDlg on a copy of them and, on OK,
 * writes them back from inside ChangeBarLinesFrom, starting at the signature's tick.
 */
#include "dlg/timesigdlg.h"

#include <algorithm>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/resourcestrings.h"
#include "dlg/editmodescope.h"
#include "dlg/notationeditor.h"
#include "dlg/transferhelpers.h"
#include "notation/timesig.h"

namespace zt::dlg {

namespace {

constexpr int kSmallest = 1;
constexpr int kLargest = 32;

}  // namespace

void TimeSigDlg::DoTransferData(const owl::TTransferInfo& info, TimeSigArgs& args) {
    TransferIntEdit(info, kNumeratorId, args.numerator);
    TransferIntEdit(info, kDenominatorId, args.denominator);
}

bool EditTimeSig(IContext& context, const std::shared_ptr<TimeSig>& timeSig) {
    const auto song = context.GetSong();
    if (!timeSig || !song || IsSongPlaying(context)) return false;
    TimeSigArgs args{timeSig->GetNumerator(), timeSig->GetDenominator()};
    if (TimeSigDlg(context.GetMainWindowHandle(), args).Execute() != IDOK) return false;
    // Held until the function returns, so the operation's start and the bar line change both run
    // within it.
    const EditModeScope applying(context, 1);
    song->StartNewOperation(LoadResString(ids::kEditTimeSigString));
    ChangeBarLinesFrom(*song, timeSig->GetTick(), [&] {
        // TimeSigDlg adds no range check of its own: 0 becomes 1 and 40 becomes 32 here.
        timeSig->SetNumerator(std::clamp(args.numerator, kSmallest, kLargest));
        timeSig->SetDenominator(std::clamp(args.denominator, kSmallest, kLargest));
    });
    return true;
}

}  // namespace zt::dlg
