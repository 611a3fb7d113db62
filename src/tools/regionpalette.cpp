/*
 * Describes the buttons of the region palette in one table, where each row holds its place, its
 * picture numbers and a function that creates its object. The constructor walks the table to build
 * the buttons, and Command walks it again to find the row for a clicked id, so a new button needs
 * just a new row with a free id and pictures registered under the same numbers. The base class
 * does the shared work of picking the tool, lighting the button and keeping the prototype.
 */
#include "tools/regionpalette.h"

#include <cstdint>
#include <functional>
#include <memory>

#include "core/icontext.h"
#include "notation/crescendoregion.h"
#include "notation/decrescendoregion.h"
#include "notation/doublebar.h"
#include "notation/endofsong.h"
#include "notation/highoctaveregion.h"
#include "notation/lowoctaveregion.h"
#include "notation/multibarrestregion.h"
#include "notation/pad.h"
#include "notation/pedalregion.h"
#include "notation/pedalupregion.h"
#include "notation/repeatcontinue.h"
#include "notation/repeatend.h"
#include "notation/repeatregion.h"
#include "notation/repeatstart.h"
#include "notation/scaleregion.h"
#include "tools/paletteframe.h"
#include "tools/regionpalettepictures.h"

namespace {

// What every factory is called with: the song's services, no track or stave, time 0.
struct RegionMaker {
    zt::IContext* context;
    // A weak reference: making a prototype does not by itself keep the song alive.
    std::weak_ptr<ISong> song;
    zt::INotifier* notifier;
    zt::IUndoManager* undo;
};

using RegionFactory = std::shared_ptr<MusicObjectImpl> (*)(const RegionMaker&);

// One button of the palette. The two picture numbers have to match a pair that the picture file
// adds, and a negative column marks a button that stands centred and not in a grid column.
struct RegionButtonRow {
    int id;
    int column;
    int row;
    std::uint16_t up;
    std::uint16_t down;
    // A plain function pointer is enough, because the lambdas in the table capture nothing and get
    // all they need through RegionMaker.
    RegionFactory make;
};

// The last button stands alone under both columns.
constexpr int kRegionCentredX = 18;

// Even ids fill the left column and odd ids the right one, with (id - 3000) / 2 as the row: 3009
// stands in the right column, row 4. The exception is 3014, which has row 7 to itself and column
// -1. Picture numbers follow no such order, so they can't be worked out from the id.
const RegionButtonRow kRegionRows[] = {
    {3000, 0, 0, 2207, 2208,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreatePedalRegion(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, {}, {}, 0, 0, 0);
     }},
    {3002, 0, 1, 2211, 2212,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreateDoubleBar(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, 0);
     }},
    {3004, 0, 2, 2215, 2216,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreateRepeatStart(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, 0);
     }},
    {3006, 0, 3, 2219, 2220,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreateCrescendoRegion(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, {}, {}, 0, 0, 0);
     }},
    {3008, 0, 4, 2223, 2224,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreateLowOctaveRegion(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, {}, {}, 0, 0, 0);
     }},
    {3010, 0, 5, 2199, 2200,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreateRepeatRegion(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, {}, {}, 0, 0, 0, 0);
     }},
    {3012, 0, 6, 2203, 2204,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreatePad(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, 0, 2);
     }},
    {3014, -1, 7, 2294, 2295,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreateMultiBarRestRegion(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, {}, {}, 0, 0, 0, 1);
     }},
    {3001, 1, 0, 2209, 2210,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreatePedalUpRegion(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, {}, {}, 0, 0, 0);
     }},
    {3003, 1, 1, 2213, 2214,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreateEndOfSong(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, 0);
     }},
    {3005, 1, 2, 2217, 2218,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreateRepeatEnd(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, 0);
     }},
    {3007, 1, 3, 2221, 2222,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreateDecrescendoRegion(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, {}, {}, 0, 0, 0);
     }},
    {3009, 1, 4, 2197, 2198,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreateHighOctaveRegion(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, {}, {}, 0, 0, 0);
     }},
    {3011, 1, 5, 2201, 2202,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         return CreateRepeatContinue(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, {}, {}, 0, 0, 0, 0);
     }},
    {3013, 1, 6, 2205, 2206,
     [](const RegionMaker& m) -> std::shared_ptr<MusicObjectImpl> {
         // A custom space: factor 100, relative to the global width.
         return CreateScaleRegion(zt::ModelServices{m.context, m.song, m.notifier, m.undo}, {}, 0, 100, true, 0);
     }},
};

}  // namespace

RegionPalette::RegionPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : PrototypePalette(parent, "Regions", context, notifier, 2, 8) {
    // The pictures are added before the buttons that refer to them by number.
    zt::pictures::AddRegionPalettePictures();
    for (const RegionButtonRow& row : kRegionRows) {
        // The centred button passes column 0 only as a filler, since the explicit x of 18 decides
        // where it stands; its row still sets the height.
        if (row.column < 0)
            AddButton(row.id, 0, row.row, row.up, row.down, kRegionCentredX);
        else
            AddButton(row.id, row.column, row.row, row.up, row.down);
    }
}

void RegionPalette::OnClose() {
    // The frame's toggle hides the palette and remembers it as hidden; a palette without a frame
    // goes straight to the base class.
    if (IPaletteFrame* frame = GetFrame()) frame->CmToggleRegionPalette();
    Palette::OnClose();
}

void RegionPalette::Command(int id) {
    BeginCommand();
    for (const RegionButtonRow& row : kRegionRows) {
        if (row.id != id) continue;
        Light(id);
        // The services are fetched at each click, so the prototype belongs to the song that is
        // open now and not to the one that was open when the palette was built.
        HandOver(row.make(RegionMaker{m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager()}));
        return;
    }
    // An id without a row has already released the buttons and picked the note tool, and none is
    // lit again. Null makes the base class hand over the prototype of the last valid click, if
    // there was one.
    HandOver(nullptr);
}
