#pragma once
// What deleting a selection asks of the page: a full rebuild when the layout changes, or
// the removal of one object's display objects.

class MusicObjectImpl;

namespace zt {

class IDisplayUpdater {
public:
    virtual ~IDisplayUpdater() = default;

    // Sets the display list's needs-rebuild flag and invalidates the page window without erasing.
    virtual void RebuildPage() = 0;
    virtual void ClearObjectFromDisplay(const MusicObjectImpl& object) = 0;
};

}  // namespace zt
