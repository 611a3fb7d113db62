// The palettes the work window makes, in the family's order.
#include "tools/workwindow.h"

#include <memory>

#include "tools/clefpalette.h"
#include "tools/keysigpalette.h"
#include "tools/midieventpalette.h"
#include "tools/notepalette.h"
#include "tools/playerpalette.h"
#include "tools/restpalette.h"
#include "tools/timesigpalette.h"

void WorkWindow::MakePalettes() {
    AddPalette(std::make_unique<KeySigPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<ClefPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<NotePalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<MidiEventPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<TimeSigPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<RestPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<PlayerPalette>(this, m_context, m_notifier));
}
