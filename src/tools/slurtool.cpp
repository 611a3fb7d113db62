/*
 * Supplies the slur-specific parts of ConnectingTool: its messages, cursor, test for a note that
 * is already joined, and the joining call. Both ways of slurring end outside this class, in the
 * song or in the note itself.
 */
#include "tools/slurtool.h"

#include "core/icontext.h"
#include "core/isong.h"
#include "core/musictooltype.h"
#include "core/resourceids.h"
#include "song/musicobjectimpl.h"

namespace {
constexpr int kSlurToolCursor = 1002;
}  // namespace

SlurTool::SlurTool(zt::IContext* context, zt::INotifier* notifier)
    : ConnectingTool(context, notifier,
                     {zt::ids::kSlurFromRefusedString, zt::ids::kSlurToRefusedString, zt::ids::kSlurSelectedString,
                      zt::ids::kSlurResultBase}) {}

int SlurTool::GetType() const {
    return kSlurToolType;
}

void SlurTool::LoadCursor() {
    LoadCursorById(kSlurToolCursor);
}

// Returns true even when there is no song to slur in.
bool SlurTool::ApplyToSelection() {
    if (const auto song = GetSong()) song->SlurSelectedNotes();
    return true;
}

// A slur on one side alone does not count.
bool SlurTool::IsFullyJoined(const MusicObjectImpl& object) const {
    return object.GetSlurLeft() && object.GetSlurRight();
}

int SlurTool::Join(zt::ITieable& from, const std::shared_ptr<zt::ITieable>& to) {
    return from.SlurTo(to);
}
