// The built-in synthesizer over FluidSynth. Its messages may come from the timer thread and
// the user-interface thread at once; FluidSynth's synthesizer serialises them itself.

#include "platform/midi/builtinsynth.h"

#include <fluidsynth.h>

#include <boost/log/trivial.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <utility>

namespace zt::midi {

namespace {

constexpr double kDefaultGain = 0.2;
constexpr const char* kAudioDrivers[] = {"pipewire", "pulseaudio", "alsa"};

// FluidSynth writes its complaints to the terminal by default; keep errors and warnings in the
// program's log, drop the chatter.
void LogFromSynth(int level, const char* message, void*) {
    if (level <= FLUID_ERR)
        BOOST_LOG_TRIVIAL(error) << "fluidsynth: " << (message ? message : "");
    else
        BOOST_LOG_TRIVIAL(warning) << "fluidsynth: " << (message ? message : "");
}

void RouteSynthLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_PANIC, &LogFromSynth, nullptr);
        fluid_set_log_function(FLUID_ERR, &LogFromSynth, nullptr);
        fluid_set_log_function(FLUID_WARN, &LogFromSynth, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

std::string NoSoundFontText() {
    return "No General MIDI SoundFont is installed: install the package timgm6mb-soundfont or "
           "fluid-soundfont-gm, or name a SoundFont file under the setting \"Play.SoundFont\".";
}

bool IsChannelMessage(BYTE status) {
    return status >= 0x80 && status < 0xF0;
}

// The synthesizer's own answers (a note off for a note that no longer sounds) are no failure
// of the device, so nothing is returned.
void PlayChannelMessage(fluid_synth_t* synth, DWORD message) {
    const BYTE status = StatusByte(message);
    const int channel = status & 0x0F;
    const int data1 = DataByte1(message) & 0x7F;
    const int data2 = DataByte2(message) & 0x7F;
    switch (status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, data1);
        break;
    case 0x90:
        fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, data1, data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, data1, data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
        break;
    default:
        break;
    }
}

}  // namespace

std::vector<std::string> SystemSoundFonts() {
    return {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
            "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/soundfonts/default.sf2"};
}

