#pragma once
// Scope guards that put back the drawing state a routine changed, on every way out.

#include "platform/gdi/dc.h"

namespace owl {

// Saves the whole state of the context and restores it when it goes.
class TDCStateGuard {
public:
    explicit TDCStateGuard(TDC& dc) : dc_(dc), saved_(dc.SaveDC()) {}
    ~TDCStateGuard() {
        if (saved_ > 0)
            dc_.RestoreDC(saved_);
    }
    TDCStateGuard(const TDCStateGuard&) = delete;
    TDCStateGuard& operator=(const TDCStateGuard&) = delete;

private:
    TDC& dc_;
    int saved_;
};

// Sets one value and puts the previous one back.
template <class Value, Value (TDC::*Set)(Value)>
class TDCValueGuard {
public:
    TDCValueGuard(TDC& dc, Value value) : dc_(dc), previous_((dc.*Set)(value)) {}
    ~TDCValueGuard() { (dc_.*Set)(previous_); }
    TDCValueGuard(const TDCValueGuard&) = delete;
    TDCValueGuard& operator=(const TDCValueGuard&) = delete;

private:
    TDC& dc_;
    Value previous_;
};

using TRop2Guard = TDCValueGuard<int, &TDC::SetROP2>;
using TBkModeGuard = TDCValueGuard<int, &TDC::SetBkMode>;
using TTextAlignGuard = TDCValueGuard<UINT, &TDC::SetTextAlign>;

class TTextColorGuard {
public:
    TTextColorGuard(TDC& dc, const TColor& color) : dc_(dc), previous_(dc.SetTextColor(color)) {}
    ~TTextColorGuard() { dc_.SetTextColor(previous_); }
    TTextColorGuard(const TTextColorGuard&) = delete;
    TTextColorGuard& operator=(const TTextColorGuard&) = delete;

private:
    TDC& dc_;
    TColor previous_;
};

// Selects an object and selects the previous one again when it goes.
template <class Handle>
class TSelectGuard {
public:
    TSelectGuard(TDC& dc, Handle object) : dc_(dc), previous_(dc.SelectObject(object)) {}
    ~TSelectGuard() {
        if (previous_)
            dc_.SelectObject(previous_);
    }
    TSelectGuard(const TSelectGuard&) = delete;
    TSelectGuard& operator=(const TSelectGuard&) = delete;

private:
    TDC& dc_;
    Handle previous_;
};

// Resets the text justification when it goes.
class TJustificationGuard {
public:
    explicit TJustificationGuard(TDC& dc) : dc_(dc) {}
    ~TJustificationGuard() { dc_.SetTextJustification(0, 0); }
    TJustificationGuard(const TJustificationGuard&) = delete;
    TJustificationGuard& operator=(const TJustificationGuard&) = delete;

private:
    TDC& dc_;
};

}  // namespace owl
