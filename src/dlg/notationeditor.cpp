#include "dlg/notationeditor.h"

#include "core/icontext.h"
#include "dlg/keysigdlg.h"
#include "dlg/notationeditcommands.h"
#include "dlg/tempodlg.h"
#include "dlg/timesigdlg.h"
#include "notation/scaleregion.h"

namespace zt::dlg {

bool IsSongPlaying(const IContext& context) { return context.IsPlayBusy(); }

bool NotationEditor::EditTempo(const std::shared_ptr<Tempo>& tempo) { return dlg::EditTempo(context_, tempo); }

bool NotationEditor::EditTimeSig(const std::shared_ptr<TimeSig>& timeSig) {
    return dlg::EditTimeSig(context_, timeSig);
}

bool NotationEditor::EditKeySig(const std::shared_ptr<KeySig>& keySig) { return dlg::EditKeySig(context_, keySig); }

bool NotationEditor::EditClef(const std::shared_ptr<CClef>& clef) { return dlg::EditClef(context_, clef); }

bool NotationEditor::EditScaleRegion(const std::shared_ptr<ScaleRegion>& region) {
    return dlg::EditScaleRegion(context_, region);
}

bool NotationEditor::EditMarker(const std::shared_ptr<Marker>& marker) { return dlg::EditMarker(context_, marker); }

bool NotationEditor::EditEndOfSong(const std::shared_ptr<EndOfSong>& mark) {
    return dlg::EditEndOfSong(context_, mark);
}

EditByTypeResult NotationEditor::EditObjectByType(const std::shared_ptr<MusicObjectImpl>& object) {
    // Custom spaces are the only placed objects asked for their values here so far.
    if (auto region = std::dynamic_pointer_cast<ScaleRegion>(object)) return {true, EditScaleRegion(region)};
    return {};
}

}  // namespace zt::dlg
