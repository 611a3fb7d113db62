#pragma once
// Sends the engine's messages to the MIDI output devices.

#include "play/imidieventplayer.h"
#include "play/midiplayersignals.h"

namespace zt {

class WindowsMidiEventPlayer : public IMidiEventPlayer {
public:
    WindowsMidiEventPlayer() = default;
    ~WindowsMidiEventPlayer() override;

    void ConnectPositionUpdate(PositionCallback callback) override;
    void ConnectCountInEnd(CountInEndCallback callback) override;
    void ConnectNotification(NotificationCallback callback) override;
    void SignalCountInEnd() override;
    void Notify(int code, int value) override;
    // Time and comment matter only to the log; the device's result is returned unchanged.
    int SendShortMsg(int time, HMIDIOUT device, std::uint32_t message, const std::string& comment) override;
    int SendLongMsg(int time, HMIDIOUT device, MIDIHDR* header) override;
    std::int64_t SendAhead(HMIDIOUT device) const override;
    void TakeBackAhead(HMIDIOUT device) override;
    void SignalPositionUpdate(int first, int second) override;
    void SignalAuxiliary() override;

private:
    MidiPlayerSignals m_signals;
};

}  // namespace zt
