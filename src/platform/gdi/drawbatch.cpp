/*
 * Opens a painter when the batch starts; with no handle, no picture or one already held, m_painter
 * stays null.
 */
#include "platform/gdi/drawbatch.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/devicecontext_p.h"

namespace owl {

TDrawBatch::TDrawBatch(TDC& dc) {
    const HDC handle = dc.GetHDC();
    if (handle && handle->image && !handle->painter) m_painter = std::make_unique<gdi::HeldPainter>(handle->image);
}

// Defined here, where the pointer's target type can be complete, because the header only declares
// it.
TDrawBatch::~TDrawBatch() = default;

}  // namespace owl
