#pragma once
// The End of Song Marker dialog: what an end mark does (ignored, ends a part, ends the song,
// or none of these) and whether its system is justified.

#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct EndOfSongArgs {
    // 0 ignore, 1 end of part, 2 end of song, -1 none.
    int choice = -1;
    bool justifySystem = false;
};

class EndOfSongDlg : public owl::TTransferDialog<EndOfSongArgs> {
public:
    static constexpr int kResourceId = zt::ids::kEndOfSongDialog;
    static constexpr int kIgnoreId = zt::ids::kEndOfSongIgnore;
    static constexpr int kEndOfPartId = zt::ids::kEndOfSongEndOfPart;
    static constexpr int kEndOfSongId = zt::ids::kEndOfSongEndOfSong;
    static constexpr int kJustifyId = zt::ids::kEndOfSongJustify;

    EndOfSongDlg(owl::TWindow* parent, EndOfSongArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, EndOfSongArgs& args) override;
};

}  // namespace zt::dlg
