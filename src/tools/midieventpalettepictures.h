#pragma once
// The pictures of the MIDI and play mark palettes: the page's marker glyphs with a short
// label, drawn once and added as bitmap resources under the ids their buttons name.

namespace zt::pictures {

void AddMidiEventPalettePictures();
void AddPlayerPalettePictures();

}  // namespace zt::pictures
