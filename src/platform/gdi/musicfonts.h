#pragma once
// The program's own symbol fonts, "ZTW Symbols" and "ZTW Guitar Tabs", generated at build time.
// The application object registers them when it starts; making a font registers them too, as
// a safety net.

#include <string>

namespace owl {

// Registers both fonts with the application once; true when both are available. Needs the
// application object; before it exists the call does nothing and answers false.
bool RegisterMusicFonts();

// The folder the fonts are read from: $ZT_FONT_DIR when set, else share/zentavo/fonts beside
// the program's bin folder when it holds them, else the build tree's fonts folder.
std::string MusicFontFolder();

}  // namespace owl
