#pragma once

namespace zt {

// Which song list holds an object.
enum ListType : int {
    NoteListType = 1,     // "notelist"
    ExtrasListType = 2,   // "extraslist"
    KeySigListType = 3,   // "keySiglist"
    GlobalsListType = 4,  // "globalslist"
    TextListType = 5,     // "textlist"
    StaveListType = 6,
    TrackListType = 7,
};

}  // namespace zt
