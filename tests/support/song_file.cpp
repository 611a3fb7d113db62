/*
 * Saves a song to bytes and loads bytes back through one file object, and writes a song's contents
 * as text. The text runs through staves, tracks, the four event lists and the texts in a fixed
 * order.
 */
#include "support/song_file.h"

#include <sstream>

#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"

namespace zt::test {

SongFileWorld::SongFileWorld() : NoteWorld("Warnings { TieDifferentPitchNotes false }"), file(&context, "Zentavo") {}

std::vector<std::uint8_t> SongFileWorld::Save() {
    // A failed save gives an empty vector, so a test should check for that before loading the
    // result.
    return file.SaveBytes(0, zt::io::ZT2File::kSaveRevision, true, nullptr).value_or(std::vector<std::uint8_t>{});
}

zt::io::LoadResult SongFileWorld::Load(const std::vector<std::uint8_t>& bytes) {
    return file.LoadBytes(bytes, 0, 0, false, false, nullptr);
}

std::string DumpWholeSong(const ISong& song) {
    std::ostringstream out;
    for (const auto& stave : *song.GetStaveList()) stave->Dump(out);
    for (const auto& track : *song.GetTrackList()) track->Dump(out);
    for (const NoteList* list :
         {static_cast<const NoteList*>(song.GetGlobalList()), static_cast<const NoteList*>(song.GetKeySigList()),
          static_cast<const NoteList*>(song.GetNoteList()), static_cast<const NoteList*>(song.GetExtrasList())})
        for (const auto& entry : *list) {
            // The class name follows each entry's own dump, so entries of different classes differ
            // even when their fields read alike.
            entry.second->Dump(out);
            out << '|' << entry.second->GetClassName() << '\n';
        }
    for (const auto& text : *song.GetTextList()) text->Dump(out);
    return out.str();
}

}  // namespace zt::test
