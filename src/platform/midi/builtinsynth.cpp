// The built-in synthesizer over FluidSynth. Its messages may come from the timer thread and
// the user-interface thread at once; they wait in one queue, ordered by their times, and the
// output's thread applies each as the frames reach it.

#include "platform/midi/builtinsynth.h"

#include <fluidsynth.h>

#include <boost/log/trivial.hpp>

#include "platform/midi/fluidsynthlibrary_p.h"
#include "platform/midi/pulseoutput_p.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <climits>
#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

namespace zt::midi {

namespace {

constexpr double kDefaultGain = 0.2;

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

// A note on, or a sustain or sostenuto pedal going down: something that holds on until ended.
bool StartsSomething(DWORD message) {
    const BYTE kind = StatusByte(message) & 0xF0;
    const int data1 = DataByte1(message) & 0x7F;
    const int data2 = DataByte2(message) & 0x7F;
    return (kind == 0x90 && data2 != 0) || (kind == 0xB0 && (data1 == 64 || data1 == 66) && data2 >= 64);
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

std::int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The most output buffers a pull is split across; an output with more takes its due messages
// at the start of each pull.
constexpr int kMaxSplitBuffers = 32;
// The synthesizer computes its sound in blocks of this many frames, and a message takes effect
// at the start of a block: each is applied at the block start nearest its frame.
constexpr std::int64_t kBlockFrames = 64;
// A time this far from now is no time of this clock (a sender with a clock of its own).
constexpr std::int64_t kFarOff = 10'000'000;
// An output that comes up later than this after its first message was to sound keeps to the
// clock instead: that message was stale, and later ones should not wait for it.
constexpr std::int64_t kLateStartMost = 250'000;
// FluidSynth's drivers that can call back, tried when no sound server answers.
constexpr const char* kFallbackDrivers[] = {"pipewire", "alsa"};

std::int64_t NearestBlockStart(std::int64_t frame) {
    return frame < 0 ? frame : (frame + kBlockFrames / 2) / kBlockFrames * kBlockFrames;
}

// A message waiting for its frame.
struct QueuedMessage {
    std::int64_t at = 0;  // the clock's time it is meant for
    std::function<void(fluid_synth_t*)> apply;
    BuiltInSynth::Source source = nullptr;
    bool starts = false;  // a note on or a pedal down
    bool cancel = false;  // no message: the source takes back what it sent for after `at`
};

struct BuiltInSynth::Impl {
    BuiltInSynth::Clock clock;
    double sampleRate = 44100.0;
    Output output = Output::None;
    std::int64_t latency = 0;
    std::int64_t sendAhead = 0;
    std::int64_t idleAfter = 0;

    // Messages come into the inbox from any thread. The puller alone owns the rest: the
    // messages by time, the frames rendered so far, and the frame that the clock's time
    // anchorAt maps to (set at the first pull of each start of the output). It never waits
    // for a sender: a sender put off while it holds the inbox would hold up the sound.
    std::mutex inboxLock;
    std::vector<QueuedMessage> inbox;
    std::map<BuiltInSynth::Source, std::int64_t> latestOf;  // the latest time each sent, under the inbox's lock
    std::int64_t untimedAt = INT64_MIN;  // the time given to the last message without one, too
    std::deque<QueuedMessage> queue;
    std::int64_t framesRendered = 0;
    bool anchored = false;
    std::int64_t anchorAt = 0;
    std::int64_t anchorFrame = 0;
    std::int64_t anchorLead = 0;  // how far ahead of the clock the anchor maps, microseconds
    std::atomic<std::int64_t> lastMessageAt{INT64_MIN / 2};

    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::unique_ptr<PulseOutput> pulse;
    fluid_audio_driver_t* audio = nullptr;
    // A driver of FluidSynth's that pulls on its own: messages go straight in.
    bool direct = false;
    std::string soundFont;
    std::string driverName;
    std::string status;
    bool loaded = false;

    ~Impl() {
        // The outputs pull from the synthesizer on their own threads: they go first.
        pulse.reset();
        if (audio) delete_fluid_audio_driver(audio);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }

    std::int64_t FramesIn(std::int64_t microseconds) const {
        return std::llround(static_cast<double>(microseconds) * sampleRate / 1e6);
    }

    // The latest time sent by the source, or by any sender. Under the inbox's lock.
    std::int64_t LatestSent(BuiltInSynth::Source source, bool anySender) const {
        std::int64_t latest = INT64_MIN;
        for (const auto& [from, at] : latestOf)
            if (anySender || from == source) latest = std::max(latest, at);
        return latest;
    }

    // A message for the synthesizer, queued by its time.
    template <class Apply>
    void Send(std::int64_t at, Apply&& apply, BuiltInSynth::Source source = nullptr, bool starts = false,
              bool afterEveryone = false) {
        if (direct) {
            apply(synth);
            return;
        }
        const std::int64_t now = clock();
        const bool untimed = at == kNow || at < now - kFarOff || at > now + kFarOff;
        {
            std::lock_guard guard(inboxLock);
            // A message without a time comes after everything its sender sent before it, also
            // what is timed ahead of the clock (a player's schedule): so a note off is never
            // overtaken by the note it ends, and a note played in through another device is
            // not held back by what the player sent ahead. A reset comes after everyone's.
            if (untimed) at = std::max(now, LatestSent(source, afterEveryone));
            // Nor does a timed message sent after it come before it: a play started right after a
            // stop, its first notes timed within what the last play sent ahead, is not reset.
            at = std::max(at, untimedAt);
            if (untimed) untimedAt = at;
            const auto [latest, first] = latestOf.try_emplace(source, at);
            if (!first) latest->second = std::max(latest->second, at);
            inbox.push_back(QueuedMessage{at, std::forward<Apply>(apply), source, starts});
        }
        lastMessageAt = now;
        if (pulse) pulse->Start();
    }

    void CancelAhead(BuiltInSynth::Source source) {
        if (direct || output == Output::None) return;
        const std::int64_t now = clock();
        std::lock_guard guard(inboxLock);
        latestOf.erase(source);
        untimedAt = std::min(untimedAt, now);
        inbox.push_back(QueuedMessage{now, {}, source, false, true});
    }

    // Of the source's messages timed after `at`, drops the notes and pedals to start and brings
    // the rest to `at`, after what is timed for then.
    void TakeBack(BuiltInSynth::Source source, std::int64_t at) {
        std::deque<QueuedMessage> kept;
        std::vector<QueuedMessage> moved;
        for (QueuedMessage& message : queue) {
            if (message.source != source || message.at <= at)
                kept.push_back(std::move(message));
            else if (!message.starts)
                moved.push_back(std::move(message));
        }
        auto place = std::find_if(kept.begin(), kept.end(), [at](const QueuedMessage& m) { return m.at > at; });
        for (QueuedMessage& message : moved) {
            message.at = at;
            place = std::next(kept.insert(place, std::move(message)));
        }
        queue = std::move(kept);
    }

    // Moves what has come into the queue, unless a sender holds the inbox just now.
    void TakeInbox() {
        std::unique_lock guard(inboxLock, std::try_to_lock);
        if (!guard.owns_lock()) return;
        for (QueuedMessage& message : inbox) {
            if (message.cancel) {
                TakeBack(message.source, message.at);
                continue;
            }
            // After every message of the same time or earlier, so that the order of sending holds.
            auto place = queue.end();
            while (place != queue.begin() && std::prev(place)->at > message.at) --place;
            queue.insert(place, std::move(message));
        }
        inbox.clear();
    }

    // Applies the messages due by the next frame and counts the frames, up to those asked for,
    // that may be rendered before the next one falls due.
    int TakeDueMessages(int frames) {
        const std::int64_t now = framesRendered;
        int count = frames;
        while (!queue.empty()) {
            const std::int64_t due =
                anchored ? NearestBlockStart(anchorFrame + FramesIn(queue.front().at - anchorAt)) : now;
            if (due > now) {
                count = static_cast<int>(std::min<std::int64_t>(frames, due - now));
                break;
            }
            queue.front().apply(synth);
            queue.pop_front();
        }
        framesRendered += count;
        return count;
    }

    // How far after its time a message sounds: the latency and the output's growth, less the
    // time it was sent ahead.
    std::int64_t Lead(std::int64_t grown) const {
        return std::max<std::int64_t>(0, latency + grown - sendAhead);
    }

    // A new start of the output maps the clock's present to the frames from now on, a lead
    // ahead, or its first message to the first frame when the output came up later than that
    // message was to sound; an output buffer grown by some time moves every later message by
    // as much as the lead grows.
    void Anchor(bool newStart, std::int64_t grown) {
        const std::int64_t now = clock();
        const std::int64_t lead = Lead(grown);
        if (anchored && !newStart) {
            anchorFrame += FramesIn(lead - anchorLead);
            anchorLead = lead;
            return;
        }
        anchored = true;
        anchorLead = lead;
        anchorAt = now;
        anchorFrame = framesRendered + FramesIn(lead);
        if (queue.empty()) return;
        const std::int64_t first = queue.front().at;
        if (first + lead >= now || first + lead < now - kLateStartMost) return;
        anchorAt = first;
        anchorFrame = framesRendered;
    }

    // Pulls the frames in parts split where messages fall due; render(offset, count).
    template <class RenderPart>
    bool Produce(int frames, bool newStart, RenderPart&& render, std::int64_t grown = 0) {
        TakeInbox();
        if (output != Output::None) Anchor(newStart, grown);
        for (int done = 0; done < frames;) {
            const int count = TakeDueMessages(frames - done);
            render(done, count);
            done += count;
        }
        return IsSounding();
    }

    // Sound is still to come: a message waits, a voice sounds, or one was sent lately.
    bool IsSounding() {
        const std::int64_t now = clock();
        return !queue.empty() || now - lastMessageAt < idleAfter || fluid_synth_get_active_voice_count(synth) > 0;
    }

    bool PullInterleaved(float* buffer, int frames, bool newStream, std::chrono::microseconds grown) {
        return Produce(
            frames, newStream,
            [&](int offset, int count) {
                fluid_synth_write_float(synth, count, buffer, 2 * offset, 2, buffer, 2 * offset + 1, 2);
            },
            grown.count());
    }

    static int PullSplit(void* data, int len, int nfx, float* fx[], int nout, float* out[]) {
        auto* self = static_cast<Impl*>(data);
        if (nfx > kMaxSplitBuffers || nout > kMaxSplitBuffers) {
            self->Produce(0, false, [](int, int) {});
            self->TakeDueMessages(len);
            return fluid_synth_process(self->synth, len, nfx, fx, nout, out);
        }
        int result = FLUID_OK;
        self->Produce(len, false, [&](int offset, int count) {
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

    void StartAudio(const Options& options) {
        PulseOutput::Params params;
        params.sampleRate = sampleRate;
        params.buffer = options.buffer;
        params.request = options.request;
        params.busyBuffer = options.busyBuffer;
        params.busyRequest = options.busyRequest;
        params.longestBuffer = options.longestBuffer;
        pulse = PulseOutput::Open(params, [this](float* buffer, int frames, bool newStream, std::chrono::microseconds grown) {
            return PullInterleaved(buffer, frames, newStream, grown);
        });
        if (pulse) {
            driverName = "the sound server";
            return;
        }
        // Only the drivers this build of the library has, so that no other is asked for.
        std::vector<std::string> built;
        fluid_settings_foreach_option(settings, "audio.driver", &built, &CollectDriver);
        const int periodFrames = static_cast<int>(std::max<std::int64_t>(64, FramesIn(options.request.count())));
        fluid_settings_setint(settings, "audio.period-size", periodFrames);
        fluid_settings_setint(settings, "audio.periods",
                              static_cast<int>(std::max<std::int64_t>(2, options.buffer / options.request)));
        for (const char* driver : kFallbackDrivers) {
            if (std::find(built.begin(), built.end(), driver) == built.end()) continue;
            if (fluid_settings_setstr(settings, "audio.driver", driver) != FLUID_OK) continue;
            audio = new_fluid_audio_driver2(settings, &Impl::PullSplit, this);
            if (!audio) {
                // A driver that cannot call back pulls on its own.
                audio = new_fluid_audio_driver(settings, synth);
                direct = audio != nullptr;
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
        if (pulse || audio) return "Playing the SoundFont \"" + soundFont + "\" through " + driverName + ".";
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
    d.output = options.output;
    d.latency = options.latency.count();
    d.sendAhead = options.sendAhead.count();
    d.idleAfter = options.idleAfter.count();
    d.soundFont = options.soundFont;
    d.settings = new_fluid_settings();
    if (d.settings) {
        fluid_settings_setnum(d.settings, "synth.sample-rate", options.sampleRate);
        fluid_settings_setnum(d.settings, "synth.gain", kDefaultGain);
        // One thread renders: more would wait for each other by spinning.
        fluid_settings_setint(d.settings, "synth.cpu-cores", 1);
        d.synth = new_fluid_synth(d.settings);
    }
    if (d.synth && !d.soundFont.empty()) {
        std::error_code error;
        const OneOpenMpThread oneThread;
        d.loaded = std::filesystem::is_regular_file(d.soundFont, error) &&
                   fluid_synth_sfload(d.synth, d.soundFont.c_str(), 1) != FLUID_FAILED;
    }
    if (d.synth && d.loaded && options.output == Output::System) d.StartAudio(options);
    d.status =
        d.synth ? d.DescribeState(options.output == Output::System) : "The software synthesizer could not be started.";
}

BuiltInSynth::~BuiltInSynth() = default;

bool BuiltInSynth::CanPlay() const {
    return m_impl->loaded;
}
bool BuiltInSynth::HasAudio() const {
    return m_impl->pulse || m_impl->audio;
}
bool BuiltInSynth::IsPlaying() const {
    if (m_impl->pulse) return m_impl->pulse->IsPlaying();
    return m_impl->audio != nullptr;
}
int BuiltInSynth::Underruns() const {
    return m_impl->pulse ? m_impl->pulse->Underruns() : 0;
}
std::chrono::microseconds BuiltInSynth::OutputBuffer() const {
    return m_impl->pulse ? m_impl->pulse->Buffer() : std::chrono::microseconds{};
}
std::string BuiltInSynth::GetStatus() const {
    return m_impl->status;
}
std::chrono::microseconds BuiltInSynth::SendAhead() const {
    const Impl& d = *m_impl;
    const bool pulled = d.pulse || (d.audio && !d.direct) || d.output == Output::Caller;
    return pulled ? std::chrono::microseconds(d.sendAhead) : std::chrono::microseconds{};
}

MMRESULT BuiltInSynth::ShortMessage(DWORD message, std::int64_t at, Source source) {
    if (!m_impl->synth) return MMSYSERR_ERROR;
    const BYTE status = StatusByte(message);
    if (IsChannelMessage(status)) {
        m_impl->Send(at, [message](fluid_synth_t* synth) { PlayChannelMessage(synth, message); }, source,
                     StartsSomething(message));
        return MMSYSERR_NOERROR;
    }
    if (ShortMessageLength(message) == 0) return MMSYSERR_INVALPARAM;
    if (status == 0xFF)
        m_impl->Send(at, [](fluid_synth_t* synth) { fluid_synth_system_reset(synth); }, source, false, true);
    // Clock, song position and the like mean nothing to a synthesizer.
    return MMSYSERR_NOERROR;
}

MMRESULT BuiltInSynth::LongMessage(const BYTE* bytes, std::size_t length, std::int64_t at, Source source) {
    if (!m_impl->synth) return MMSYSERR_ERROR;
    if (!bytes || length < 2 || bytes[0] != 0xF0) return MMSYSERR_INVALPARAM;
    // The synthesizer takes the bytes between the start and the end mark.
    std::size_t inner = length - 1;
    if (bytes[length - 1] == 0xF7) --inner;
    m_impl->Send(at, [data = std::string(reinterpret_cast<const char*>(bytes + 1), inner)](fluid_synth_t* s) {
        fluid_synth_sysex(s, data.data(), static_cast<int>(data.size()), nullptr, nullptr, nullptr, 0);
    }, source);
    return MMSYSERR_NOERROR;
}

void BuiltInSynth::CancelAhead(Source source) {
    if (m_impl->synth) m_impl->CancelAhead(source);
}

void BuiltInSynth::Reset() {
    if (!m_impl->synth) return;
    m_impl->Send(
        kNow,
        [](fluid_synth_t* s) {
            for (int channel = 0; channel < 16; ++channel) fluid_synth_cc(s, channel, 64, 0);
            fluid_synth_all_notes_off(s, -1);
            for (int channel = 0; channel < 16; ++channel) fluid_synth_cc(s, channel, 121, 0);
        },
        nullptr, false, true);
}

void BuiltInSynth::SetVolume(DWORD volume) {
    if (!m_impl->synth) return;
    const double share = static_cast<double>(volume & 0xFFFF) / 0xFFFF;
    fluid_synth_set_gain(m_impl->synth, static_cast<float>(kDefaultGain * share));
}

bool BuiltInSynth::Render(float* left, float* right, int frames, std::chrono::microseconds grown) {
    if (!m_impl->synth || frames <= 0) return false;
    return m_impl->Produce(
        frames, false,
        [&](int offset, int count) { fluid_synth_write_float(m_impl->synth, count, left, offset, 1, right, offset, 1); },
        grown.count());
}

}  // namespace zt::midi
