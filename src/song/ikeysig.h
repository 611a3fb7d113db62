#pragma once
// What the key-signature list reads of a key signature.

namespace zt {

class IKeySig {
public:
    virtual ~IKeySig() = default;

    // -7..7, sharps positive; its absolute value is the number of accidentals.
    virtual int GetKeyNumber() const = 0;
};

}  // namespace zt
