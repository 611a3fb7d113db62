#pragma once
// Forwards to two players, first then second. Callbacks connect to the first only, so each
// signal reaches them once however many players take part.

#include <memory>

#include "play/imidieventplayer.h"

namespace zt {

class CompositeMidiEventPlayer : public IMidiEventPlayer {
public:
    CompositeMidiEventPlayer(std::shared_ptr<IMidiEventPlayer> first, std::shared_ptr<IMidiEventPlayer> second);
    ~CompositeMidiEventPlayer() override;

    void ConnectPositionUpdate(PositionCallback callback) override;
    void ConnectCountInEnd(CountInEndCallback callback) override;
    void ConnectNotification(NotificationCallback callback) override;
    void SignalCountInEnd() override;
    void Notify(int code, int value) override;
    // Both send operations answer the second player's result.
    int SendShortMsg(int time, HMIDIOUT device, std::uint32_t message, const std::string& comment) override;
    int SendLongMsg(int time, HMIDIOUT device, MIDIHDR* header) override;
    // The first player's: it is the one that plays.
    std::int64_t SendAhead(HMIDIOUT device) const override;
    void TakeBackAhead(HMIDIOUT device) override;
    void SignalPositionUpdate(int first, int second) override;
    void SignalAuxiliary() override;

private:
    std::shared_ptr<IMidiEventPlayer> m_first;
    std::shared_ptr<IMidiEventPlayer> m_second;
};

}  // namespace zt
