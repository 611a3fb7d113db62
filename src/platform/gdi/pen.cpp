#include "platform/gdi/pen.h"

namespace owl {

TPen::TPen(const TColor& color, int width, int style) : handle_(CreatePen(style, width, color)) {}

}  // namespace owl
