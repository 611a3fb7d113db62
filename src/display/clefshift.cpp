/*
 * Turns the clef in force at a tick into a pitch shift. The song's key signature list is asked
 * first; without a clef from it, the stave's own type goes through the same table.
 */
#include "display/clefshift.h"

#include <memory>

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/isong.h"
#include "notation/clef.h"
#include "song/keysiglist.h"
#include "song/stave.h"

namespace {

int ShiftOfClefType(int type) {
    switch (type) {
        case 0: return 3;
        case 1: return -3;
        case 2: return 0;
        case 3: return -1;
        default: return 0;
    }
}

}  // namespace

int ClefShiftAt(const zt::IContext* context, const Stave& stave, int tick) {
    if (tick == -1) return 3;
    const auto song = context ? context->GetSong() : nullptr;
    if (!song) {
        BOOST_LOG_TRIVIAL(error) << "clefshift.cpp " << __LINE__ << " attempting to lock song";
        return 3;
    }
    // The lookup takes a shared, non-const stave; one that no shared_ptr owns locks to null and
    // falls back to its type.
    const auto self = std::static_pointer_cast<Stave>(
        std::const_pointer_cast<MusicObjectImpl>(stave.weak_from_this().lock()));
    const auto* keys = song->GetKeySigList();
    const auto clef = self && keys ? std::dynamic_pointer_cast<CClef>(keys->GetClefAt(tick, self)) : nullptr;
    return ShiftOfClefType(clef ? clef->GetClefType() : stave.GetStaveType());
}
