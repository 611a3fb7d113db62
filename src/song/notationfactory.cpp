/*
 * Keeps one shared set of makers, which installing overwrites in place.
 */
#include "song/notationfactory.h"

#include <utility>

namespace zt {
namespace {

NotationFactory& InstalledNotationFactory() {
    // Built on first call, so static initialisers may already use it.
    static NotationFactory factory;
    return factory;
}

}  // namespace

void InstallNotationFactory(NotationFactory factory) {
    InstalledNotationFactory() = std::move(factory);
}

const NotationFactory& GetNotationFactory() {
    return InstalledNotationFactory();
}

}  // namespace zt
