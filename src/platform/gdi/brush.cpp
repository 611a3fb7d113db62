#include "platform/gdi/brush.h"

namespace owl {

TBrush::TBrush(const TColor& color) : handle_(CreateSolidBrush(color)) {}

}  // namespace owl
