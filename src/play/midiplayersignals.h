#pragma once
// The four signals an event player raises: position update, count-in end, notification and
// the auxiliary signal that nothing connects to yet. Each signal guards itself with a mutex.

#include <memory>

#include "play/imidieventplayer.h"

namespace zt {

class MidiPlayerSignals {
public:
    MidiPlayerSignals();
    ~MidiPlayerSignals();
    MidiPlayerSignals(const MidiPlayerSignals&) = delete;
    MidiPlayerSignals& operator=(const MidiPlayerSignals&) = delete;

    void ConnectPositionUpdate(IMidiEventPlayer::PositionCallback callback);
    void ConnectCountInEnd(IMidiEventPlayer::CountInEndCallback callback);
    void ConnectNotification(IMidiEventPlayer::NotificationCallback callback);
    void SignalPositionUpdate(int first, int second);
    void SignalCountInEnd();
    void Notify(int code, int value);
    void SignalAuxiliary();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace zt
