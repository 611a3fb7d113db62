#pragma once
// The songs the program ships, built in the context's current song: the prototype that File
// New starts from, the example songs of the installation's "music" folder, and the long song
// of the song-file benchmark.

#include "core/context.h"

namespace zt::songs {

// One treble stave with one track, 4/4, C major, tempo 120: what a new document needs.
void BuildPrototypeSong(Context& context);
// A tune with lyrics and chord names over a bass stave of block chords.
void BuildMelodyWithChords(Context& context);
// A short piece in G major on two braced staves, with beamed quavers, ties, slurs and texts.
void BuildPianoPiece(Context& context);
// A piano song of the given number of bars, 12 notes a bar with beams, a tie every fourth
// bar, a slur every bar and a text every 16 bars.
void BuildLongSong(Context& context, int bars);

}  // namespace zt::songs
