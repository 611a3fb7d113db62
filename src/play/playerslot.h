#pragma once
// The pair that the play timer ticks: the player and the event player it sends through, with
// the one lock that the tick, the player's own operations and the owner of the pair share.
// The lock lives here, outside the player, so that replacing or clearing the player under it
// never destroys the lock being held.

#include <memory>
#include <mutex>

#include "platform/timer/timerqueue.h"

class IPlayer;

namespace zt {
class IMidiEventPlayer;
}

struct PlayerSlot {
    std::shared_ptr<std::recursive_mutex> mutex = std::make_shared<std::recursive_mutex>();
    // Replaced or cleared only under the lock; the slot outlives every tick of its timer.
    std::shared_ptr<IPlayer> player;
    std::shared_ptr<zt::IMidiEventPlayer> eventPlayer;
};

// The timer callback; the parameter is the PlayerSlot.
void PlayerTimerCallback(PVOID parameter, BOOLEAN fired);

// Raises the timer resolution and starts the play timer of the slot's player, period and first
// due time `resolution` ms. A player that already has a timer keeps it: there is never a second
// one. False when there is no player or the timer cannot be made; the resolution is then
// lowered again at once.
bool StartPlayerTimer(PlayerSlot& slot, int resolution);
