/*
 * Makes the mark from services and a tick, without track or stave.
 */
#include "notation/repeatend.h"

std::shared_ptr<RepeatEnd> CreateRepeatEnd(const zt::ModelServices& services, int tick) {
    return std::make_shared<RepeatEnd>(services, tick);
}
