#pragma once
// Scope guards that put back the drawing state a routine changed, on every way out.

#include "platform/gdi/dc.h"

namespace owl {

// Saves the whole state of the context and restores it when it goes.
class TDCStateGuard {
public:
    explicit TDCStateGuard(TDC& dc) : m_dc(dc), m_saved(dc.SaveDC()) {}
    ~TDCStateGuard() {
        if (m_saved > 0) m_dc.RestoreDC(m_saved);
    }
    TDCStateGuard(const TDCStateGuard&) = delete;
    TDCStateGuard& operator=(const TDCStateGuard&) = delete;

private:
    TDC& m_dc;
    int m_saved;
};

// Sets one value and puts the previous one back.
template <class Value, Value (TDC::*Set)(Value)>
class TDCValueGuard {
public:
    TDCValueGuard(TDC& dc, Value value) : m_dc(dc), m_previous((dc.*Set)(value)) {}
    ~TDCValueGuard() { (m_dc.*Set)(m_previous); }
    TDCValueGuard(const TDCValueGuard&) = delete;
    TDCValueGuard& operator=(const TDCValueGuard&) = delete;

private:
    TDC& m_dc;
    Value m_previous;
};

using TRop2Guard = TDCValueGuard<int, &TDC::SetROP2>;
using TBkModeGuard = TDCValueGuard<int, &TDC::SetBkMode>;
using TTextAlignGuard = TDCValueGuard<UINT, &TDC::SetTextAlign>;

class TTextColorGuard {
public:
    TTextColorGuard(TDC& dc, const TColor& color) : m_dc(dc), m_previous(dc.SetTextColor(color)) {}
    ~TTextColorGuard() { m_dc.SetTextColor(m_previous); }
    TTextColorGuard(const TTextColorGuard&) = delete;
    TTextColorGuard& operator=(const TTextColorGuard&) = delete;

private:
    TDC& m_dc;
    TColor m_previous;
};

// Selects an object and selects the previous one again when it goes.
template <class Handle>
class TSelectGuard {
public:
    TSelectGuard(TDC& dc, Handle object) : m_dc(dc), m_previous(dc.SelectObject(object)) {}
    ~TSelectGuard() {
        if (m_previous) m_dc.SelectObject(m_previous);
    }
    TSelectGuard(const TSelectGuard&) = delete;
    TSelectGuard& operator=(const TSelectGuard&) = delete;

private:
    TDC& m_dc;
    Handle m_previous;
};

// Bounds accumulation on, from empty bounds, while it lives; off again after unless it was on.
class TBoundsGuard {
public:
    explicit TBoundsGuard(TDC& dc) : m_dc(dc), m_wasOn((dc.SetBoundsRect(DCB_ENABLE | DCB_RESET) & DCB_ENABLE) != 0) {}
    ~TBoundsGuard() {
        if (!m_wasOn) m_dc.SetBoundsRect(DCB_DISABLE);
    }
    TBoundsGuard(const TBoundsGuard&) = delete;
    TBoundsGuard& operator=(const TBoundsGuard&) = delete;

private:
    TDC& m_dc;
    bool m_wasOn;
};

// Resets the text justification when it goes.
class TJustificationGuard {
public:
    explicit TJustificationGuard(TDC& dc) : m_dc(dc) {}
    ~TJustificationGuard() { m_dc.SetTextJustification(0, 0); }
    TJustificationGuard(const TJustificationGuard&) = delete;
    TJustificationGuard& operator=(const TJustificationGuard&) = delete;

private:
    TDC& m_dc;
};

}  // namespace owl
