#pragma once
// Single notes outside playback: the note a tool drags, the metronome test's clicks and the
// Metronome dialog's test notes. The messages go straight to an open output and the call
// waits on its own thread for the note's length. The device volume is left as the user set it.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/inoteplayer.h"
#include "play/sharedmidihandle.h"

namespace zt {
class IContext;
}

namespace zt::play {

// Program change, channel volume 127, controller 27 at 127, note on, the wait, note off.
// Only the low 4 bits of the channel and the low 8 bits of the other values count (data
// bytes are then kept to 7 bits, as every data byte is).
using ShortMessageSink = std::function<MMRESULT(DWORD message)>;
void PlaySingleNote(const ShortMessageSink& send, int channel, int patch, int pitch, int velocity,
                    std::int32_t durationMs);
void PlaySingleNote(const std::shared_ptr<SharedMidiOutHandle>& device, int channel, int patch, int pitch, int velocity,
                    std::int32_t durationMs);

// Plays the note on the shared handle of a device number, then calls done, then lets the
// handle go.
void PlayNoteOnDevice(unsigned device, int channel, int patch, int pitch, int velocity, std::int32_t durationMs,
                      const std::function<void()>& done);

// The note player a tool holds: the note-player device of the context, open while held.
class NotePlayer : public INotePlayer {
public:
    explicit NotePlayer(std::shared_ptr<SharedMidiOutHandle> device) : m_device(std::move(device)) {}
    // On the context's note-player device.
    static std::unique_ptr<NotePlayer> Open(const IContext& context);

    void PlayNote(int channel, int patch, int pitch, int velocity, int durationMs) override;
    const std::shared_ptr<SharedMidiOutHandle>& GetDevice() const { return m_device; }

private:
    std::shared_ptr<SharedMidiOutHandle> m_device;
};

}  // namespace zt::play
