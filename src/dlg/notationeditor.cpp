#include "dlg/notationeditor.h"

#include "core/icontext.h"
#include "dlg/channelpressuredlg.h"
#include "dlg/controlchangedlg.h"
#include "dlg/keysigdlg.h"
#include "dlg/lyricdlg.h"
#include "dlg/multibarrestdlg.h"
#include "dlg/notationeditcommands.h"
#include "dlg/ornamentdlg.h"
#include "dlg/pitchwheeldlg.h"
#include "dlg/regiondlg.h"
#include "dlg/sysexdlg.h"
#include "dlg/tabdlg.h"
#include "dlg/tempodlg.h"
#include "dlg/textdlg.h"
#include "dlg/timesigdlg.h"
#include "dlg/tupletdlg.h"
#include "notation/scaleregion.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "notes/triplet.h"

namespace zt::dlg {

bool IsSongPlaying(const IContext& context) {
    return context.IsPlayBusy();
}

bool NotationEditor::EditTempo(const std::shared_ptr<Tempo>& tempo) {
    return dlg::EditTempo(m_context, tempo);
}

bool NotationEditor::EditTimeSig(const std::shared_ptr<TimeSig>& timeSig) {
    return dlg::EditTimeSig(m_context, timeSig);
}

bool NotationEditor::EditKeySig(const std::shared_ptr<KeySig>& keySig) {
    return dlg::EditKeySig(m_context, keySig);
}

bool NotationEditor::EditClef(const std::shared_ptr<CClef>& clef) {
    return dlg::EditClef(m_context, clef);
}

bool NotationEditor::EditScaleRegion(const std::shared_ptr<ScaleRegion>& region) {
    return dlg::EditScaleRegion(m_context, region);
}

bool NotationEditor::EditMarker(const std::shared_ptr<Marker>& marker) {
    return dlg::EditMarker(m_context, marker);
}

bool NotationEditor::EditEndOfSong(const std::shared_ptr<EndOfSong>& mark) {
    return dlg::EditEndOfSong(m_context, mark);
}

bool NotationEditor::EditText(const std::shared_ptr<Text>& text) {
    return dlg::EditText(m_context, text);
}

bool NotationEditor::EditLyric(const std::shared_ptr<Lyric>& lyric) {
    return dlg::EditLyric(m_context, lyric);
}

bool NotationEditor::EditOrnament(const std::shared_ptr<Ornament>& ornament) {
    return dlg::EditOrnament(m_context, ornament);
}

bool NotationEditor::EditSymbol(const std::shared_ptr<Symbol>& symbol) {
    return dlg::EditSymbol(m_context, symbol);
}
std::optional<int> NotationEditor::AskMultiBarRestCount(int count) {
    return dlg::AskMultiBarRestCount(m_context.GetMainWindowHandle(), count);
}

std::optional<int> NotationEditor::AskRepeatNumber(int number) {
    return dlg::AskRepeatNumber(m_context.GetMainWindowHandle(), number);
}

bool NotationEditor::EditGuitarTab(const std::shared_ptr<GuitarTab>& tab) {
    return dlg::EditGuitarTab(m_context, tab);
}

EditByTypeResult EditObjectByType(IContext& context, const std::shared_ptr<MusicObjectImpl>& object) {
    if (auto region = std::dynamic_pointer_cast<ScaleRegion>(object)) return {true, EditScaleRegion(context, region)};
    if (auto tuplet = std::dynamic_pointer_cast<Triplet>(object)) return {true, EditTuplet(context, tuplet)};
    if (auto pressure = std::dynamic_pointer_cast<ChannelPressure>(object)) {
        return {true, EditChannelPressure(context, pressure)};
    }
    if (auto control = std::dynamic_pointer_cast<Event>(object)) return {true, EditMidiEvent(context, control)};
    if (auto wheel = std::dynamic_pointer_cast<PitchWheel>(object)) return {true, EditPitchWheel(context, wheel)};
    if (auto message = std::dynamic_pointer_cast<SysEx>(object)) return {true, EditSysEx(context, message)};
    return {};
}

EditByTypeResult NotationEditor::EditObjectByType(const std::shared_ptr<MusicObjectImpl>& object) {
    return dlg::EditObjectByType(m_context, object);
}

}  // namespace zt::dlg
