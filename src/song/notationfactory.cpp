#include "song/notationfactory.h"

#include <utility>

namespace zt {
namespace {

NotationFactory& Installed() {
    static NotationFactory factory;
    return factory;
}

}  // namespace

void InstallNotationFactory(NotationFactory factory) { Installed() = std::move(factory); }

const NotationFactory& GetNotationFactory() { return Installed(); }

}  // namespace zt
