// The palettes the work window makes, in the family's order.
#include "tools/workwindow.h"

#include <memory>

#include "tools/notepalette.h"
#include "tools/restpalette.h"
#include "tools/stavepalette.h"
#include "tools/trackpalette.h"

void WorkWindow::MakePalettes() {
    AddPalette(std::make_unique<NotePalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<RestPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<StavePalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<TrackPalette>(this, m_context, m_notifier));
}
