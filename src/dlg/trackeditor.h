#pragma once
// The main window's Edit Track command: fills the Edit Track dialog's record from the track,
// the context's patch names and preferences and the song's counts, runs it and, on OK,
// applies it in the undo operation "Edit Track". Nothing while the song plays or records;
// answers whether the dialog was accepted.

#include <memory>

class Track;

namespace zt {
class IContext;
}

namespace zt::dlg {

bool EditTrack(IContext& context, const std::shared_ptr<Track>& track);

}  // namespace zt::dlg
