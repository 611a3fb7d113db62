#pragma once
// The note and rest palettes' button pictures, drawn once with the music font and added as
// bitmap resources under the ids their buttons name.

namespace zt::pictures {

void AddNotePalettePictures();
void AddRestPalettePictures();

}  // namespace zt::pictures
