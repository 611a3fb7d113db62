#pragma once
// The pictures of the palettes whose signs stand on a stave (key signatures, clefs, time
// signatures): drawn once with the music font on a small stave and added as bitmap resources
// under the ids their buttons name.

namespace zt::pictures {

void AddKeySigPalettePictures();
void AddClefPalettePictures();
void AddTimeSigPalettePictures();

}  // namespace zt::pictures
