/*
 * Sounds one note as a fixed run of short messages and blocks the calling thread for its length.
 * The overload with a sink does the work; the device overload wraps an open output as such a sink,
 * and PlayNoteOnDevice and NotePlayer only supply the device.
 */
#include "play/noteplayer.h"

#include <chrono>
#include <thread>

#include "core/icontext.h"

namespace zt::play {

namespace {

DWORD Message(int status, int data1, int data2 = 0) {
    return zt::midi::PackShortMessage(static_cast<BYTE>(status), static_cast<BYTE>(data1 & 0x7F),
                                      static_cast<BYTE>(data2 & 0x7F));
}

}  // namespace

void PlaySingleNote(const ShortMessageSink& send, int channel, int patch, int pitch, int velocity,
                    std::int32_t durationMs) {
    const int ch = channel & 0x0F;
    // Message cuts this to 7 bits for note-on and note-off alike, so both name the same key: pitch
    // 200 sounds and ends as 72.
    const int key = pitch & 0xFF;
    send(Message(0xC0 | ch, patch & 0xFF));
    send(Message(0xB0 | ch, 7, 127));
    send(Message(0xB0 | ch, 27, 127));
    send(Message(0x90 | ch, key, velocity & 0xFF));
    // With a length of zero or less the note-off follows at once.
    if (durationMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(durationMs));
    send(Message(0x80 | ch, key, 0));
}

void PlaySingleNote(const std::shared_ptr<SharedMidiOutHandle>& device, int channel, int patch, int pitch, int velocity,
                    std::int32_t durationMs) {
    const HMIDIOUT out = device ? device->GetHandle() : nullptr;
    PlaySingleNote([out](DWORD message) { return midiOutShortMsg(out, message); }, channel, patch, pitch, velocity,
                   durationMs);
}

void PlayNoteOnDevice(unsigned device, int channel, int patch, int pitch, int velocity, std::int32_t durationMs,
                      const std::function<void()>& done) {
    // This local share of the handle lasts through the wait and the call of done.
    auto handle = GetSharedMidiOutHandle(device);
    PlaySingleNote(handle, channel, patch, pitch, velocity, durationMs);
    if (done) done();
}

std::unique_ptr<NotePlayer> NotePlayer::Open(const IContext& context) {
    return std::make_unique<NotePlayer>(GetSharedMidiOutHandle(context.GetNotePlayerDevice()));
}

void NotePlayer::PlayNote(int channel, int patch, int pitch, int velocity, int durationMs) {
    PlaySingleNote(m_device, channel, patch, pitch, velocity, durationMs);
}

}  // namespace zt::play
