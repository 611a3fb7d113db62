#pragma once
// Mouse cursors: the system's shapes and the program's cursor resources, as shared handles
// that live as long as the program.

#include "platform/geometry.h"

namespace owl {

class TBitmap;

struct TCursorData;
using HCURSOR = const TCursorData*;

// The system cursors.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;

// A system cursor (IDC_ ids) or the program's cursor resource with that id (a picture
// compiled in as cursors/<id>.png, its hot spot in the picture's "hotspot" text "x,y", else
// its centre); null when there is none. The same id gives the same handle.
HCURSOR LoadCursor(int id);
// Adds a cursor resource made by the program (or replaces one).
void AddCursorResource(int id, const TBitmap& picture, const TPoint& hotSpot);
// The same with a mask of the picture's size: where the mask is white the cursor is
// transparent, elsewhere it shows the picture.
void AddCursorResource(int id, const TBitmap& picture, const TBitmap& mask, const TPoint& hotSpot);
// Shows the cursor over the window the mouse is over (or that holds the capture) and
// returns the one shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The shared cursors stay; there is nothing to free.
bool DestroyCursor(HCURSOR cursor);
// The mouse's position on the screen.
bool GetCursorPos(TPoint& point);

}  // namespace owl
