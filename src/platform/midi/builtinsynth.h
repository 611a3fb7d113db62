#pragma once
// The built-in synthesizer: a General MIDI software synthesizer playing a SoundFont, heard
// through the desktop's sound server. It stands behind the MIDI mapper (device -1), so that a
// machine without MIDI hardware or a sequencer still plays. Without an audio output it still
// takes every message, and Render hands its sound to the caller (tests render it offline).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/midi/midi.h"

namespace zt::midi {

// The General MIDI SoundFonts the system's packages install, most preferred first.
[[nodiscard]] std::vector<std::string> SystemSoundFonts();

// The SoundFont to load: the configured file when one is named (whether or not it exists,
// so that a wrong setting is reported rather than passed over), else the first candidate that
// exists; empty when there is none.
[[nodiscard]] std::string FindSoundFont(const std::string& configured,
                                        const std::vector<std::string>& candidates = SystemSoundFonts());

class BuiltInSynth {
public:
    // Microseconds of a steady clock.
    using Clock = std::function<std::int64_t()>;
    // The time of a message that has none of its own: the moment it is sent.
    static constexpr std::int64_t kNow = kSentNow;
    // Who sent a message (CancelAhead): anything that tells the senders apart, or none.
    using Source = const void*;

    // What pulls the sound out of the synthesizer.
    enum class Output {
        System,  // the desktop's sound server or sound card, on its own thread
        Caller,  // the caller, through Render, as an audio output pulls it
        None,    // nothing: Render hands the sound over offline, each message at once
    };

    struct Options {
        std::string soundFont;  // the file to load; empty when none was found
        Output output = Output::System;
        double sampleRate = 44100.0;
        Clock clock = {};  // the steady clock when empty
        // The sound the sound server keeps queued, and the part it asks for at a time. A
        // server whose threads are not all real-time can be kept from taking sound for up to
        // about 120 ms when every core is busy, now and then longer: a queue of 45 to 60 ms
        // then ran dry about once in 30 s, one of 150 ms in 4 of 5 minutes not at all. So the
        // short buffer serves a quiet machine, and the busy one's a busy machine: from the
        // first shortfall on, or from the start while every core has work waiting; a shortfall
        // on that grows it to the longest.
        std::chrono::microseconds buffer{60'000};
        std::chrono::microseconds request{10'000};
        std::chrono::microseconds busyBuffer{150'000};
        std::chrono::microseconds busyRequest{10'000};
        std::chrono::microseconds longestBuffer{250'000};
        // From a message's time to the frame it sounds at: the buffer and a request, and room
        // for a sender (the play timer, one 10 ms step) that wakes late. A longer buffer
        // adds its extra length to it.
        std::chrono::microseconds latency{90'000};
        // How far ahead of their times a sender that knows them (the player) sends timed
        // messages: they sound that much sooner after their times, down to at once. The first
        // note of a play can only be sent at its time, so this is what keeps it within a
        // tenth of a second on the busy machine's buffer (150 + 10 + 20 - 120 = 60 ms). A
        // sender that stops takes back what it sent ahead (CancelAhead).
        std::chrono::microseconds sendAhead{120'000};
        // Once nothing has sounded for this long the output stops, until the next message.
        std::chrono::microseconds idleAfter{3'000'000};
    };

    explicit BuiltInSynth(const Options& options);
    ~BuiltInSynth();
    BuiltInSynth(const BuiltInSynth&) = delete;
    BuiltInSynth& operator=(const BuiltInSynth&) = delete;

    // A SoundFont is loaded, so notes sound.
    [[nodiscard]] bool CanPlay() const;
    // An audio output was started.
    [[nodiscard]] bool HasAudio() const;
    // The output is playing now, rather than stopped for silence.
    [[nodiscard]] bool IsPlaying() const;
    // How often the sound server ran out of sound.
    [[nodiscard]] int Underruns() const;
    // The sound server's buffer as it is now (Options::buffer, busyBuffer or longestBuffer);
    // zero without one.
    [[nodiscard]] std::chrono::microseconds OutputBuffer() const;
    // One sentence for the user on what the synthesizer plays through, or why it cannot play.
    [[nodiscard]] std::string GetStatus() const;
    // How far ahead of its time a timed message should be sent (Options::sendAhead); zero
    // when messages sound as they come (no output that pulls the sound).
    [[nodiscard]] std::chrono::microseconds SendAhead() const;

    // Messages sound in the order of their times, each at the frame of its time (on the clock)
    // plus the latency less the time sent ahead, so that a sender's lateness is not heard; one
    // whose frame has already been rendered sounds at once. Frames are counted from the first
    // pull after the output starts; an output that starts later than its first message was to
    // sound plays that message first and the rest in step with it. A message without a time
    // comes after what its sender sent before it (a reset after what everyone sent), and a
    // timed message sent after one without a time never sounds before it. source tells the
    // senders apart (a device handle); none is a sender too.
    // A packed short message; MMSYSERR_INVALPARAM for one that is no complete message.
    MMRESULT ShortMessage(DWORD message, std::int64_t at = kNow, Source source = nullptr);
    // A system-exclusive message, F0 ... F7 included.
    MMRESULT LongMessage(const BYTE* bytes, std::size_t length, std::int64_t at = kNow, Source source = nullptr);
    // A sender that stops (closes its device) takes back what it sent ahead: of its messages
    // timed after now, the notes and pedals it meant to start are dropped, and the rest (ends
    // of notes, pedals let go, controllers) comes now, so that nothing is left held and what
    // follows need not wait for it.
    void CancelAhead(Source source);
    // Every note off at once and the controllers back to their defaults, after whatever was
    // sent before.
    void Reset();
    // The low word is the volume, 0 silent to 0xFFFF full.
    void SetVolume(DWORD volume);
    // Renders the next frames (stereo, one float per channel and frame) into the buffers, as
    // an audio output pulls them. grown is how much longer the output's buffer is than when it
    // started: every message not yet sounded comes that much later, so that it still comes on
    // time when the output asks that far ahead. Whether sound is still to come: false once
    // everything has died away and nothing was sent for the idle time.
    bool Render(float* left, float* right, int frames, std::chrono::microseconds grown = {});

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace zt::midi
