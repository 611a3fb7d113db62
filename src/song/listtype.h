#pragma once

namespace zt {

// Which song list holds an object.
enum ListType : int {
    kNoteListType = 1,     // "notelist"
    kExtrasListType = 2,   // "extraslist"
    kKeySigListType = 3,   // "keySiglist"
    kGlobalsListType = 4,  // "globalslist"
    kTextListType = 5,     // "textlist"
    kStaveListType = 6,
    kTrackListType = 7,
};

}  // namespace zt
