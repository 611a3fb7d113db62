#pragma once
// The program's bitmap resources by id. Pictures compiled into the program as toolkit
// resources are found under ":/bitmaps/<id>.png" (or ".bmp"); a picture added here under an id
// takes precedence (the program's own drawn bitmaps, and tests).

#include <memory>

#include "platform/gdi/bitmap.h"

namespace owl {

// A copy of the bitmap resource with this id, or null when the program has none.
std::unique_ptr<TBitmap> LoadBitmapResource(int id);

// Makes a copy of the picture the bitmap resource with this id (replacing an earlier one).
void AddBitmapResource(int id, const TBitmap& picture);
void RemoveBitmapResource(int id);

}  // namespace owl
