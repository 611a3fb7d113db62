#pragma once
// The main window's edit commands on notation objects. Each runs the object's dialog and, on
// OK, opens its own undo operation and applies the values; each answers whether the dialog
// was accepted. The dialogs implement it and the application installs it in the context
// (zt::IContext::SetNotationEditor); with none installed no object can be edited.

#include <memory>
#include <optional>

class CClef;
class EndOfSong;
class GuitarTab;
class KeySig;
class Lyric;
class Ornament;
class Symbol;
class Text;
class Marker;
class MusicObjectImpl;
class ScaleRegion;
class Tempo;
class TimeSig;

namespace zt {

struct EditByTypeResult {
    bool handled = false;
    bool accepted = false;
};

class INotationEditor {
public:
    virtual ~INotationEditor() = default;

    virtual bool EditTempo(const std::shared_ptr<Tempo>& tempo) = 0;
    virtual bool EditTimeSig(const std::shared_ptr<TimeSig>& timeSig) = 0;
    virtual bool EditKeySig(const std::shared_ptr<KeySig>& keySig) = 0;
    virtual bool EditClef(const std::shared_ptr<CClef>& clef) = 0;
    virtual bool EditScaleRegion(const std::shared_ptr<ScaleRegion>& region) = 0;
    virtual bool EditMarker(const std::shared_ptr<Marker>& marker) = 0;
    // The "End of Song Marker" dialog on an end mark.
    virtual bool EditEndOfSong(const std::shared_ptr<EndOfSong>&) { return false; }
    // Edit Text, Edit Lyric, and the ornament dialog on ornaments, rests, dynamics and symbols.
    virtual bool EditText(const std::shared_ptr<Text>&) { return false; }
    virtual bool EditLyric(const std::shared_ptr<Lyric>&) { return false; }
    virtual bool EditOrnament(const std::shared_ptr<Ornament>&) { return false; }
    virtual bool EditSymbol(const std::shared_ptr<Symbol>&) { return false; }
    // The "Multi-bar Rest" dialog on a count, the "Repeat Region" dialog on an ending number
    // (0 none, 1 to 4): the value chosen on OK, empty otherwise. The regions apply it.
    virtual std::optional<int> AskMultiBarRestCount(int) { return std::nullopt; }
    virtual std::optional<int> AskRepeatNumber(int) { return std::nullopt; }
    // The "Edit Guitar Tab" dialog on a chord diagram.
    virtual bool EditGuitarTab(const std::shared_ptr<GuitarTab>&) { return false; }
    // The dialog chosen by the stored object type, for the placing tool.
    virtual EditByTypeResult EditObjectByType(const std::shared_ptr<MusicObjectImpl>& object) = 0;
};

}  // namespace zt
