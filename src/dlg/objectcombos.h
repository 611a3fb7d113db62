#pragma once
// What the notation dialogs share: the song's staves and tracks as combo box data with the
// object's own one selected, the text alignment shown as a radio index, and the font choice.

#include <memory>

#include "platform/kit/comboboxdata.h"
#include "platform/wintypes.h"

namespace owl {
class TWindow;
}

class ISong;
class Stave;
class Track;

namespace zt::dlg {

// How many stave steps from its reference line a lyric or a chord may be placed: farther, it
// would leave the page, where it could not be clicked again.
inline constexpr int kFarthestStaveStep = 100;

// The staves in list order; the one named like the given stave is selected (none without one).
[[nodiscard]] owl::TComboBoxData StaveNames(const ISong& song, const std::shared_ptr<Stave>& current);
// The tracks in list order; the one named like the given track is selected.
[[nodiscard]] owl::TComboBoxData TrackNames(const ISong& song, const std::shared_ptr<Track>& current);
// Stored alignment 0 left, 6 centre, anything else right, as the radio index 0, 1, 2; and back.
[[nodiscard]] int AlignmentToIndex(int alignment);
[[nodiscard]] int IndexToAlignment(int index);
// The font dialog on screen fonts, starting from the description; it changes only when the
// user confirms (true). The height is kept in points, as text is drawn, so the size the dialog
// shows is the size printed.
bool ChooseTextFont(owl::TWindow* owner, LOGFONTA& font);

}  // namespace zt::dlg
