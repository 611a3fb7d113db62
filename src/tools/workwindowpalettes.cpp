// The palettes the work window makes, in the family's order.
#include "tools/workwindow.h"

#include <memory>

#include "tools/clefpalette.h"
#include "tools/dynamicpalette.h"
#include "tools/guitartabpalette.h"
#include "tools/keysigpalette.h"
#include "tools/midieventpalette.h"
#include "tools/notepalette.h"
#include "tools/ornamentpalette.h"
#include "tools/playerpalette.h"
#include "tools/regionpalette.h"
#include "tools/restpalette.h"
#include "tools/stavepalette.h"
#include "tools/symbolpalette.h"
#include "tools/timesigpalette.h"
#include "tools/trackpalette.h"

// The calls follow kPaletteOrder, but AddPalette sorts by layout name anyway, so a call out of
// turn does no harm. A new palette also needs its layout name in the restore, save and cascade
// lists of workwindow.cpp, or those steps pass it by.
void WorkWindow::MakePalettes() {
    AddPalette(std::make_unique<KeySigPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<ClefPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<NotePalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<MidiEventPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<TimeSigPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<StavePalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<OrnamentPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<RestPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<DynamicPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<RegionPalette>(this, m_context, m_notifier));
    AddPalette(std::make_unique<TrackPalette>(this, m_context, m_notifier));
    auto symbols = std::make_unique<SymbolPalette>(this, m_context, m_notifier);
    // Taken before the move empties the unique_ptr. The palette itself stays where it is in
    // memory, so the pointer remains good.
    SymbolPalette* symbolList = symbols.get();
    // The callback is stored beside the palette it points to and goes with it;
    // RestorePaletteLayout runs it.
    AddPalette(std::move(symbols), [symbolList] { symbolList->FillSymbolList(); });
    auto chords = std::make_unique<GuitarTabPalette>(this, m_context, m_notifier);
    // Same order as for the symbols: pointer first, then the move.
    GuitarTabPalette* chordList = chords.get();
    AddPalette(std::move(chords), [chordList] { chordList->FillChordList(); });
    AddPalette(std::make_unique<PlayerPalette>(this, m_context, m_notifier));
}
