#pragma once
// What the staves read of a clef change in the key-signature list.

#include "core/cleftype.h"

namespace zt {

class IClef {
public:
    virtual ~IClef() = default;

    // A clef code (ClefType).
    virtual int GetClefType() const = 0;
};

}  // namespace zt
