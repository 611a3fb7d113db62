#include "dlg/notationeditor.h"

#include "core/icontext.h"
#include "dlg/keysigdlg.h"
#include "dlg/tempodlg.h"
#include "dlg/timesigdlg.h"

namespace zt::dlg {

bool IsSongPlaying(const IContext& context) { return context.IsPlayBusy(); }

bool NotationEditor::EditTempo(const std::shared_ptr<Tempo>& tempo) { return dlg::EditTempo(context_, tempo); }

bool NotationEditor::EditTimeSig(const std::shared_ptr<TimeSig>& timeSig) {
    return dlg::EditTimeSig(context_, timeSig);
}

bool NotationEditor::EditKeySig(const std::shared_ptr<KeySig>& keySig) { return dlg::EditKeySig(context_, keySig); }

bool NotationEditor::EditClef(const std::shared_ptr<CClef>&) { return false; }

bool NotationEditor::EditScaleRegion(const std::shared_ptr<ScaleRegion>&) { return false; }

bool NotationEditor::EditMarker(const std::shared_ptr<Marker>&) { return false; }

EditByTypeResult NotationEditor::EditObjectByType(const std::shared_ptr<MusicObjectImpl>&) { return {}; }

}  // namespace zt::dlg
