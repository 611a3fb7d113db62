#pragma once
// Writes a text log of what would be sent to the devices: one line per short message and a
// block of lines per system-exclusive message. The log is for reading, not for loading.

#include <fstream>
#include <string>

#include "play/imidieventplayer.h"
#include "play/midiplayersignals.h"

namespace zt {

class FileMidiEventPlayer : public IMidiEventPlayer {
public:
    // Truncates an existing file. When the file cannot be opened every write is ignored.
    explicit FileMidiEventPlayer(const std::string& fileName);
    ~FileMidiEventPlayer() override;

    void ConnectPositionUpdate(PositionCallback callback) override;
    void ConnectCountInEnd(CountInEndCallback callback) override;
    void ConnectNotification(NotificationCallback callback) override;
    void SignalCountInEnd() override;
    void Notify(int code, int value) override;
    int SendShortMsg(int time, HMIDIOUT device, std::uint32_t message, const std::string& comment) override;
    int SendLongMsg(int time, HMIDIOUT device, MIDIHDR* header) override;
    void SignalPositionUpdate(int first, int second) override;
    void SignalAuxiliary() override;

private:
    void WriteTime(int time);
    void WriteByteColumns(unsigned value, int width);

    MidiPlayerSignals m_signals;
    std::ofstream m_file;
};

}  // namespace zt
