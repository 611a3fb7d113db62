/*
 * Creates the solid brush handle that the object then owns.
 */
#include "platform/gdi/brush.h"

namespace owl {

TBrush::TBrush(const TColor& color) : m_handle(CreateSolidBrush(color)) {}

}  // namespace owl
