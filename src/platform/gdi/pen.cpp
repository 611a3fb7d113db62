/*
 * Creates the pen's handle, which its OwnedHandle member later releases.
 */
#include "platform/gdi/pen.h"

namespace owl {

TPen::TPen(const TColor& color, int width, int style) : m_handle(CreatePen(style, width, color)) {}

}  // namespace owl
