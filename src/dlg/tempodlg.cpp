/*
 * Moves a tempo mark and changes its value through a small dialog. EditTempo turns the mark's tick
 * into bar:beat:tick text, hands the record to TempoDlg and, on OK, turns the text back into a
 * tick with the same global list and crotchet duration. The mark is written only after the
 * operation has been opened.
 */
#include "dlg/tempodlg.h"

#include <cstdint>
#include <stdexcept>

#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/isong.h"
#include "core/positiontext.h"
#include "core/resourcestrings.h"
#include "dlg/notationeditcommands.h"
#include "dlg/notationeditor.h"
#include "dlg/transferhelpers.h"
#include "notation/tempo.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/resource.h"
#include "song/globallist.h"

namespace zt::dlg {

void TempoDlg::DoTransferData(const owl::TTransferInfo& info, TempoArgs& args) {
    owl::TransferEditData(info, m_beat, args.beat);
    TransferIntEdit(info, kTempoId, args.tempo);
}

bool TempoDlg::CanClose() {
    // A refusal by the base class ends the check there, so the beat is looked at second.
    return TTransferDialog::CanClose() && CheckBeatEdit(this, m_beat);
}

bool EditTempo(IContext& context, const std::shared_ptr<Tempo>& tempo) {
    const auto song = context.GetSong();
    if (!tempo || !song || !song->GetGlobalList() || IsSongPlaying(context)) return false;
    const int crotchet = song->GetCrotchetDuration();
    TempoArgs args{FormatBarBeatTick(song->GetGlobalList()->TimeToPosition(tempo->GetTick(), crotchet)),
                   tempo->GetTempo()};
    if (TempoDlg(context.GetMainWindowHandle(), args).Execute() != IDOK) return false;
    song->StartNewOperation(LoadResString(ids::kEditTempoString));
    const auto position = ParseBarBeatTick(args.beat, kBarBeatTickPosition);
    tempo->SetTick(song->GetGlobalList()->PositionToTime(position, crotchet));
    // The dialog's number goes to the 16-bit field as it is.
    tempo->SetTempo(static_cast<std::uint16_t>(args.tempo));
    // Sent after both setters, so that whoever listens finds the new tick and tempo together.
    if (auto* notifier = context.GetNotifier()) {
        notifier->FireAction(ActionType::Changed, std::static_pointer_cast<const IPersistable>(tempo));
    }
    return true;
}

}  // namespace zt::dlg
