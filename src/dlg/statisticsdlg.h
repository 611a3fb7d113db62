#pragma once
// Song Statistics: how many objects of each kind the song holds, and a few counts of the
// program's own, one "name<tab>count" line each. It only shows them; OK closes it.

#include "core/resourceids.h"
#include "platform/kit/listboxdata.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

using StatisticsArgs = owl::TListBoxData;

class StatisticsDlg : public owl::TTransferDialog<StatisticsArgs> {
public:
    static constexpr int kResourceId = ids::kStatisticsDialog;
    static constexpr int kListId = ids::kStatisticsList;
    // Where the counts' column starts, in dialog units.
    static constexpr int kCountColumn = 72;

    StatisticsDlg(owl::TWindow* parent, StatisticsArgs& args) : TTransferDialog(parent, kResourceId, args) {}

    void SetupWindow() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, StatisticsArgs& args) override;
};

}  // namespace zt::dlg
