/*
 * Fans each signal and message out to two players in turn, on the caller's thread, while callback
 * connections and the send-ahead calls go to the first player alone. It keeps no state besides the
 * two shared pointers, which are set at construction and stay non-null until destruction.
 */
#include "play/compositemidieventplayer.h"

#include <stdexcept>

namespace zt {

CompositeMidiEventPlayer::CompositeMidiEventPlayer(std::shared_ptr<IMidiEventPlayer> first,
                                                   std::shared_ptr<IMidiEventPlayer> second)
    : m_first(std::move(first)), m_second(std::move(second)) {
    // Tests the members, since the parameters have been moved from and are null by now. The other
    // methods rely on this check and call both players without testing.
    if (!m_first || !m_second) throw std::invalid_argument("CompositeMidiEventPlayer needs two players");
}

CompositeMidiEventPlayer::~CompositeMidiEventPlayer() {
    // Gives up the second player before the first; either one lives on if someone else still
    // shares it.
    m_second.reset();
    m_first.reset();
}

void CompositeMidiEventPlayer::ConnectPositionUpdate(PositionCallback callback) {
    m_first->ConnectPositionUpdate(std::move(callback));
}

void CompositeMidiEventPlayer::ConnectCountInEnd(CountInEndCallback callback) {
    m_first->ConnectCountInEnd(std::move(callback));
}

void CompositeMidiEventPlayer::ConnectNotification(NotificationCallback callback) {
    m_first->ConnectNotification(std::move(callback));
}

void CompositeMidiEventPlayer::SignalCountInEnd() {
    m_first->SignalCountInEnd();
    m_second->SignalCountInEnd();
}

void CompositeMidiEventPlayer::Notify(int code, int value) {
    m_first->Notify(code, value);
    m_second->Notify(code, value);
}

int CompositeMidiEventPlayer::SendShortMsg(int time, HMIDIOUT device, std::uint32_t message,
                                           const std::string& comment) {
    // The first player's result is dropped, so a failure there does not keep the message from the
    // second.
    m_first->SendShortMsg(time, device, message, comment);
    return m_second->SendShortMsg(time, device, message, comment);
}

int CompositeMidiEventPlayer::SendLongMsg(int time, HMIDIOUT device, MIDIHDR* header) {
    // Both players get the same header, one after the other, not a copy each.
    m_first->SendLongMsg(time, device, header);
    return m_second->SendLongMsg(time, device, header);
}

std::int64_t CompositeMidiEventPlayer::SendAhead(HMIDIOUT device) const {
    return m_first->SendAhead(device);
}

void CompositeMidiEventPlayer::TakeBackAhead(HMIDIOUT device) {
    // Goes to the same player that SendAhead asks, so the two answers belong together.
    m_first->TakeBackAhead(device);
}

void CompositeMidiEventPlayer::SignalPositionUpdate(int first, int second) {
    m_first->SignalPositionUpdate(first, second);
    m_second->SignalPositionUpdate(first, second);
}

void CompositeMidiEventPlayer::SignalAuxiliary() {
    m_first->SignalAuxiliary();
    m_second->SignalAuxiliary();
}

}  // namespace zt
