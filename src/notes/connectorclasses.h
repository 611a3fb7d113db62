#pragma once
// Installs the makers of the ties, slurs, tuplets and beams that the object base creates when
// it joins notes. The program calls it once at start-up, before the first song.

namespace zt {

void InstallConnectorClasses();

}  // namespace zt
