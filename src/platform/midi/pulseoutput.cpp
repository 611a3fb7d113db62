// The playback stream over libpulse's threaded main loop. Everything on the stream happens
// under the loop's lock; the loop's own thread runs the server's requests.

#include "platform/midi/pulseoutput_p.h"

#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sched.h>

#include <boost/log/trivial.hpp>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <thread>
#include <utility>

namespace zt::midi {

namespace {

constexpr std::size_t kFrameBytes = 2 * sizeof(float);
// The same level as the play timer's: above ordinary work, below the sound server's.
constexpr int kRealTimePriority = 10;
// Shortfalls this close together come from the same delay of the server's.
constexpr std::chrono::seconds kOneDelay{1};
// The server's output block while the stream is corked.
constexpr std::chrono::milliseconds kIdleBlock{100};

std::uint32_t BytesIn(std::chrono::microseconds span, double sampleRate) {
    const auto frames = static_cast<std::uint32_t>(static_cast<double>(span.count()) * sampleRate / 1e6);
    return std::max<std::uint32_t>(frames, 64) * static_cast<std::uint32_t>(kFrameBytes);
}

// Every core has work waiting: a sound server whose threads are not all real-time then falls
// behind now and then by up to a scheduling period (about 100 ms).
bool MachineIsBusy() {
    std::ifstream file("/proc/loadavg");
    double load = 0;
    if (!(file >> load)) return false;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 && load >= static_cast<double>(cores);
}

class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

}  // namespace

struct PulseOutput::Impl {
    Params params;
    Pull pull;
    pa_threaded_mainloop* loop = nullptr;
    bool loopRunning = false;
    pa_context* context = nullptr;
    pa_defer_event* dropEvent = nullptr;
    // Under the loop's lock.
    pa_stream* stream = nullptr;
    bool newStream = false;
    bool priorityAsked = false;
    // How far the buffer has grown (0 the quiet machine's, 1 the busy one's, 2 the longest),
    // and how far it stays grown for the rest of the output's life, after shortfalls.
    std::atomic<int> growth{0};
    int growthForGood = 0;
    std::chrono::steady_clock::time_point grownAt{};
    // Start and the stream's going meet through these two: a Start counts itself and then
    // reads whether a stream plays; a drop clears that and then checks that no Start came
    // since the sound died away. One of the two always sees the other.
    std::atomic<bool> playing{false};
    std::atomic<unsigned> starts{0};
    unsigned startsWhenSilent = 0;
    std::atomic<int> underruns{0};

    ~Impl() {
        if (loop && loopRunning) pa_threaded_mainloop_stop(loop);
        // The loop's thread has ended: nothing runs beside this.
        DropStream();
        if (dropEvent) pa_threaded_mainloop_get_api(loop)->defer_free(dropEvent);
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop) pa_threaded_mainloop_free(loop);
    }

    static void Signal(pa_context*, void* data) {
        pa_threaded_mainloop_signal(static_cast<Impl*>(data)->loop, 0);
    }

