#pragma once
// The sink of the playback engine: the timer tick hands it every due message and raises
// through it the engine's signals (position update, count-in end, notifications).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/midi/midi.h"

namespace zt {

class IMidiEventPlayer {
public:
    using PositionCallback = std::function<void(int, int)>;
    using CountInEndCallback = std::function<void()>;
    using NotificationCallback = std::function<void(int code, int value)>;

    virtual ~IMidiEventPlayer() = default;
    // Connections last as long as the player; callbacks run in connection order on the
    // thread that raises the signal.
    virtual void ConnectPositionUpdate(PositionCallback callback) = 0;
    virtual void ConnectCountInEnd(CountInEndCallback callback) = 0;
    virtual void ConnectNotification(NotificationCallback callback) = 0;
    virtual void SignalCountInEnd() = 0;
    virtual void Notify(int code, int value) = 0;
    // time: milliseconds after the play start; message packed status | data1 << 8 | data2 << 16.
    virtual int SendShortMsg(int time, HMIDIOUT device, std::uint32_t message, const std::string& comment) = 0;
    virtual int SendLongMsg(int time, HMIDIOUT device, MIDIHDR* header) = 0;
    // How far before its time (microseconds) the device takes a message stamped with it
    // (zt::midi::MessageTimeScope); 0 for one that wants it when due.
    virtual std::int64_t SendAhead(HMIDIOUT) const { return 0; }
    // The device drops what it was sent ahead of its time and is not yet due: the notes it
    // would start; the ends of notes sound now (zt::midi::TakeBackAhead).
    virtual void TakeBackAhead(HMIDIOUT) {}
    virtual void SignalPositionUpdate(int first, int second) = 0;
    virtual void SignalAuxiliary() = 0;
};

}  // namespace zt
