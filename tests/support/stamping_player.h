#pragma once
// An event player that sends nothing: it stamps every message with the time of its clock when
// it arrives and keeps it with the notices and signals, for tests and benchmarks that check
// what the playback engine sent and when. Header-only, so that benchmarks can use it too.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/midi/midi.h"
#include "play/imidieventplayer.h"

namespace zt::test {

struct StampedMessage {
    std::int64_t sentAt = 0;  // the clock's microseconds at the send
    int time = 0;             // the message's own time, ms after the play start
    HMIDIOUT device = nullptr;
    std::uint32_t message = 0;  // 0 for system exclusive
    std::vector<unsigned char> sysEx;
    std::string comment;
    // The time the message was meant to sound at (the sender's MessageTimeScope).
    std::int64_t intendedAt = zt::midi::kSentNow;

    int Status() const { return static_cast<int>(message & 0xFF); }
    int Data1() const { return static_cast<int>((message >> 8) & 0xFF); }
    int Data2() const { return static_cast<int>((message >> 16) & 0xFF); }
};

struct StampedNotice {
    std::int64_t sentAt = 0;
    int code = 0;
    int value = 0;
};

class StampingPlayer : public IMidiEventPlayer {
public:
    using Clock = std::function<std::int64_t()>;

    explicit StampingPlayer(Clock clock) : m_clock(std::move(clock)) {}

    void ConnectPositionUpdate(PositionCallback callback) override { m_position.push_back(std::move(callback)); }
    void ConnectCountInEnd(CountInEndCallback callback) override { m_countIn.push_back(std::move(callback)); }
    void ConnectNotification(NotificationCallback callback) override { m_notice.push_back(std::move(callback)); }
    void SignalCountInEnd() override {
        Locked([&] { ++countInEnds; });
        for (auto& callback : m_countIn) callback();
    }
    void Notify(int code, int value) override {
        Locked([&] { notices.push_back({m_clock(), code, value}); });
        for (auto& callback : m_notice) callback(code, value);
    }
    int SendShortMsg(int time, HMIDIOUT device, std::uint32_t message, const std::string& comment) override {
        Locked([&] { messages.push_back({m_clock(), time, device, message, {}, comment, zt::midi::MessageTime()}); });
        return 0;
    }
    int SendLongMsg(int time, HMIDIOUT device, MIDIHDR* header) override {
        std::vector<unsigned char> bytes;
        if (header && header->lpData) bytes.assign(header->lpData, header->lpData + header->dwBufferLength);
        Locked([&] { messages.push_back({m_clock(), time, device, 0, std::move(bytes), {}, zt::midi::MessageTime()}); });
        return 0;
    }
    void SignalPositionUpdate(int first, int second) override {
        Locked([&] { ++positionUpdates; });
        for (auto& callback : m_position) callback(first, second);
    }
    void SignalAuxiliary() override {}
    std::int64_t SendAhead(HMIDIOUT device) const override {
        const auto found = sendAhead.find(device);
        return found == sendAhead.end() ? 0 : found->second;
    }
    void TakeBackAhead(HMIDIOUT device) override {
        Locked([&] { takenBack.push_back({m_clock(), device}); });
    }

    // Read once the player is done, or under Locked.
    std::vector<StampedMessage> messages;
    std::vector<StampedNotice> notices;
    int positionUpdates = 0;
    int countInEnds = 0;
    // How far ahead each device takes its messages (microseconds); set before the play.
    std::map<HMIDIOUT, std::int64_t> sendAhead;
    // When each device was told to take back what it was sent ahead, in order.
    std::vector<std::pair<std::int64_t, HMIDIOUT>> takenBack;

    template <typename F>
    void Locked(F&& work) {
        const std::lock_guard lock(m_mutex);
        work();
    }

private:
    Clock m_clock;
    std::mutex m_mutex;
    std::vector<PositionCallback> m_position;
    std::vector<CountInEndCallback> m_countIn;
    std::vector<NotificationCallback> m_notice;
};

}  // namespace zt::test
