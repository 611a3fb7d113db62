/*
 * Writes a song as text, one line for each music object in four lists and then one for each track,
 * so that a test can compare the text from before an edit with the text after its undo. Links
 * appear as the ids of the objects they lead to, while staves and tracks appear as addresses. Two
 * texts are therefore comparable only within one run of the program and for the same living song.
 */
#include "support/song_state.h"

#include <sstream>

#include "notes/note.h"
#include "song/globallist.h"
#include "song/iconnector.h"
#include "song/keysiglist.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::test {
namespace {

// Gives 0 for a null link, since dynamic_cast of null yields null, and also for a link that is no
// MusicObjectImpl.
int IdOf(const std::shared_ptr<ITieable>& link) {
    const auto* object = dynamic_cast<const MusicObjectImpl*>(link.get());
    return object ? object->GetId() : 0;
}

void DumpObject(std::ostream& out, const MusicObjectImpl& object) {
    out << object.GetClassName() << " id " << object.GetId() << " tick " << object.GetTick() << " tone "
        << object.GetTone() << "/" << object.GetFlags().m_sharpOrFlat << " len " << object.GetDuration() << " offsets "
        << object.GetPlayStartOffset() << "," << object.GetDurationOffset() << " links";
    for (const auto& link : {object.GetTieLeft(), object.GetTieRight(), object.GetSlurLeft(), object.GetSlurRight(),
                             object.GetTripletLeft(), object.GetTripletRight(), object.GetBeam()}) {
        out << " " << IdOf(link);
    }
    // Addresses tell apart two staves or tracks with equal contents, so an object put back on a
    // different stave changes the text.
    out << " stave " << object.GetStave().get() << " track " << object.GetTrack().get();
    if (const auto* note = dynamic_cast<const Note*>(&object)) {
        out << " vel " << note->GetVelocity() << " patch " << note->GetPatch() << " chan " << int(note->GetChannel())
            << " stem " << note->GetStemDirection();
    }
    if (const auto* connector = dynamic_cast<const IConnector*>(&object)) {
        out << " from " << IdOf(connector->GetFromNote()) << " to " << IdOf(connector->GetToNote());
    }
    out << "\n";
}

}  // namespace

std::string DumpSongState(const Song& song) {
    std::ostringstream out;
    for (const NoteList* list :
         {song.GetNoteList(), song.GetExtrasList(), static_cast<const NoteList*>(song.GetKeySigList()),
          static_cast<const NoteList*>(song.GetGlobalList())}) {
        out << "list\n";
        for (const auto& [key, entry] : *list) {
            out << key << " ";
            // The key is already written, so an entry of another class still shows its place in
            // the list.
            if (const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get())) DumpObject(out, *object);
        }
    }
    for (const auto& track : *song.GetTrackList())
        out << "track " << track->GetId() << " patch " << track->GetPatch() << "\n";
    return out.str();
}

}  // namespace zt::test
