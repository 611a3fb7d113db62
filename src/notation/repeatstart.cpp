/*
 * Builds a repeat-start mark at a tick, returned under shared ownership.
 */
#include "notation/repeatstart.h"

std::shared_ptr<RepeatStart> CreateRepeatStart(const zt::ModelServices& services, int tick) {
    return std::make_shared<RepeatStart>(services, tick);
}
