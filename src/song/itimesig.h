#pragma once
// What the time base reads of a time signature. The class itself lives with the staff
// notation objects; the song's lists reach it only through this view.

namespace zt {

class ITimeSig {
public:
    virtual ~ITimeSig() = default;

    virtual int GetNumerator() const = 0;
    virtual int GetDenominator() const = 0;
};

}  // namespace zt
