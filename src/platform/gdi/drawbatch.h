#pragma once
// owl::TDrawBatch: keeps one painter open on a device context's picture while it lives, so
// that a run of many small drawing calls (the outlines of a whole dragged selection) does not
// open and close one per call. Nothing changes when a painter is already held there (inside a
// paint) or the context draws on no picture of its own.

#include <memory>

namespace owl {

class TDC;

namespace gdi {
class HeldPainter;
}

class TDrawBatch {
public:
    explicit TDrawBatch(TDC& dc);
    ~TDrawBatch();
    TDrawBatch(const TDrawBatch&) = delete;
    TDrawBatch& operator=(const TDrawBatch&) = delete;

private:
    std::unique_ptr<gdi::HeldPainter> m_painter;
};

}  // namespace owl
