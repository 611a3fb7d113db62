/*
 * Supplies the beam-specific parts of a connecting tool, its messages, cursor and test of what may
 * be joined, and leaves the beaming itself to the song or to the first note.
 */
#include "tools/beamtool.h"

#include <algorithm>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/musictooltype.h"
#include "core/resourceids.h"
#include "song/musicobjectimpl.h"

namespace {
constexpr int kBeamToolCursor = 1005;
constexpr int kLastBeamToolCode = 7;
}  // namespace

BeamTool::BeamTool(zt::IContext* context, zt::INotifier* notifier)
    : ConnectingTool(context, notifier,
                     {zt::ids::kBeamFromRefusedString, zt::ids::kBeamToRefusedString, zt::ids::kBeamNotesString,
                      zt::ids::kBeamResultBase}) {}

int BeamTool::GetType() const {
    return kBeamToolType;
}

void BeamTool::LoadCursor() {
    LoadCursorById(kBeamToolCursor);
}

bool BeamTool::ApplyToSelection() {
    // Without a song nothing is beamed, yet the caller still gets true.
    if (const auto song = GetSong()) song->BeamSelectedNotes();
    return true;
}

bool BeamTool::CanJoin(const MusicObjectImpl& object) const {
    return object.IsNoteLike();
}

int BeamTool::Join(zt::ITieable& from, const std::shared_ptr<zt::ITieable>& to) {
    return from.BeamTo(to, true);
}

int BeamTool::ResultMessage(int code) const {
    // Codes above the last one share its message: 9 is looked up as 7, while 3 stays 3.
    return ConnectingTool::ResultMessage(std::min(code, kLastBeamToolCode));
}