std::string FindSoundFont(const std::string& configured, const std::vector<std::string>& candidates) {
    if (!configured.empty()) return configured;
    std::error_code error;
    for (const std::string& candidate : candidates) {
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return {};
}

// How long an output must have been pulling sound before it counts as heard.
constexpr std::int64_t kSettleMicroseconds = 100'000;

std::int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The most output buffers a pull is split across; an output with more takes its held messages
// at the start of each pull.
constexpr int kMaxSplitBuffers = 32;

// A message that came before the sound was heard, with the clock's time when it came.
struct HeldMessage {
    std::int64_t at = 0;
    std::function<void(fluid_synth_t*)> apply;
};

struct BuiltInSynth::Impl {
    BuiltInSynth::Clock clock;
    double sampleRate = 44100.0;
    // The first pull of sound, and whether one came a settling time after it.
    std::mutex pullLock;
    std::condition_variable audibleChanged;
    std::int64_t firstPull = -1;
    bool audible = false;
    // Under pullLock: messages wait here while holding; the frame the first of them sounds at
    // once the sound is heard, and the frames pulled so far.
    bool holding = false;
    std::deque<HeldMessage> held;
    std::int64_t firstHeldAt = 0;
    std::int64_t firstHeldFrame = -1;
    std::int64_t framesPulled = 0;

    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* audio = nullptr;
    std::string soundFont;
    std::string driverName;
    std::string status;
    bool loaded = false;

    ~Impl() {
        // The audio driver pulls from the synthesizer on its own thread: it goes first.
        if (audio) delete_fluid_audio_driver(audio);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }

    // Every pull of sound, from the output's thread or from Render.
    void NotePull() {
        const std::int64_t now = clock();
        std::lock_guard guard(pullLock);
        if (audible) return;
        if (firstPull < 0) {
            firstPull = now;
            return;
        }
        if (now - firstPull < kSettleMicroseconds) return;
        audible = true;
        audibleChanged.notify_all();
    }

    // A message for the synthesizer: held while the sound is not heard yet, else applied now.
    template <class Apply>
    void Send(Apply&& apply) {
        {
            std::lock_guard guard(pullLock);
            if (holding) {
                held.push_back({clock(), std::forward<Apply>(apply)});
                return;
            }
        }
        apply(synth);
    }

    std::int64_t FramesIn(std::int64_t microseconds) const {
        return std::llround(static_cast<double>(microseconds) * sampleRate / 1e6);
    }

    // Applies the held messages due at the next frame and counts the frames, up to those asked
    // for, that may be rendered before the next one falls due.
    int TakeDueMessages(int frames) {
        std::lock_guard guard(pullLock);
        const std::int64_t now = framesPulled;
        int count = frames;
        if (holding && audible) {
            if (firstHeldFrame < 0 && !held.empty()) {
                firstHeldFrame = now;
                firstHeldAt = held.front().at;
            }
            while (!held.empty()) {
                const std::int64_t due = firstHeldFrame + FramesIn(held.front().at - firstHeldAt);
                if (due > now) {
                    count = static_cast<int>(std::min<std::int64_t>(frames, due - now));
                    break;
                }
                held.front().apply(synth);
                held.pop_front();
            }
            if (held.empty()) holding = false;
        }
        framesPulled += count;
        return count;
    }

    // Pulls the frames in parts split where held messages fall due; render(offset, count).
    template <class RenderPart>
    void Produce(int frames, RenderPart&& render) {
        NotePull();
        for (int done = 0; done < frames;) {
            const int count = TakeDueMessages(frames - done);
            render(done, count);
            done += count;
        }
    }

    static int Pull(void* data, int len, int nfx, float* fx[], int nout, float* out[]) {
        auto* self = static_cast<Impl*>(data);
        if (nfx > kMaxSplitBuffers || nout > kMaxSplitBuffers) {
            self->NotePull();
            self->TakeDueMessages(len);
            return fluid_synth_process(self->synth, len, nfx, fx, nout, out);
        }
        int result = FLUID_OK;
        self->Produce(len, [&](int offset, int count) {
            std::array<float*, kMaxSplitBuffers> fxPart{};
            std::array<float*, kMaxSplitBuffers> outPart{};
            for (int i = 0; i < nfx; ++i) fxPart[i] = fx && fx[i] ? fx[i] + offset : nullptr;
            for (int i = 0; i < nout; ++i) outPart[i] = out && out[i] ? out[i] + offset : nullptr;
            if (fluid_synth_process(self->synth, count, nfx, fxPart.data(), nout, outPart.data()) != FLUID_OK)
                result = FLUID_FAILED;
        });
        return result;
    }

    static void CollectDriver(void* data, const char*, const char* option) {
        static_cast<std::vector<std::string>*>(data)->emplace_back(option);
    }

    void StartAudio() {
        // Only the drivers this build of the library has, so that no other is asked for.
        std::vector<std::string> built;
        fluid_settings_foreach_option(settings, "audio.driver", &built, &CollectDriver);
        for (const char* driver : kAudioDrivers) {
            if (std::find(built.begin(), built.end(), driver) == built.end()) continue;
            if (fluid_settings_setstr(settings, "audio.driver", driver) != FLUID_OK) continue;
            audio = new_fluid_audio_driver2(settings, &Impl::Pull, this);
            if (audio) {
                // Our callback pulls: messages wait until it has pulled for a while.
                std::lock_guard guard(pullLock);
                holding = true;
            } else {
                // A driver that cannot call back pulls on its own: its sound counts as heard.
                audio = new_fluid_audio_driver(settings, synth);
                if (audio) {
                    std::lock_guard guard(pullLock);
                    audible = true;
                }
            }
            if (audio) {
                driverName = driver;
                return;
            }
        }
    }

    std::string DescribeState(bool withAudio) const {
        if (soundFont.empty()) return NoSoundFontText();
        if (!loaded)
            return "The SoundFont \"" + soundFont +
                   "\" could not be loaded: name a General MIDI SoundFont file under the setting \"Play.SoundFont\".";
        if (audio) return "Playing the SoundFont \"" + soundFont + "\" through " + driverName + ".";
        if (withAudio)
            return "The SoundFont \"" + soundFont +
                   "\" is loaded, but no audio output could be started (no sound server or sound card answered).";
        return "The SoundFont \"" + soundFont + "\" is loaded; its sound is rendered without an audio output.";
    }
};

BuiltInSynth::BuiltInSynth(const Options& options) : m_impl(std::make_unique<Impl>()) {
    RouteSynthLog();
    Impl& d = *m_impl;
    d.clock = options.clock ? options.clock : BuiltInSynth::Clock(SteadyMicroseconds);
    d.sampleRate = options.sampleRate;
    d.soundFont = options.soundFont;
    d.settings = new_fluid_settings();
    if (d.settings) {
        fluid_settings_setnum(d.settings, "synth.sample-rate", options.sampleRate);
        fluid_settings_setnum(d.settings, "synth.gain", kDefaultGain);
        d.synth = new_fluid_synth(d.settings);
    }
    if (d.synth && !d.soundFont.empty()) {
        std::error_code error;
        d.loaded = std::filesystem::is_regular_file(d.soundFont, error) &&
                   fluid_synth_sfload(d.synth, d.soundFont.c_str(), 1) != FLUID_FAILED;
    }
    if (d.synth && d.loaded && options.output == Output::System) d.StartAudio();
    // The caller pulls as an output does, held back at first like one.
    if (options.output == Output::Caller) d.holding = true;
    d.status =
        d.synth ? d.DescribeState(options.output == Output::System) : "The software synthesizer could not be started.";
}

BuiltInSynth::~BuiltInSynth() = default;

bool BuiltInSynth::CanPlay() const {
    return m_impl->loaded;
}
bool BuiltInSynth::HasAudio() const {
    return m_impl->audio != nullptr;
}
std::string BuiltInSynth::GetStatus() const {
    return m_impl->status;
}

bool BuiltInSynth::IsAudible() const {
    std::lock_guard guard(m_impl->pullLock);
    return m_impl->audible;
}

bool BuiltInSynth::WaitUntilAudible(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_impl->pullLock);
    return m_impl->audibleChanged.wait_for(lock, timeout, [this] { return m_impl->audible; });
}

