#include "dlg/objectcombos.h"

#include "core/isong.h"
#include "platform/dialogs/choosefontdialog.h"
#include "platform/kit/windefs.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::dlg {

owl::TComboBoxData StaveNames(const ISong& song, const std::shared_ptr<Stave>& current) {
    owl::TComboBoxData staves;
    if (!song.GetStaveList()) return staves;
    for (const auto& stave : song.GetStaveList()->GetStaves()) {
        staves.AddString(stave->GetName(), current && stave->GetName() == current->GetName());
    }
    return staves;
}

owl::TComboBoxData TrackNames(const ISong& song, const std::shared_ptr<Track>& current) {
    owl::TComboBoxData tracks;
    if (!song.GetTrackList()) return tracks;
    for (const auto& track : song.GetTrackList()->GetTracks()) {
        tracks.AddString(track->GetName(), current && track->GetName() == current->GetName());
    }
    return tracks;
}

int AlignmentToIndex(int alignment) {
    switch (alignment) {
    case 0:
        return 0;
    case 6:
        return 1;
    default:
        return 2;
    }
}

int IndexToAlignment(int index) {
    switch (index) {
    case 0:
        return 0;
    case 1:
        return 6;
    default:
        return 2;
    }
}

bool ChooseTextFont(owl::TWindow* owner, LOGFONTA& font) {
    owl::TChooseFontData data;
    data.flags = owl::CF_SCREENFONTS | owl::CF_INITTOLOGFONTSTRUCT;
    data.fontType = owl::SCREEN_FONTTYPE;
    data.heightInPoints = true;
    data.logFont = font;
    if (owl::TChooseFontDialog(owner, data).Execute() != IDOK) return false;
    font = data.logFont;
    return true;
}

}  // namespace zt::dlg
