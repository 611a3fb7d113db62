/*
 * Reaches the song's extras list through a weak reference and tests, adds or detaches an object
 * there, while RestoreRelisted goes through the object's own list methods.
 */
#include "notes/extraslist.h"

#include <boost/log/trivial.hpp>

#include "core/isong.h"
#include "core/logsource.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"

namespace zt {
namespace {

// The list comes back as a raw pointer, so each caller holds its locked song in a local while
// using it; null also covers a song without a list, which is not logged.
NoteList* ExtrasOf(const std::shared_ptr<ISong>& song, const char* source, int line) {
    if (!song) BOOST_LOG_TRIVIAL(error) << zt::LogAt(source, line) << " attempting to lock song";
    return song ? song->GetExtrasList() : nullptr;
}

}  // namespace

bool IsInExtrasList(const std::weak_ptr<ISong>& song, const MusicObjectImpl& object, const char* source, int line) {
    const auto locked = song.lock();
    auto* list = ExtrasOf(locked, source, line);
    return list && list->Contains(std::const_pointer_cast<MusicObjectImpl>(object.GetSelf()));
}

void AddToExtrasList(const std::weak_ptr<ISong>& song, MusicObjectImpl& object, int mode, const char* source,
                     int line) {
    const auto locked = song.lock();
    if (auto* list = ExtrasOf(locked, source, line)) list->Add(object.GetSelf(), mode);
}

void RemoveFromExtrasList(const std::weak_ptr<ISong>& song, MusicObjectImpl& object, int mode, const char* source,
                          int line) {
    const auto locked = song.lock();
    if (auto* list = ExtrasOf(locked, source, line)) list->Detach(object.GetSelf(), mode);
}

void RestoreRelisted(MusicObjectImpl& object, const MusicObjectImpl& snapshot) {
    const auto track = object.GetTrack();
    const auto snapshotTrack = snapshot.GetTrack();
    // Tracks compare by identity, and a null one on either side means a plain restore in place.
    const bool relist = track && snapshotTrack && track != snapshotTrack;
    if (relist) object.RemoveFromSongList(0);
    object.RestoreBaseUndoData(snapshot);
    if (relist) object.AddToSongList(0);
}

}  // namespace zt
