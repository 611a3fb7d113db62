#pragma once
// What deleting a selection asks of the page: a full rebuild when the layout changes, or
// the removal of one object's display objects; and what selecting or deselecting many
// objects at once asks: one rebuild.

#include <cstddef>

class MusicObjectImpl;

namespace zt {

// Up to this many changed objects are taken to the page one by one; beyond it one rebuild of
// the page costs less than looking each up and repainting it.
inline constexpr std::size_t kMaxSingleDisplayChanges = 64;

class IDisplayUpdater {
public:
    virtual ~IDisplayUpdater() = default;

    // Sets the display list's needs-rebuild flag and invalidates the page window without erasing.
    virtual void RebuildPage() = 0;
    // As RebuildPage where only how objects are drawn changed (they were selected or
    // deselected), not what they take up: the page's lines stand as they are laid out.
    virtual void RedrawPage() { RebuildPage(); }
    virtual void ClearObjectFromDisplay(const MusicObjectImpl& object) = 0;
};

}  // namespace zt
