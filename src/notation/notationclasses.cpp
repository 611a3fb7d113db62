/*
 * Gives the song model a factory whose one entry set here wraps CreateMarker and returns the
 * marker as its base type.
 */
#include "notation/notationclasses.h"

#include "notation/marker.h"
#include "song/notationfactory.h"

namespace zt {

void InstallNotationClasses() {
    NotationFactory factory;
    factory.createMarker = [](const zt::ModelServices& services, int tick,
                              unsigned code) -> std::shared_ptr<MusicObjectImpl> {
        return CreateMarker(services, tick, code);
    };
    InstallNotationFactory(std::move(factory));
}

}  // namespace zt
