/*
 * Keeps one connector factory for the whole program in a function-local static, empty until
 * InstallConnectorFactory moves one in.
 */
#include "song/connectorfactory.h"

#include <utility>

namespace zt {
namespace {

ConnectorFactory& Installed() {
    static ConnectorFactory factory;
    return factory;
}

}  // namespace

void InstallConnectorFactory(ConnectorFactory factory) {
    Installed() = std::move(factory);
}

const ConnectorFactory& GetConnectorFactory() {
    return Installed();
}

}  // namespace zt
