#include "play/playerslot.h"

#include "platform/timer/timeperiod.h"
#include "play/imidieventplayer.h"
#include "play/iplayer.h"

void PlayerTimerCallback(PVOID parameter, BOOLEAN) {
    auto* slot = static_cast<PlayerSlot*>(parameter);
    if (!slot) return;
    const std::lock_guard lock(*slot->mutex);
    // Copies, so that the pair stays whole for the tick even if the player drops its own.
    const auto player = slot->player;
    const auto eventPlayer = slot->eventPlayer;
    // Without a player the owner has ended the pass already and wants no further notice.
    if (!player || !eventPlayer) return;
    player->OnTimerTick(*eventPlayer);
}

bool StartPlayerTimer(PlayerSlot& slot, int resolution) {
    if (resolution <= 0) return false;
    const std::lock_guard lock(*slot.mutex);
    const auto player = slot.player;
    if (!player) return false;
    if (player->HasTimer()) return true;
    const auto period = static_cast<UINT>(resolution);
    timeBeginPeriod(period);
    HANDLE queue = CreateTimerQueue();
    if (!queue) {
        timeEndPeriod(period);
        return false;
    }
    // The clock starts before the timer, so that no tick comes before its own time.
    player->SetTimerResolution(resolution);
    player->StartClock();
    HANDLE timer = nullptr;
    if (!CreateTimerQueueTimer(&timer, queue, PlayerTimerCallback, &slot, period, period, WT_EXECUTEDEFAULT)) {
        DeleteTimerQueue(queue);
        timeEndPeriod(period);
        return false;
    }
    player->SetTimerQueue(queue);
    return true;
}
