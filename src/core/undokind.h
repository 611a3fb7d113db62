#pragma once

// What one undo record stands for.
enum class UndoKind : int {
    None = 0,     // only an empty working record during a step
    Marker = 1,   // boundary between operations, carrying an operation's description
    Added = 2,    // the object was put into the song
    Removed = 3,  // the object was taken out of the song
    Changed = 4,  // the object was changed; the saved copy holds its state before
};
