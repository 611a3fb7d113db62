// The palettes the work window makes, in the family's order.
#include "tools/workwindow.h"

void WorkWindow::MakePalettes() {}
