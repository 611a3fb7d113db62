#include "song/pitchutils.h"

#include <string>

#include <boost/log/trivial.hpp>

#include "core/logsource.h"
#include "song/stave.h"

namespace {

std::string NameOf(const std::shared_ptr<Stave>& stave) {
    return stave ? stave->GetName() : std::string();
}

}  // namespace

int DisplayPitchToPitch(const std::shared_ptr<Stave>& stave, int mode, int displayPitch) {
    if (mode == kDisplayPitchPlacement) {
        const int tone = displayPitch - kDisplayPitchToneShift;
        BOOST_LOG_TRIVIAL(info) << zt::LogAt("pitchutils", 28) << " DisplayPitchToPitch"
                                << " pitch " << displayPitch << " -> " << tone << " " << NameOf(stave);
        return tone;
    }
    if (mode == kClefPlacement) {
        BOOST_LOG_TRIVIAL(info) << zt::LogAt("pitchutils", 33) << " DisplayPitchToPitch"
                                << " pitch " << displayPitch << " " << NameOf(stave);
        return displayPitch;
    }
    return 0;
}

int PitchToDisplayPitch(const std::shared_ptr<Stave>& stave, int mode, int tone) {
    if (mode == kClefPlacement) return tone;
    const int displayPitch = tone + kDisplayPitchToneShift;
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("pitchutils", 52) << " PitchToDisplayPitch"
                            << " pitch " << tone << " -> " << displayPitch << " " << NameOf(stave);
    return displayPitch;
}

StavePosition GetStavePositionForY(const zt::IStavePlacement& staves, const std::shared_ptr<Stave>& stave, int tick,
                                   int mode, int y) {
    if (mode == kDisplayPitchPlacement) return staves.YToDisplayPitch(stave, y);
    return staves.YToStavePosition(stave, y, tick);
}

int GetYForStavePosition(const zt::IStavePlacement& staves, int tick, int mode, const StavePosition& position) {
    if (mode == kDisplayPitchPlacement) return staves.DisplayPitchToY(position.stave, position.displayPitch);
    return staves.StavePositionToY(position.stave, tick, position.displayPitch);
}
