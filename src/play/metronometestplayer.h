#pragma once
// The Metronome dialog's test: clicks every 500 ms on a timer-queue thread, a down click on
// every fourth (the first included) and up clicks between, whatever the song's time signature.

#include <cstdint>
#include <memory>

#include "platform/timer/handles.h"
#include "play/noteplayer.h"

namespace zt::play {

class MetronomeTestPlayer {
public:
    struct Click {
        int channel = 0;
        int patch = 0;
        int pitch = 0;
        int velocity = 0;
        std::int32_t durationMs = 0;
    };
    static constexpr std::uint32_t kPeriodMs = 500;

    // Clicks go to the device given at Start; with a sink (tests), to the sink instead.
    explicit MetronomeTestPlayer(ShortMessageSink sink = {});
    ~MetronomeTestPlayer();
    MetronomeTestPlayer(const MetronomeTestPlayer&) = delete;
    MetronomeTestPlayer& operator=(const MetronomeTestPlayer&) = delete;

    // 0 started or already running; 1 an event, 2 the timer queue, 3 the timer could not be made.
    int Start(unsigned device, const Click& down, const Click& up);
    // Returns once no click runs and none will start again; 0 always.
    int Stop();
    bool IsStarted() const { return m_started; }
    int GetClickCount() const { return m_clickCount; }

    // The timer's callback; the parameter is the player.
    static void TimerRoutine(void* parameter, unsigned char fired);

private:
    void Sound();
    void CloseEvents();

    ShortMessageSink m_sink;
    int m_clickCount = 0;
    std::shared_ptr<SharedMidiOutHandle> m_device;
    Click m_down;
    Click m_up;
    HANDLE m_queue = nullptr;
    HANDLE m_completion = nullptr;
    HANDLE m_idle = nullptr;
    bool m_started = false;
};

}  // namespace zt::play
