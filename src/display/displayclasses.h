#pragma once
// Installs the drawing classes of notes, beams, ties, tuplets, MIDI events and guitar chords as
// the display-object makers of their kinds. The application does it once at start.

namespace zt {

void InstallDisplayClasses();
// Back to plain display objects for those kinds.
void UninstallDisplayClasses();

}  // namespace zt
