/*
 * Builds a double bar at a tick as a shared object.
 */
#include "notation/doublebar.h"

std::shared_ptr<DoubleBar> CreateDoubleBar(const zt::ModelServices& services, int tick) {
    return std::make_shared<DoubleBar>(services, tick);
}
