#pragma once
// Ties, slurs, tuplets and beams live in the song's extras list. These are the membership
// operations they share, each locking the song for its duration; without a song they log the
// source and line given and do nothing.

#include <memory>

class ISong;
class MusicObjectImpl;

namespace zt {

bool IsInExtrasList(const std::weak_ptr<ISong>& song, const MusicObjectImpl& object, const char* source, int line);
void AddToExtrasList(const std::weak_ptr<ISong>& song, MusicObjectImpl& object, int mode, const char* source, int line);
void RemoveFromExtrasList(const std::weak_ptr<ISong>& song, MusicObjectImpl& object, int mode, const char* source,
                          int line);
// Restores the object from its snapshot; when the snapshot names another track the object
// leaves its list for the restore and comes back after it.
void RestoreRelisted(MusicObjectImpl& object, const MusicObjectImpl& snapshot);

}  // namespace zt
