#pragma once
// A playback stream on the desktop's sound server (PulseAudio, or PipeWire's PulseAudio
// service), pulled on the server's request from a thread of its own. The stream plays only
// while there is sound to play: the source says when it has fallen silent, the stream is then
// corked, and the next Start lets it play again, so that silence costs this side nothing. The
// stream is kept rather than closed so that the server's output stays on its short buffer, and
// a note after a silence sounds as soon as one in the middle of a piece.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace zt::midi {

class PulseOutput {
public:
    struct Params {
        double sampleRate = 44100.0;
        // The sound the server keeps queued ahead of what is heard, and how much it asks for
        // at a time.
        std::chrono::microseconds buffer{};
        std::chrono::microseconds request{};
        // The same on a busy machine: from the first shortfall on, and from the start of a
        // stream while every core has work waiting; and the buffer after a shortfall on that.
        std::chrono::microseconds busyBuffer{};
        std::chrono::microseconds busyRequest{};
        std::chrono::microseconds longestBuffer{};
    };
    // Fills the frames (stereo, interleaved floats); false when the sound has died away and the
    // stream may go. newStream is set on the first pull of each new stream; grown is how much
    // longer than Params::buffer the buffer is now, which the sound must be rendered ahead by.
    using Pull = std::function<bool(float* interleaved, int frames, bool newStream, std::chrono::microseconds grown)>;

    // Null when no sound server answers.
    static std::unique_ptr<PulseOutput> Open(const Params& params, Pull pull);
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Makes sure a stream plays; cheap when one does. Any thread.
    void Start();
    [[nodiscard]] bool IsPlaying() const;
    // How often the server ran out of sound since the output opened.
    [[nodiscard]] int Underruns() const;
    // The buffer as it is now.
    [[nodiscard]] std::chrono::microseconds Buffer() const;

private:
    struct Impl;
    explicit PulseOutput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace zt::midi
