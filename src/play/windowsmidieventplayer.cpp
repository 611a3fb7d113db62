#include "play/windowsmidieventplayer.h"

namespace zt {

WindowsMidiEventPlayer::~WindowsMidiEventPlayer() { OutputDebugStringA("WindowsMidiEventPlayer destructor"); }

void WindowsMidiEventPlayer::ConnectPositionUpdate(PositionCallback callback) {
    signals_.ConnectPositionUpdate(std::move(callback));
}

void WindowsMidiEventPlayer::ConnectCountInEnd(CountInEndCallback callback) {
    signals_.ConnectCountInEnd(std::move(callback));
}

void WindowsMidiEventPlayer::ConnectNotification(NotificationCallback callback) {
    signals_.ConnectNotification(std::move(callback));
}

void WindowsMidiEventPlayer::SignalCountInEnd() { signals_.SignalCountInEnd(); }
void WindowsMidiEventPlayer::Notify(int code, int value) { signals_.Notify(code, value); }

int WindowsMidiEventPlayer::SendShortMsg(int, HMIDIOUT device, std::uint32_t message, const std::string&) {
    return static_cast<int>(midiOutShortMsg(device, message));
}

int WindowsMidiEventPlayer::SendLongMsg(int, HMIDIOUT device, MIDIHDR* header) {
    return static_cast<int>(midiOutLongMsg(device, header, sizeof(MIDIHDR)));
}

void WindowsMidiEventPlayer::SignalPositionUpdate(int first, int second) {
    signals_.SignalPositionUpdate(first, second);
}

void WindowsMidiEventPlayer::SignalAuxiliary() { signals_.SignalAuxiliary(); }

}  // namespace zt
