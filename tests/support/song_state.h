#pragma once
// Everything an edit may change in a song, as text: each object of the note, extras, key
// signature and global lists in key order with its place, length, offsets, links and the
// note's own values, and each track's patch. Two equal texts mean an undo gave it all back.

#include <string>

class Song;

namespace zt::test {

std::string DumpSongState(const Song& song);

}  // namespace zt::test
