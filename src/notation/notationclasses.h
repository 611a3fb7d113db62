#pragma once
// Installs the makers of the notation objects that the song model needs but cannot name
// (its range markers). The program calls it once at start-up, before the first song.

namespace zt {

void InstallNotationClasses();

}  // namespace zt