    bool Connect() {
        loop = pa_threaded_mainloop_new();
        if (!loop) return false;
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop);
        context = pa_context_new(api, "Zentavo");
        if (!context) return false;
        pa_context_set_state_callback(context, &Signal, this);
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
        LoopLock lock(loop);
        if (pa_threaded_mainloop_start(loop) < 0) return false;
        loopRunning = true;
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY) break;
            if (!PA_CONTEXT_IS_GOOD(state)) return false;
            pa_threaded_mainloop_wait(loop);
        }
        dropEvent = api->defer_new(api, &DropWhenStillSilent, this);
        if (!dropEvent) return false;
        api->defer_enable(dropEvent, 0);
        return true;
    }

    pa_buffer_attr BufferAttr() const {
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = BytesIn(Buffer(), params.sampleRate);
        // Playing from the start and on through a shortfall keeps the stream on the clock: a
        // late write loses its late part instead of delaying everything after it.
        attr.prebuf = 0;
        attr.minreq = BytesIn(growth > 0 ? params.busyRequest : params.request, params.sampleRate);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        return attr;
    }

    // In silence the stream asks for long blocks, so that the server's output need not wake
    // often for it; that much it may have worked ahead when the sound comes back.
    pa_buffer_attr IdleBufferAttr() const {
        pa_buffer_attr attr = BufferAttr();
        attr.tlength = BytesIn(kIdleBlock, params.sampleRate);
        attr.minreq = attr.tlength;
        return attr;
    }

    std::chrono::microseconds Buffer() const {
        const int steps = growth;
        return std::max(params.buffer, steps >= 2 ? params.longestBuffer : steps == 1 ? params.busyBuffer : params.buffer);
    }

    // Under the loop's lock. A stream made corked waits, ready, for the first sound.
    void CreateStream(bool corked) {
        if (stream || pa_context_get_state(context) != PA_CONTEXT_READY) return;
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(params.sampleRate), 2};
        stream = pa_stream_new(context, "Zentavo Synthesizer", &spec, nullptr);
        if (!stream) return;
        pa_stream_set_state_callback(stream, &StreamChanged, this);
        pa_stream_set_write_callback(stream, &Write, this);
        pa_stream_set_underflow_callback(stream, &Underflow, this);
        growth = std::max(growthForGood, MachineIsBusy() ? 1 : 0);
        const pa_buffer_attr attr = corked ? IdleBufferAttr() : BufferAttr();
        // The server's thread that takes the sound from the stream is real-time, the one that
        // brings it there is not always: only the stream's own queue bridges a delay of the
        // latter. Asked for early, the output's part is one request long and the queue holds
        // the whole buffer (rather than half of it, as when the server splits the latency).
        auto flags = PA_STREAM_EARLY_REQUESTS;
        if (corked) flags = static_cast<pa_stream_flags_t>(flags | PA_STREAM_START_CORKED);
        if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            DropStream();
            return;
        }
        newStream = true;
        playing = !corked;
    }

    // Under the loop's lock. A server whose output has no stream of its own works ahead by as
    // much as it likes (two seconds on some) and cannot take that back for a stream that joins
    // later: that stream's first sound comes after all of it. A stream kept, corked, in
    // silence holds the server's output to its own buffer, and its sound starts at once.
    void Resume() {
        if (!stream || pa_stream_get_state(stream) != PA_STREAM_READY) {
            DropStream();
            CreateStream(false);
            return;
        }
        growth = std::max(growthForGood, MachineIsBusy() ? 1 : 0);
        SetBufferAttr(BufferAttr());
        // What was queued when the sound stopped is the end of that silence: it goes.
        if (pa_operation* operation = pa_stream_flush(stream, nullptr, nullptr)) pa_operation_unref(operation);
        pa_operation* operation = pa_stream_cork(stream, 0, nullptr, nullptr);
        if (!operation) {
            DropStream();
            CreateStream(false);
            return;
        }
        pa_operation_unref(operation);
        newStream = true;
        playing = true;
    }

    static void StreamChanged(pa_stream*, void* data) {
        pa_threaded_mainloop_signal(static_cast<Impl*>(data)->loop, 0);
    }

    // Under the loop's lock: a stream for the sound to come, corked until then.
    void OpenCorked() {
        CreateStream(true);
        while (stream) {
            const pa_stream_state_t state = pa_stream_get_state(stream);
            if (state == PA_STREAM_READY) return;
            if (!PA_STREAM_IS_GOOD(state)) {
                DropStream();
                return;
            }
            pa_threaded_mainloop_wait(loop);
        }
    }

    // Under the loop's lock, or once the loop has stopped.
    void DropStream() {
        if (!stream) return;
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }

    static void DropWhenStillSilent(pa_mainloop_api* api, pa_defer_event* event, void* data) {
        api->defer_enable(event, 0);
        auto* self = static_cast<Impl*>(data);
        self->playing = false;
        if (self->starts.load() != self->startsWhenSilent) {
            self->playing = true;
            return;
        }
        self->Pause();
    }

    // Under the loop's lock.
    void SetBufferAttr(const pa_buffer_attr& attr) {
        if (pa_operation* operation = pa_stream_set_buffer_attr(stream, &attr, nullptr, nullptr))
            pa_operation_unref(operation);
    }

    // Under the loop's lock.
    void Pause() {
        if (!stream) return;
        SetBufferAttr(IdleBufferAttr());
        pa_operation* operation = pa_stream_cork(stream, 1, nullptr, nullptr);
        if (operation) {
            pa_operation_unref(operation);
            return;
        }
        DropStream();
    }

    void RaisePriority() {
        if (std::exchange(priorityAsked, true)) return;
        // Where the system allows it; otherwise the thread keeps the normal priority.
        sched_param priority{};
        priority.sched_priority = kRealTimePriority;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
    }

    static void Write(pa_stream* s, std::size_t bytes, void* data) {
        auto* self = static_cast<Impl*>(data);
        self->RaisePriority();
        // Taken before the pulls: a message that comes after them counts as a start since.
        const unsigned startsBefore = self->starts.load();
        bool sounding = true;
        while (bytes >= kFrameBytes) {
            void* buffer = nullptr;
            std::size_t size = bytes;
            if (pa_stream_begin_write(s, &buffer, &size) < 0 || !buffer) return;
            size = std::min(size, bytes);
            size -= size % kFrameBytes;
            if (size == 0) {
                pa_stream_cancel_write(s);
                return;
            }
            sounding = self->pull(static_cast<float*>(buffer), static_cast<int>(size / kFrameBytes),
                                  std::exchange(self->newStream, false), self->Buffer() - self->params.buffer);
            pa_stream_write(s, buffer, size, nullptr, 0, PA_SEEK_RELATIVE);
            bytes -= size;
        }
        if (sounding) return;
        self->startsWhenSilent = startsBefore;
        pa_threaded_mainloop_get_api(self->loop)->defer_enable(self->dropEvent, 1);
    }

    // The server ran dry: the sound it could not wait for is lost; from now on the buffer is
    // a step longer, so that the next delay of the same kind is bridged.
    static void Underflow(pa_stream* s, void* data) {
        auto* self = static_cast<Impl*>(data);
        ++self->underruns;
        // One delay of the server's can end in several shortfalls: it grows the buffer once.
        const auto now = std::chrono::steady_clock::now();
        if (now - self->grownAt < kOneDelay) return;
        const std::chrono::microseconds before = self->Buffer();
        self->growth = std::min(self->growth + 1, 2);
        self->growthForGood = self->growth;
        if (self->Buffer() == before) return;
        self->grownAt = now;
        BOOST_LOG_TRIVIAL(info) << "The sound server ran short of the synthesizer's sound: its buffer grows to "
                                << self->Buffer().count() / 1000 << " ms.";
        const pa_buffer_attr attr = self->BufferAttr();
        if (pa_operation* operation = pa_stream_set_buffer_attr(s, &attr, nullptr, nullptr))
            pa_operation_unref(operation);
    }
};

PulseOutput::PulseOutput(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
PulseOutput::~PulseOutput() = default;

std::unique_ptr<PulseOutput> PulseOutput::Open(const Params& params, Pull pull) {
    auto impl = std::make_unique<Impl>();
    impl->params = params;
    impl->pull = std::move(pull);
    if (!impl->Connect()) return nullptr;
    {
        LoopLock lock(impl->loop);
        impl->OpenCorked();
    }
    return std::unique_ptr<PulseOutput>(new PulseOutput(std::move(impl)));
}

void PulseOutput::Start() {
    ++m_impl->starts;
    if (m_impl->playing.load()) return;
    LoopLock lock(m_impl->loop);
    m_impl->Resume();
}

bool PulseOutput::IsPlaying() const {
    return m_impl->playing.load();
}

int PulseOutput::Underruns() const {
    return m_impl->underruns.load();
}

std::chrono::microseconds PulseOutput::Buffer() const {
    return m_impl->Buffer();
}

}  // namespace zt::midi
