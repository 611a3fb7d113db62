#pragma once
// What the global list reads of an end-of-song mark: its three mode flags and the
// justify-system flag. A stored mark may hold any combination of the mode flags.

namespace zt {

class IEndOfSong {
public:
    virtual ~IEndOfSong() = default;

    virtual bool IsIgnore() const = 0;
    virtual bool IsEndOfPart() const = 0;
    virtual bool IsEndOfSong() const = 0;
    virtual bool IsJustifySystem() const = 0;
};

}  // namespace zt
