#include "display/displayclasses.h"

#include <memory>

#include "display/displaybeam.h"
#include "display/displayevent.h"
#include "display/displayguitartab.h"
#include "display/displaynote.h"
#include "display/displaytie.h"

namespace {

template <class Shown>
zt::DisplayObjectMaker MakerOf() {
    return [](const owl::TPoint& position, const owl::TRect& rect, const std::shared_ptr<MusicObjectImpl>& object,
              int kind, const std::shared_ptr<zt::IPageLine>& ruler,
              int index) -> std::shared_ptr<zt::IDisplayable> {
        return std::make_shared<Shown>(position, rect, object, kind, ruler, index);
    };
}

}  // namespace

void zt::InstallDisplayClasses() {
    InstallDisplayObjectMaker(DisplayClass::Tie, MakerOf<DisplayTie>());
    InstallDisplayObjectMaker(DisplayClass::Triplet, MakerOf<DisplayTriplet>());
    InstallDisplayObjectMaker(DisplayClass::Beam, MakerOf<DisplayBeam>());
    InstallDisplayObjectMaker(DisplayClass::Note, MakerOf<DisplayNote>());
    InstallDisplayObjectMaker(DisplayClass::Event, MakerOf<DisplayEvent>());
    InstallDisplayObjectMaker(DisplayClass::ChannelPressure, MakerOf<DisplayChannelPressure>());
    InstallDisplayObjectMaker(DisplayClass::PitchWheel, MakerOf<DisplayPitchWheel>());
    InstallDisplayObjectMaker(DisplayClass::SysEx, MakerOf<DisplaySysEx>());
    InstallDisplayObjectMaker(DisplayClass::GuitarTab, MakerOf<DisplayGuitarTab>());
}

void zt::UninstallDisplayClasses() {
    for (auto displayClass : {DisplayClass::Tie, DisplayClass::Triplet, DisplayClass::Beam, DisplayClass::Note,
                              DisplayClass::Event, DisplayClass::ChannelPressure, DisplayClass::PitchWheel,
                              DisplayClass::SysEx, DisplayClass::GuitarTab}) {
        InstallDisplayObjectMaker(displayClass, {});
    }
}
