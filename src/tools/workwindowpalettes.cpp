// The palettes the work window makes, in the family's order.
#include "tools/workwindow.h"

#include <memory>

#include "tools/notepalette.h"
#include "tools/restpalette.h"

void WorkWindow::MakePalettes() {
    AddPalette(std::make_unique<NotePalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<RestPalette>(this, m_context, m_notifier));
}
