#pragma once
// The pictures of the Staves palette's add buttons: each stave kind's clef on a short stave,
// sized for a palette button.

namespace zt::pictures {

// Adds the picture of each stave kind that has none yet: the clef palette and the stave
// dialogs name the same bitmaps, and a picture already there is theirs to keep.
void AddStavePalettePictures();

}  // namespace zt::pictures
