/*
 * Plays a repeating four-beat click pattern from a timer-queue callback until it is stopped. Start
 * prepares the clicks, the output and two events before it creates the timer, because the first
 * callback may run at once on another thread. Stop deletes the queue, waits on both events, and
 * only then frees what the callback uses.
 */
#include "play/metronometestplayer.h"

#include <cstdio>

#include "platform/timer/event.h"
#include "platform/timer/timerqueue.h"

namespace zt::play {

MetronomeTestPlayer::MetronomeTestPlayer(ShortMessageSink sink) : m_sink(std::move(sink)) {}

MetronomeTestPlayer::~MetronomeTestPlayer() {
    Stop();
}

// Skips events that were not made, so Start can call it after a partial failure.
void MetronomeTestPlayer::CloseEvents() {
    for (HANDLE* event : {&m_completion, &m_idle}) {
        if (*event) CloseHandle(*event);
        *event = nullptr;
    }
}

int MetronomeTestPlayer::Start(unsigned device, const Click& down, const Click& up) {
    // A start while running keeps the old clicks and device.
    if (m_started) return 0;
    m_down = down;
    m_up = up;
    m_clickCount = 0;
    m_device = m_sink ? nullptr : GetSharedMidiOutHandle(device);
    m_completion = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    if (!m_completion) {
        std::printf("Second createEvent failed (%u)\n", static_cast<unsigned>(GetLastError()));
        return 1;
    }
    // Made signalled, so that Stop does not hang when no click has run yet.
    m_idle = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    if (!m_idle) {
        std::printf("Third CreateEvent failed (%u)\n", static_cast<unsigned>(GetLastError()));
        CloseEvents();
        return 1;
    }
    m_queue = CreateTimerQueue();
    if (!m_queue) {
        std::printf("CreateTimerQueue failed (%u)\n", static_cast<unsigned>(GetLastError()));
        CloseEvents();
        return 2;
    }
    HANDLE timer = nullptr;
    // Due time 0 sounds the first click immediately; the later ones follow at the period.
    if (!CreateTimerQueueTimer(&timer, m_queue, &MetronomeTestPlayer::TimerRoutine, this, 0, kPeriodMs,
                               WT_EXECUTEDEFAULT)) {
        std::printf("CreateTimerQueueTimer failed (%u)\n", static_cast<unsigned>(GetLastError()));
        DeleteTimerQueue(m_queue);
        m_queue = nullptr;
        CloseEvents();
        return 3;
    }
    m_started = true;
    return 0;
}

int MetronomeTestPlayer::Stop() {
    if (!m_started) return 0;
    // Given an event, the deletion does not wait itself; the event is set once the queue's
    // callbacks have finished. Stop must therefore not be called from the sink: it would wait for
    // the very click that is calling it.
    if (!DeleteTimerQueueEx(m_queue, m_completion))
        std::printf("DeleteTimerQueue failed (%u)\n", static_cast<unsigned>(GetLastError()));
    m_queue = nullptr;
    const HANDLE both[] = {m_completion, m_idle};
    if (WaitForMultipleObjects(2, both, TRUE, INFINITE) == WAIT_FAILED)
        std::printf("WaitForMultipleObjects failed (%u)\n", static_cast<unsigned>(GetLastError()));
    CloseEvents();
    m_device.reset();
    m_started = false;
    return 0;
}

void MetronomeTestPlayer::TimerRoutine(void* parameter, unsigned char) {
    auto* player = static_cast<MetronomeTestPlayer*>(parameter);
    if (!player) {
        std::printf("TimerRoutine playDataAsVoid is NULL\n");
        return;
    }
    player->Sound();
}

void MetronomeTestPlayer::Sound() {
    ResetEvent(m_idle);
    // Counts 0, 4 and 8 take the down click, the counts between them the up click.
    const Click& click = m_clickCount % 4 == 0 ? m_down : m_up;
    if (m_sink)
        PlaySingleNote(m_sink, click.channel, click.patch, click.pitch, click.velocity, click.durationMs);
    else
        PlaySingleNote(m_device, click.channel, click.patch, click.pitch, click.velocity, click.durationMs);
    ++m_clickCount;
    SetEvent(m_idle);
}

}  // namespace zt::play
