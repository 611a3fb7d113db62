#pragma once
// The main window's edit commands on notation objects, as the objects reach them through
// the context: each forwards to the launcher of the object's dialog.

#include "notation/inotationeditor.h"

namespace zt {
class IContext;
}

namespace zt::dlg {

// Whether the play window reports playing or recording; the launchers then do nothing.
[[nodiscard]] bool IsSongPlaying(const IContext& context);

// The edit dialog of an object chosen by its kind: a MIDI event (control change, channel
// pressure, pitch wheel, system exclusive), a tuplet or a custom space.
// Whether the kind has a dialog here, and whether it was accepted.
EditByTypeResult EditObjectByType(IContext& context, const std::shared_ptr<MusicObjectImpl>& object);

class NotationEditor : public INotationEditor {
public:
    explicit NotationEditor(IContext& context) : m_context(context) {}

    bool EditTempo(const std::shared_ptr<Tempo>& tempo) override;
    bool EditTimeSig(const std::shared_ptr<TimeSig>& timeSig) override;
    bool EditKeySig(const std::shared_ptr<KeySig>& keySig) override;
    bool EditClef(const std::shared_ptr<CClef>& clef) override;
    bool EditScaleRegion(const std::shared_ptr<ScaleRegion>& region) override;
    bool EditMarker(const std::shared_ptr<Marker>& marker) override;
    bool EditEndOfSong(const std::shared_ptr<EndOfSong>& mark) override;
    bool EditText(const std::shared_ptr<Text>& text) override;
    bool EditLyric(const std::shared_ptr<Lyric>& lyric) override;
    bool EditOrnament(const std::shared_ptr<Ornament>& ornament) override;
    bool EditSymbol(const std::shared_ptr<Symbol>& symbol) override;
    std::optional<int> AskMultiBarRestCount(int count) override;
    std::optional<int> AskRepeatNumber(int number) override;
    bool EditGuitarTab(const std::shared_ptr<GuitarTab>& tab) override;
    EditByTypeResult EditObjectByType(const std::shared_ptr<MusicObjectImpl>& object) override;

private:
    IContext& m_context;
};

}  // namespace zt::dlg
