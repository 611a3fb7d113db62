// The sound server's client library is opened when the built-in synthesizer first connects,
// not at the program's start: it brings a dozen others with it (codecs, sound files, the
// system journal), which the first window would wait for. As with FluidSynth, the functions
// the synthesizer's output calls are defined here under the library's own names and pass each
// call on to the library. Without the library no main loop is made, and the synthesizer goes on
// as when no sound server answers.

#include <pulse/pulseaudio.h>

#include "platform/midi/lazylibrary_p.h"

namespace {

// Used only as a template argument: its two constants travel with the type, so no object of it is
// made here.
struct PulseAudio {
    static constexpr const char* kFile = "libpulse.so.0";
    static constexpr const char* kWhat = "The sound server's library";
};

// Ours is the address of the definition below that makes the call, and name is that same function
// spelled out. The two must be changed together, since the compiler does not compare the string
// with the pointer. A result that tests false means there is nothing to call, and each definition
// then gives its caller an ordinary failure.
template <auto Ours>
auto FromPulse(const char* name) {
    return zt::midi::LibraryFunction<PulseAudio, Ours>(name);
}

}  // namespace

extern "C" {

// Null here ends PulseOutput's Connect at its first step, before it takes the loop's lock or makes
// a context.
pa_threaded_mainloop* pa_threaded_mainloop_new(void) {
    const auto f = FromPulse<&pa_threaded_mainloop_new>("pa_threaded_mainloop_new");
    return f ? f() : nullptr;
}

void pa_threaded_mainloop_free(pa_threaded_mainloop* m) {
    if (const auto f = FromPulse<&pa_threaded_mainloop_free>("pa_threaded_mainloop_free")) f(m);
}

// Callers test for a negative result, so -1 reads as a failed start and not as success, which is
// 0.
int pa_threaded_mainloop_start(pa_threaded_mainloop* m) {
    const auto f = FromPulse<&pa_threaded_mainloop_start>("pa_threaded_mainloop_start");
    return f ? f(m) : -1;
}

// Joins the loop's thread, so it must be called without the loop's lock and not from a callback;
// Impl's destructor calls it before it takes the stream and context apart.
void pa_threaded_mainloop_stop(pa_threaded_mainloop* m) {
    if (const auto f = FromPulse<&pa_threaded_mainloop_stop>("pa_threaded_mainloop_stop")) f(m);
}

void pa_threaded_mainloop_lock(pa_threaded_mainloop* m) {
    if (const auto f = FromPulse<&pa_threaded_mainloop_lock>("pa_threaded_mainloop_lock")) f(m);
}

void pa_threaded_mainloop_unlock(pa_threaded_mainloop* m) {
    if (const auto f = FromPulse<&pa_threaded_mainloop_unlock>("pa_threaded_mainloop_unlock")) f(m);
}

// The caller must hold the lock, which is released during the wait and taken again before the
// return. Without the function this returns at once, so a waiting loop ends only because the state
// getters below then report failure.
void pa_threaded_mainloop_wait(pa_threaded_mainloop* m) {
    if (const auto f = FromPulse<&pa_threaded_mainloop_wait>("pa_threaded_mainloop_wait")) f(m);
}

void pa_threaded_mainloop_signal(pa_threaded_mainloop* m, int wait_for_accept) {
    if (const auto f = FromPulse<&pa_threaded_mainloop_signal>("pa_threaded_mainloop_signal")) f(m, wait_for_accept);
}

// The table returned holds function pointers of its own: the output's defer_new, defer_enable and
// defer_free calls go through it and need no definition here.
pa_mainloop_api* pa_threaded_mainloop_get_api(pa_threaded_mainloop* m) {
    const auto f = FromPulse<&pa_threaded_mainloop_get_api>("pa_threaded_mainloop_get_api");
    return f ? f(m) : nullptr;
}

pa_context* pa_context_new(pa_mainloop_api* mainloop, const char* name) {
    const auto f = FromPulse<&pa_context_new>("pa_context_new");
    return f ? f(mainloop, name) : nullptr;
}

void pa_context_unref(pa_context* c) {
    if (const auto f = FromPulse<&pa_context_unref>("pa_context_unref")) f(c);
}

void pa_context_set_state_callback(pa_context* c, pa_context_notify_cb_t cb, void* userdata) {
    if (const auto f = FromPulse<&pa_context_set_state_callback>("pa_context_set_state_callback")) f(c, cb, userdata);
}

int pa_context_connect(pa_context* c, const char* server, pa_context_flags_t flags, const pa_spawn_api* api) {
    const auto f = FromPulse<&pa_context_connect>("pa_context_connect");
    return f ? f(c, server, flags, api) : -1;
}

void pa_context_disconnect(pa_context* c) {
    if (const auto f = FromPulse<&pa_context_disconnect>("pa_context_disconnect")) f(c);
}

// PA_CONTEXT_FAILED is not a good state, so Connect's loop gives up; a state such as
// PA_CONTEXT_CONNECTING would keep it going round for ever.
pa_context_state_t pa_context_get_state(const pa_context* c) {
    const auto f = FromPulse<&pa_context_get_state>("pa_context_get_state");
    return f ? f(c) : PA_CONTEXT_FAILED;
}

void pa_operation_unref(pa_operation* o) {
    if (const auto f = FromPulse<&pa_operation_unref>("pa_operation_unref")) f(o);
}

pa_stream* pa_stream_new(pa_context* c, const char* name, const pa_sample_spec* ss, const pa_channel_map* map) {
    const auto f = FromPulse<&pa_stream_new>("pa_stream_new");
    return f ? f(c, name, ss, map) : nullptr;
}

void pa_stream_unref(pa_stream* s) {
    if (const auto f = FromPulse<&pa_stream_unref>("pa_stream_unref")) f(s);
}

int pa_stream_connect_playback(pa_stream* s, const char* dev, const pa_buffer_attr* attr, pa_stream_flags_t flags,
                               const pa_cvolume* volume, pa_stream* sync_stream) {
    const auto f = FromPulse<&pa_stream_connect_playback>("pa_stream_connect_playback");
    return f ? f(s, dev, attr, flags, volume, sync_stream) : -1;
}

int pa_stream_disconnect(pa_stream* s) {
    const auto f = FromPulse<&pa_stream_disconnect>("pa_stream_disconnect");
    return f ? f(s) : -1;
}

void pa_stream_set_write_callback(pa_stream* p, pa_stream_request_cb_t cb, void* userdata) {
    if (const auto f = FromPulse<&pa_stream_set_write_callback>("pa_stream_set_write_callback")) f(p, cb, userdata);
}

void pa_stream_set_underflow_callback(pa_stream* p, pa_stream_notify_cb_t cb, void* userdata) {
    if (const auto f = FromPulse<&pa_stream_set_underflow_callback>("pa_stream_set_underflow_callback"))
        f(p, cb, userdata);
}

// Null means no operation was started. Callers unref only a non-null result and carry on with the
// buffer as it was.
pa_operation* pa_stream_set_buffer_attr(pa_stream* s, const pa_buffer_attr* attr, pa_stream_success_cb_t cb,
                                        void* userdata) {
    const auto f = FromPulse<&pa_stream_set_buffer_attr>("pa_stream_set_buffer_attr");
    return f ? f(s, attr, cb, userdata) : nullptr;
}

// Here null counts for more than with the buffer or flush calls: Resume replaces the stream, and
// Pause drops it.
pa_operation* pa_stream_cork(pa_stream* s, int b, pa_stream_success_cb_t cb, void* userdata) {
    const auto f = FromPulse<&pa_stream_cork>("pa_stream_cork");
    return f ? f(s, b, cb, userdata) : nullptr;
}

pa_operation* pa_stream_flush(pa_stream* s, pa_stream_success_cb_t cb, void* userdata) {
    const auto f = FromPulse<&pa_stream_flush>("pa_stream_flush");
    return f ? f(s, cb, userdata) : nullptr;
}

// PA_STREAM_FAILED makes OpenCorked drop the stream instead of waiting, and Resume make a new one.
pa_stream_state_t pa_stream_get_state(const pa_stream* p) {
    const auto f = FromPulse<&pa_stream_get_state>("pa_stream_get_state");
    return f ? f(p) : PA_STREAM_FAILED;
}

void pa_stream_set_state_callback(pa_stream* s, pa_stream_notify_cb_t cb, void* userdata) {
    if (const auto f = FromPulse<&pa_stream_set_state_callback>("pa_stream_set_state_callback")) f(s, cb, userdata);
}

// On -1 neither data nor nbytes is set, so the caller must test the result before it uses the
// buffer; Write returns at once.
int pa_stream_begin_write(pa_stream* p, void** data, size_t* nbytes) {
    const auto f = FromPulse<&pa_stream_begin_write>("pa_stream_begin_write");
    return f ? f(p, data, nbytes) : -1;
}

// Gives back a region from pa_stream_begin_write that will not be written. Write needs it when
// less than a frame fits: with 8-byte frames, 7 bytes round down to 0.
int pa_stream_cancel_write(pa_stream* p) {
    const auto f = FromPulse<&pa_stream_cancel_write>("pa_stream_cancel_write");
    return f ? f(p) : -1;
}

int pa_stream_write(pa_stream* p, const void* data, size_t nbytes, pa_free_cb_t free_cb, int64_t offset,
                    pa_seek_mode_t seek) {
    const auto f = FromPulse<&pa_stream_write>("pa_stream_write");
    return f ? f(p, data, nbytes, free_cb, offset, seek) : -1;
}

}  // extern "C"