MMRESULT BuiltInSynth::ShortMessage(DWORD message) {
    if (!m_impl->synth) return MMSYSERR_ERROR;
    const BYTE status = StatusByte(message);
    if (IsChannelMessage(status)) {
        m_impl->Send([message](fluid_synth_t* synth) { PlayChannelMessage(synth, message); });
        return MMSYSERR_NOERROR;
    }
    if (ShortMessageLength(message) == 0) return MMSYSERR_INVALPARAM;
    if (status == 0xFF) m_impl->Send([](fluid_synth_t* synth) { fluid_synth_system_reset(synth); });
    // Clock, song position and the like mean nothing to a synthesizer.
    return MMSYSERR_NOERROR;
}

MMRESULT BuiltInSynth::LongMessage(const BYTE* bytes, std::size_t length) {
    if (!m_impl->synth) return MMSYSERR_ERROR;
    if (!bytes || length < 2 || bytes[0] != 0xF0) return MMSYSERR_INVALPARAM;
    // The synthesizer takes the bytes between the start and the end mark.
    std::size_t inner = length - 1;
    if (bytes[length - 1] == 0xF7) --inner;
    m_impl->Send([data = std::string(reinterpret_cast<const char*>(bytes + 1), inner)](fluid_synth_t* s) {
        fluid_synth_sysex(s, data.data(), static_cast<int>(data.size()), nullptr, nullptr, nullptr, 0);
    });
    return MMSYSERR_NOERROR;
}

void BuiltInSynth::Reset() {
    if (!m_impl->synth) return;
    m_impl->Send([](fluid_synth_t* s) {
        for (int channel = 0; channel < 16; ++channel) fluid_synth_cc(s, channel, 64, 0);
        fluid_synth_all_notes_off(s, -1);
        for (int channel = 0; channel < 16; ++channel) fluid_synth_cc(s, channel, 121, 0);
    });
}

void BuiltInSynth::SetVolume(DWORD volume) {
    if (!m_impl->synth) return;
    const double share = static_cast<double>(volume & 0xFFFF) / 0xFFFF;
    fluid_synth_set_gain(m_impl->synth, static_cast<float>(kDefaultGain * share));
}

void BuiltInSynth::Render(float* left, float* right, int frames) {
    if (!m_impl->synth || frames <= 0) return;
    m_impl->Produce(frames, [&](int offset, int count) {
        fluid_synth_write_float(m_impl->synth, count, left, offset, 1, right, offset, 1);
    });
}

}  // namespace zt::midi
