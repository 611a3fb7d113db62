/*
 * Gives nine kinds of display object their own drawing class by registering one factory per kind.
 * MakerOf turns a class into such a factory, so a class takes part only if it can be built from
 * the same six arguments. Uninstalling walks the same nine kinds and puts an empty maker in place
 * of each.
 */
#include "display/displayclasses.h"

#include <memory>

#include "display/displaybeam.h"
#include "display/displayevent.h"
#include "display/displayguitartab.h"
#include "display/displaynote.h"
#include "display/displaytie.h"

// Named, not anonymous: the sources are compiled in batches.
namespace display_classes {

// The lambda captures nothing, so a maker carries no state and can be copied or kept for any
// length of time.
template <class Shown>
zt::DisplayObjectMaker MakerOf() {
    return [](const owl::TPoint& position, const owl::TRect& rect, const std::shared_ptr<MusicObjectImpl>& object,
              int kind, const std::shared_ptr<zt::IPageLine>& ruler, int index) -> std::shared_ptr<zt::IDisplayable> {
        return std::make_shared<Shown>(position, rect, object, kind, ruler, index);
    };
}

}  // namespace display_classes

void zt::InstallDisplayClasses() {
    InstallDisplayObjectMaker(DisplayClass::Tie, display_classes::MakerOf<DisplayTie>());
    InstallDisplayObjectMaker(DisplayClass::Triplet, display_classes::MakerOf<DisplayTriplet>());
    InstallDisplayObjectMaker(DisplayClass::Beam, display_classes::MakerOf<DisplayBeam>());
    InstallDisplayObjectMaker(DisplayClass::Note, display_classes::MakerOf<DisplayNote>());
    InstallDisplayObjectMaker(DisplayClass::Event, display_classes::MakerOf<DisplayEvent>());
    InstallDisplayObjectMaker(DisplayClass::ChannelPressure, display_classes::MakerOf<DisplayChannelPressure>());
    InstallDisplayObjectMaker(DisplayClass::PitchWheel, display_classes::MakerOf<DisplayPitchWheel>());
    InstallDisplayObjectMaker(DisplayClass::SysEx, display_classes::MakerOf<DisplaySysEx>());
    InstallDisplayObjectMaker(DisplayClass::GuitarTab, display_classes::MakerOf<DisplayGuitarTab>());
}

void zt::UninstallDisplayClasses() {
    // A kind installed above has to be listed here too, or its maker would stay in place after
    // uninstalling.
    for (auto displayClass :
         {DisplayClass::Tie, DisplayClass::Triplet, DisplayClass::Beam, DisplayClass::Note, DisplayClass::Event,
          DisplayClass::ChannelPressure, DisplayClass::PitchWheel, DisplayClass::SysEx, DisplayClass::GuitarTab}) {
        InstallDisplayObjectMaker(displayClass, {});
    }
}
