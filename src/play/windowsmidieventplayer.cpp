/*
 * Sends MIDI messages straight to the output device it is given and passes callbacks and signals
 * on to m_signals, which holds the connections. It keeps no queue or clock of its own.
 */
#include "play/windowsmidieventplayer.h"

namespace zt {

WindowsMidiEventPlayer::~WindowsMidiEventPlayer() {
    OutputDebugStringA("WindowsMidiEventPlayer destructor");
}

void WindowsMidiEventPlayer::ConnectPositionUpdate(PositionCallback callback) {
    m_signals.ConnectPositionUpdate(std::move(callback));
}

void WindowsMidiEventPlayer::ConnectCountInEnd(CountInEndCallback callback) {
    m_signals.ConnectCountInEnd(std::move(callback));
}

void WindowsMidiEventPlayer::ConnectNotification(NotificationCallback callback) {
    m_signals.ConnectNotification(std::move(callback));
}

void WindowsMidiEventPlayer::SignalCountInEnd() {
    m_signals.SignalCountInEnd();
}
void WindowsMidiEventPlayer::Notify(int code, int value) {
    m_signals.Notify(code, value);
}

// The message goes out during the call whatever the time says, so the caller must call when it is
// due. Zero is success; other values are the MMRESULT error codes.
int WindowsMidiEventPlayer::SendShortMsg(int, HMIDIOUT device, std::uint32_t message, const std::string&) {
    return static_cast<int>(midiOutShortMsg(device, message));
}

int WindowsMidiEventPlayer::SendLongMsg(int, HMIDIOUT device, MIDIHDR* header) {
    return static_cast<int>(midiOutLongMsg(device, header, sizeof(MIDIHDR)));
}

std::int64_t WindowsMidiEventPlayer::SendAhead(HMIDIOUT device) const {
    // The full qualification matters: a bare SendAhead would find this member and call itself.
    return zt::midi::SendAhead(device);
}

void WindowsMidiEventPlayer::TakeBackAhead(HMIDIOUT device) {
    zt::midi::TakeBackAhead(device);
}

void WindowsMidiEventPlayer::SignalPositionUpdate(int first, int second) {
    m_signals.SignalPositionUpdate(first, second);
}

void WindowsMidiEventPlayer::SignalAuxiliary() {
    m_signals.SignalAuxiliary();
}

}  // namespace zt
