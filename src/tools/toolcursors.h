#pragma once
// The mouse cursors of the music tools, cursor resources 1000 (note, marker), 1001 (tie),
// 1002 (slur), 1004 (tuplet), 1005 (beam), 1006 (zoom), 1007 (lyric) and 1008 (text), drawn
// by the program and added to the platform's cursor resources on first use.

namespace zt::tools {

// Draws and adds the tool cursor with this id, once: a start draws only the one its tool
// shows. Other ids do nothing.
void RegisterToolCursor(int id);

}  // namespace zt::tools
