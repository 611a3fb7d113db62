#pragma once
// The region palette's button pictures: a short stave, bar lines, hairpins, brackets and the
// music font's pedal, octave and digit glyphs, added as bitmap resources under the ids its
// buttons name.

namespace zt::pictures {

void AddRegionPalettePictures();

}  // namespace zt::pictures
