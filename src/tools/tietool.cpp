/*
 * Supplies the tie-specific parts of ConnectingTool: its messages, cursor, joined test and joining
 * call. The ties themselves are made by the song for a selection and by the note for a drag.
 */
#include "tools/tietool.h"

#include "core/icontext.h"
#include "core/isong.h"
#include "core/musictooltype.h"
#include "core/resourceids.h"
#include "song/musicobjectimpl.h"

namespace {
constexpr int kTieToolCursor = 1001;
}  // namespace

TieTool::TieTool(zt::IContext* context, zt::INotifier* notifier)
    : ConnectingTool(context, notifier,
                     {zt::ids::kTieFromRefusedString, zt::ids::kTieToRefusedString, zt::ids::kTieNotesString,
                      zt::ids::kTieResultBase}) {}

int TieTool::GetType() const {
    return kTieToolType;
}

void TieTool::LoadCursor() {
    LoadCursorById(kTieToolCursor);
}

// Returns true even when there is no song.
bool TieTool::ApplyToSelection() {
    if (const auto song = GetSong()) song->TieSelectedNotes();
    return true;
}

// A note tied on one side only can still take another tie.
bool TieTool::IsFullyJoined(const MusicObjectImpl& object) const {
    return object.GetTieLeft() && object.GetTieRight();
}

int TieTool::Join(zt::ITieable& from, const std::shared_ptr<zt::ITieable>& to) {
    return from.TieTo(to);
}
