/*
 * Fills the key signature dialog from a key signature and the song's staves, runs it, and writes
 * the result back after OK. Key and stave travel as the names selected in the combos, so both are
 * looked up again by name afterwards.
 */
#include "dlg/keysigdlg.h"

#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/resourcestrings.h"
#include "dlg/notationeditor.h"
#include "dlg/objectcombos.h"
#include "dlg/transferhelpers.h"
#include "notation/keysig.h"
#include "song/stave.h"
#include "song/stavelist.h"

namespace zt::dlg {

namespace {

owl::TComboBoxData KeyNames(int key) {
    owl::TComboBoxData keys;
    // The key counts from C major at 0, so key -2 selects the entry two indexes below
    // kCMajorIndex.
    for (const int index : MakeKeyComboOrder()) keys.AddString(KeyIndexToName(index), index == key + kCMajorIndex);
    return keys;
}

}  // namespace

void KeySigDlg::DoTransferData(const owl::TTransferInfo& info, KeySigArgs& args) {
    owl::TransferComboBoxData(info, kKeyId, args.keys);
    owl::TransferComboBoxData(info, kStaveId, args.staves);
    TransferIntEdit(info, kPlayStartOffsetId, args.playStartOffset);
}

bool EditKeySig(IContext& context, const std::shared_ptr<KeySig>& keySig) {
    const auto song = context.GetSong();
    // No playing guard here: the page's double click has its own (KeySig::Activate).
    if (!keySig || !song) return false;
    KeySigArgs args{KeyNames(keySig->GetKeyNumber()), StaveNames(*song, keySig->GetStave()),
                    keySig->GetPlayStartOffset()};
    if (KeySigDlg(context.GetMainWindowHandle(), args).Execute() != IDOK) return false;
    // Started only after OK and ahead of the first setter, so Cancel starts no operation and the
    // changes below belong to this one.
    song->StartNewOperation(LoadResString(ids::kEditKeySigString));
    keySig->SetPlayStartOffset(args.playStartOffset);
    const int key = KeyIndexToAccidentals(KeyNameToIndex(args.keys.GetSelString()));
    // The dialog offers no companion value, so the present one is carried over.
    keySig->SetKey({key, keySig->GetKeyRecord().companion, 0});
    keySig->SetStaveByName(args.staves.GetSelString());
    if (auto* view = context.GetPageView()) view->RebuildPage();
    return true;
}

}  // namespace zt::dlg
