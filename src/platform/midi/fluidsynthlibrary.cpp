// FluidSynth is opened on the built-in synthesizer's first use, not at the program's start:
// the library brings some forty others with it (audio drivers, codecs, OpenMP), and linking
// them all before the first window costs more than everything else the start does. The
// functions the synthesizer calls are defined here under the library's own names and pass
// each call on to the library, opened the first time one is made. Without the library every
// call fails as the library's own would, and the synthesizer says it could not be started.

#include <fluidsynth.h>

#include "platform/midi/fluidsynthlibrary_p.h"
#include "platform/midi/lazylibrary_p.h"

namespace {

// The tag the templates of lazylibrary_p.h are instantiated with. They keep one handle per tag
// type, so every function below and the OpenMP lookup share one dlopen.
struct FluidSynth {
    // The run-time name carries the interface number 3, so a library with another binary interface
    // is not opened against the declarations of the included header.
    static constexpr const char* kFile = "libfluidsynth.so.3";
    // Opens the error line in the log, which appears at most once: the open is tried a single
    // time, and its failure holds until the program ends.
    static constexpr const char* kWhat = "The software synthesizer's library";
};

// Ours is the function's address, not just its type, because LibraryFunction keeps a static
// pointer per instantiation. fluid_synth_noteon, fluid_synth_key_pressure and fluid_synth_cc have
// the same type and would otherwise share the pointer of whichever was called first.
template <auto Ours>
auto FromFluidSynth(const char* name) {
    // The name is looked up on an instantiation's first call only; after that the stored pointer
    // comes back and name is not read.
    return zt::midi::LibraryFunction<FluidSynth, Ours>(name);
}

// The OpenMP runtime FluidSynth brings, found through the library so that it is the one
// FluidSynth's parallel regions use.
template <class Function>
Function FromFluidSynthsOpenMp(const char* name) {
    void* handle = zt::midi::LibraryHandle<FluidSynth>();
    // dlsym on a handle also searches the libraries that one depends on, which is how the OpenMP
    // runtime is reached. The null test matters: on Linux a null handle means a search through the
    // whole program.
    return reinterpret_cast<Function>(handle ? dlsym(handle, name) : nullptr);
}

}  // namespace

namespace zt::midi {

// The thread count OpenMP reads and sets here belongs to the calling thread, so the object has to
// be destroyed on the thread that made it.
OneOpenMpThread::OneOpenMpThread() {
    const auto maxThreads = FromFluidSynthsOpenMp<int (*)()>("omp_get_max_threads");
    const auto setThreads = FromFluidSynthsOpenMp<void (*)(int)>("omp_set_num_threads");
    // Both functions or neither: without the first there would be no count to put back.
    // m_setThreads then stays null, and the destructor does nothing.
    if (!maxThreads || !setThreads) return;
    // The old count has to be read before it is overwritten: with 8 threads allowed, 8 is stored,
    // 1 is set, and the destructor sets 8 again.
    m_previous = maxThreads();
    m_setThreads = setThreads;
    m_setThreads(1);
}

OneOpenMpThread::~OneOpenMpThread() {
    if (m_setThreads) m_setThreads(m_previous);
}

}  // namespace zt::midi

