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

    // What pulls the sound out of the synthesizer.
    enum class Output {
        System,  // the desktop's sound server or sound card, on its own thread
        Caller,  // the caller, through Render, as an audio output pulls it
        None,    // nothing: Render hands the sound over offline
    };

    struct Options {
        std::string soundFont;  // the file to load; empty when none was found
        Output output = Output::System;
        double sampleRate = 44100.0;
        Clock clock = {};  // the steady clock when empty
    };

    explicit BuiltInSynth(const Options& options);
    ~BuiltInSynth();
    BuiltInSynth(const BuiltInSynth&) = delete;
    BuiltInSynth& operator=(const BuiltInSynth&) = delete;

    // A SoundFont is loaded, so notes sound.
    [[nodiscard]] bool CanPlay() const;
    // An audio output was started.
    [[nodiscard]] bool HasAudio() const;
    // The sound is being heard: the output has pulled sound for a while. A sound server may
    // take a new output's first stretch of sound and then hold it back for a second or two
    // while it starts; messages sent meanwhile would all sound at once when it lets go, so a
    // player waits for this before it times its first message.
    [[nodiscard]] bool IsAudible() const;
    // Messages that come before then are held, each with the time it came, and played at
    // those times from the moment it is, so their intervals are kept; later messages queue
    // behind them until the held ones have all sounded, then go straight to the synthesizer.
    // Waits until IsAudible, at most the time given; whether it became audible.
    bool WaitUntilAudible(std::chrono::milliseconds timeout);
    // One sentence for the user on what the synthesizer plays through, or why it cannot play.
    [[nodiscard]] std::string GetStatus() const;

    // A packed short message; MMSYSERR_INVALPARAM for one that is no complete message.
    MMRESULT ShortMessage(DWORD message);
    // A system-exclusive message, F0 ... F7 included.
    MMRESULT LongMessage(const BYTE* bytes, std::size_t length);
    // Every note off at once and the controllers back to their defaults.
    void Reset();
    // The low word is the volume, 0 silent to 0xFFFF full.
    void SetVolume(DWORD volume);
    // Renders the next frames (stereo, one float per channel and frame) into the buffers, as
    // an audio output pulls them; held messages that fall due within them sound at their frame.
    void Render(float* left, float* right, int frames);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace zt::midi
