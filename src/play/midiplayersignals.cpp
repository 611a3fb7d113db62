#include "play/midiplayersignals.h"

#include <boost/signals2/signal.hpp>

namespace zt {

struct MidiPlayerSignals::Impl {
    boost::signals2::signal<void(int, int)> positionUpdate;
    boost::signals2::signal<void()> countInEnd;
    boost::signals2::signal<void(int, int)> notification;
    boost::signals2::signal<void()> auxiliary;
};

MidiPlayerSignals::MidiPlayerSignals() : impl_(std::make_unique<Impl>()) {}
MidiPlayerSignals::~MidiPlayerSignals() = default;

void MidiPlayerSignals::ConnectPositionUpdate(IMidiEventPlayer::PositionCallback callback) {
    impl_->positionUpdate.connect(std::move(callback));
}

void MidiPlayerSignals::ConnectCountInEnd(IMidiEventPlayer::CountInEndCallback callback) {
    impl_->countInEnd.connect(std::move(callback));
}

void MidiPlayerSignals::ConnectNotification(IMidiEventPlayer::NotificationCallback callback) {
    impl_->notification.connect(std::move(callback));
}

void MidiPlayerSignals::SignalPositionUpdate(int first, int second) { impl_->positionUpdate(first, second); }
void MidiPlayerSignals::SignalCountInEnd() { impl_->countInEnd(); }
void MidiPlayerSignals::Notify(int code, int value) { impl_->notification(code, value); }
void MidiPlayerSignals::SignalAuxiliary() { impl_->auxiliary(); }

}  // namespace zt
