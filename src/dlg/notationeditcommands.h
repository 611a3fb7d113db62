#pragma once
// The main window's edit commands for clefs, custom spaces, end marks and play or record
// markers: each fills its dialog's record from the object, runs the dialog over the main
// window and, on OK, applies the values under one undo operation; each answers whether the
// dialog was accepted.

#include <memory>
#include <optional>
#include <string>

class CClef;
class EndOfSong;
class Marker;
class ScaleRegion;

namespace owl {
class TEdit;
class TWindow;
}  // namespace owl

namespace zt {
class IContext;
}

class ISong;

namespace zt::dlg {

// The position text of a tick in the song, bars and beats counted from 1.
[[nodiscard]] std::string BeatText(const ISong& song, int tick);
// The tick of a position text; empty, with a log record, when the text cannot be read, so
// that nothing is changed for it.
[[nodiscard]] std::optional<int> TickOfBeatText(const ISong& song, const std::string& text);

// Whether a position text reads as whole numbers: bar, bar:beat or bar:beat:tick.
[[nodiscard]] bool ReadsAsBeatText(const std::string& text);
// OK's check of a dialog's beat edit: true when its text reads as a position; else a message
// box owned by the dialog says how to write it, the focus goes to the edit and the answer is
// false.
bool CheckBeatEdit(owl::TWindow* dialog, owl::TEdit& edit);

// Dialog 4003; the size entered is kept within 10..200.
bool EditClef(IContext& context, const std::shared_ptr<CClef>& clef);
// Dialog 4005; nothing while the song plays.
bool EditScaleRegion(IContext& context, const std::shared_ptr<ScaleRegion>& region);
// Dialog 4050.
bool EditEndOfSong(IContext& context, const std::shared_ptr<EndOfSong>& mark);
// Dialog 4054.
bool EditMarker(IContext& context, const std::shared_ptr<Marker>& marker);

}  // namespace zt::dlg
