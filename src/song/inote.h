#pragma once
// What the song lists read and change of a note (the note classes come after the song).

namespace zt {

class INote {
public:
    virtual ~INote() = default;

    virtual int GetAfterTouchCount() const = 0;
    // 0xFFFF: the track's patch.
    virtual int GetPatchNumber() const = 0;
    // Undoable and announced, like every note setter.
    virtual void SetPatch(int patch) = 0;
};

}  // namespace zt
