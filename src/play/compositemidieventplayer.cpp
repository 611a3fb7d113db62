#include "play/compositemidieventplayer.h"

#include <stdexcept>

namespace zt {

CompositeMidiEventPlayer::CompositeMidiEventPlayer(std::shared_ptr<IMidiEventPlayer> first,
                                                   std::shared_ptr<IMidiEventPlayer> second)
    : first_(std::move(first)), second_(std::move(second)) {
    if (!first_ || !second_) throw std::invalid_argument("CompositeMidiEventPlayer needs two players");
}

CompositeMidiEventPlayer::~CompositeMidiEventPlayer() {
    second_.reset();
    first_.reset();
}

void CompositeMidiEventPlayer::ConnectPositionUpdate(PositionCallback callback) {
    first_->ConnectPositionUpdate(std::move(callback));
}

void CompositeMidiEventPlayer::ConnectCountInEnd(CountInEndCallback callback) {
    first_->ConnectCountInEnd(std::move(callback));
}

void CompositeMidiEventPlayer::ConnectNotification(NotificationCallback callback) {
    first_->ConnectNotification(std::move(callback));
}

void CompositeMidiEventPlayer::SignalCountInEnd() {
    first_->SignalCountInEnd();
    second_->SignalCountInEnd();
}

void CompositeMidiEventPlayer::Notify(int code, int value) {
    first_->Notify(code, value);
    second_->Notify(code, value);
}

int CompositeMidiEventPlayer::SendShortMsg(int time, HMIDIOUT device, std::uint32_t message,
                                           const std::string& comment) {
    first_->SendShortMsg(time, device, message, comment);
    return second_->SendShortMsg(time, device, message, comment);
}

int CompositeMidiEventPlayer::SendLongMsg(int time, HMIDIOUT device, MIDIHDR* header) {
    first_->SendLongMsg(time, device, header);
    return second_->SendLongMsg(time, device, header);
}

void CompositeMidiEventPlayer::SignalPositionUpdate(int first, int second) {
    first_->SignalPositionUpdate(first, second);
    second_->SignalPositionUpdate(first, second);
}

void CompositeMidiEventPlayer::SignalAuxiliary() {
    first_->SignalAuxiliary();
    second_->SignalAuxiliary();
}

}  // namespace zt
