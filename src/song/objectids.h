#pragma once
// The one id counter of the program: it starts at 0 and is only ever incremented, and id 0
// means no id. Song lists, the track list, the stave list, the text list and the play-range
// markers all draw from it.

namespace zt {

// Increments the counter and answers the new value.
int NextObjectId();
// The last id given out.
int CurrentObjectId();

}  // namespace zt
