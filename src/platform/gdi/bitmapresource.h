#pragma once
// The program's bitmap resources by id. Pictures compiled into the program as toolkit
// resources are found under ":/bitmaps/<id>.png" (or ".bmp"), as registered when first asked
// for; a picture added here under an id takes precedence (the program's own drawn bitmaps, and
// tests).

#include <functional>
#include <memory>

#include "platform/gdi/bitmap.h"

namespace owl {

// A copy of the bitmap resource with this id, or null when the program has none.
std::unique_ptr<TBitmap> LoadBitmapResource(int id);

// Makes a copy of the picture the bitmap resource with this id (replacing an earlier one).
void AddBitmapResource(int id, const TBitmap& picture);
// Makes the picture that `draw` makes the bitmap resource with this id (replacing an earlier
// one), drawn when it is first loaded: a program draws many pictures that are never shown.
void AddBitmapResource(int id, std::function<std::unique_ptr<TBitmap>()> draw);
// Whether the program has a bitmap resource with this id, without making a copy of it.
bool HasBitmapResource(int id);
void RemoveBitmapResource(int id);

}  // namespace owl
