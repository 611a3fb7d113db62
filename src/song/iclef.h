#pragma once
// What the staves read of a clef change in the key-signature list.

namespace zt {

class IClef {
public:
    virtual ~IClef() = default;

    // 0 treble, 1 bass, 2 alto, 3 tenor.
    virtual int GetClefType() const = 0;
};

}  // namespace zt