extern "C" {

// Here and below the compiler holds each definition to the declaration in fluidsynth.h. The lookup
// goes through the library's handle, so it finds the library's function and not this one of the
// same name.
fluid_log_function_t fluid_set_log_function(int level, fluid_log_function_t fun, void* data) {
    const auto f = FromFluidSynth<&fluid_set_log_function>("fluid_set_log_function");
    return f ? f(level, fun, data) : nullptr;
}

fluid_settings_t* new_fluid_settings(void) {
    const auto f = FromFluidSynth<&new_fluid_settings>("new_fluid_settings");
    return f ? f() : nullptr;
}

// Without the library no settings were ever created, so there is nothing to free; the other two
// delete functions rest on the same.
void delete_fluid_settings(fluid_settings_t* settings) {
    if (const auto f = FromFluidSynth<&delete_fluid_settings>("delete_fluid_settings")) f(settings);
}

int fluid_settings_setint(fluid_settings_t* settings, const char* name, int val) {
    const auto f = FromFluidSynth<&fluid_settings_setint>("fluid_settings_setint");
    return f ? f(settings, name, val) : FLUID_FAILED;
}

int fluid_settings_setnum(fluid_settings_t* settings, const char* name, double val) {
    const auto f = FromFluidSynth<&fluid_settings_setnum>("fluid_settings_setnum");
    return f ? f(settings, name, val) : FLUID_FAILED;
}

int fluid_settings_setstr(fluid_settings_t* settings, const char* name, const char* str) {
    const auto f = FromFluidSynth<&fluid_settings_setstr>("fluid_settings_setstr");
    return f ? f(settings, name, str) : FLUID_FAILED;
}

// Without the library func is never called, so whatever data points to stays as the caller set it.
void fluid_settings_foreach_option(fluid_settings_t* settings, const char* name, void* data,
                                   fluid_settings_foreach_option_t func) {
    if (const auto f = FromFluidSynth<&fluid_settings_foreach_option>("fluid_settings_foreach_option"))
        f(settings, name, data, func);
}

fluid_synth_t* new_fluid_synth(fluid_settings_t* settings) {
    const auto f = FromFluidSynth<&new_fluid_synth>("new_fluid_synth");
    return f ? f(settings) : nullptr;
}

void delete_fluid_synth(fluid_synth_t* synth) {
    if (const auto f = FromFluidSynth<&delete_fluid_synth>("delete_fluid_synth")) f(synth);
}

// Success is the SoundFont's id rather than FLUID_OK, so a caller has to compare with
// FLUID_FAILED.
int fluid_synth_sfload(fluid_synth_t* synth, const char* filename, int reset_presets) {
    const auto f = FromFluidSynth<&fluid_synth_sfload>("fluid_synth_sfload");
    return f ? f(synth, filename, reset_presets) : FLUID_FAILED;
}

int fluid_synth_noteon(fluid_synth_t* synth, int chan, int key, int vel) {
    const auto f = FromFluidSynth<&fluid_synth_noteon>("fluid_synth_noteon");
    return f ? f(synth, chan, key, vel) : FLUID_FAILED;
}

int fluid_synth_noteoff(fluid_synth_t* synth, int chan, int key) {
    const auto f = FromFluidSynth<&fluid_synth_noteoff>("fluid_synth_noteoff");
    return f ? f(synth, chan, key) : FLUID_FAILED;
}

int fluid_synth_key_pressure(fluid_synth_t* synth, int chan, int key, int val) {
    const auto f = FromFluidSynth<&fluid_synth_key_pressure>("fluid_synth_key_pressure");
    return f ? f(synth, chan, key, val) : FLUID_FAILED;
}

int fluid_synth_cc(fluid_synth_t* synth, int chan, int ctrl, int val) {
    const auto f = FromFluidSynth<&fluid_synth_cc>("fluid_synth_cc");
    return f ? f(synth, chan, ctrl, val) : FLUID_FAILED;
}

int fluid_synth_program_change(fluid_synth_t* synth, int chan, int program) {
    const auto f = FromFluidSynth<&fluid_synth_program_change>("fluid_synth_program_change");
    return f ? f(synth, chan, program) : FLUID_FAILED;
}

int fluid_synth_channel_pressure(fluid_synth_t* synth, int chan, int val) {
    const auto f = FromFluidSynth<&fluid_synth_channel_pressure>("fluid_synth_channel_pressure");
    return f ? f(synth, chan, val) : FLUID_FAILED;
}

int fluid_synth_pitch_bend(fluid_synth_t* synth, int chan, int val) {
    const auto f = FromFluidSynth<&fluid_synth_pitch_bend>("fluid_synth_pitch_bend");
    return f ? f(synth, chan, val) : FLUID_FAILED;
}

// Without the library neither response_len nor handled is written; the caller may read them only
// after a result other than FLUID_FAILED.
int fluid_synth_sysex(fluid_synth_t* synth, const char* data, int len, char* response, int* response_len,
                      int* handled, int dryrun) {
    const auto f = FromFluidSynth<&fluid_synth_sysex>("fluid_synth_sysex");
    return f ? f(synth, data, len, response, response_len, handled, dryrun) : FLUID_FAILED;
}

int fluid_synth_system_reset(fluid_synth_t* synth) {
    const auto f = FromFluidSynth<&fluid_synth_system_reset>("fluid_synth_system_reset");
    return f ? f(synth) : FLUID_FAILED;
}

int fluid_synth_all_notes_off(fluid_synth_t* synth, int chan) {
    const auto f = FromFluidSynth<&fluid_synth_all_notes_off>("fluid_synth_all_notes_off");
    return f ? f(synth, chan) : FLUID_FAILED;
}

void fluid_synth_set_gain(fluid_synth_t* synth, float gain) {
    if (const auto f = FromFluidSynth<&fluid_synth_set_gain>("fluid_synth_set_gain")) f(synth, gain);
}

// A count has no failure value, so a missing library counts as no voices: a caller waiting for the
// sound to die away sees silence instead of -1.
int fluid_synth_get_active_voice_count(fluid_synth_t* synth) {
    const auto f = FromFluidSynth<&fluid_synth_get_active_voice_count>("fluid_synth_get_active_voice_count");
    return f ? f(synth) : 0;
}

// When the library is missing both buffers keep their former contents; the result is the only sign
// that no sound was written.
int fluid_synth_write_float(fluid_synth_t* synth, int len, void* lout, int loff, int lincr, void* rout, int roff,
                            int rincr) {
    const auto f = FromFluidSynth<&fluid_synth_write_float>("fluid_synth_write_float");
    return f ? f(synth, len, lout, loff, lincr, rout, roff, rincr) : FLUID_FAILED;
}

int fluid_synth_process(fluid_synth_t* synth, int len, int nfx, float* fx[], int nout, float* out[]) {
    const auto f = FromFluidSynth<&fluid_synth_process>("fluid_synth_process");
    return f ? f(synth, len, nfx, fx, nout, out) : FLUID_FAILED;
}

fluid_audio_driver_t* new_fluid_audio_driver(fluid_settings_t* settings, fluid_synth_t* synth) {
    const auto f = FromFluidSynth<&new_fluid_audio_driver>("new_fluid_audio_driver");
    return f ? f(settings, synth) : nullptr;
}

fluid_audio_driver_t* new_fluid_audio_driver2(fluid_settings_t* settings, fluid_audio_func_t func, void* data) {
    const auto f = FromFluidSynth<&new_fluid_audio_driver2>("new_fluid_audio_driver2");
    return f ? f(settings, func, data) : nullptr;
}

void delete_fluid_audio_driver(fluid_audio_driver_t* driver) {
    if (const auto f = FromFluidSynth<&delete_fluid_audio_driver>("delete_fluid_audio_driver")) f(driver);
}

}  // extern "C"
