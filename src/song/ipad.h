#pragma once
// What the global list reads of a pad space: its width in half stave spacings.

namespace zt {

class IPad {
public:
    virtual ~IPad() = default;

    virtual int GetWidth() const = 0;
};

}  // namespace zt
