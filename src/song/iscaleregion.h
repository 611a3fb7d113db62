#pragma once
// What the global list reads of a custom space: the spacing factor, whether it is a
// percentage of the stave size, and how far it holds (0 bar, 1 line, 2 song).

namespace zt {

class IScaleRegion {
public:
    virtual ~IScaleRegion() = default;

    virtual int GetFactor() const = 0;
    virtual bool IsRelativeToGlobalWidth() const = 0;
    virtual int GetExtent() const = 0;
};

}  // namespace zt
