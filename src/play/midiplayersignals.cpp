/*
 * Passes each Connect call and each raise on to one Boost signal. Connected callbacks run on the
 * thread that raises the signal, before the raising call returns, so a slow callback holds up the
 * player.
 */
#include "play/midiplayersignals.h"

#include <boost/signals2/signal.hpp>

namespace zt {

struct MidiPlayerSignals::Impl {
    boost::signals2::signal<void(int, int)> positionUpdate;
    boost::signals2::signal<void()> countInEnd;
    boost::signals2::signal<void(int, int)> notification;
    boost::signals2::signal<void()> auxiliary;
};

MidiPlayerSignals::MidiPlayerSignals() : m_impl(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
MidiPlayerSignals::~MidiPlayerSignals() = default;

// The connection is not handed back, so whatever the callback refers to must live as long as this
// object.
void MidiPlayerSignals::ConnectPositionUpdate(IMidiEventPlayer::PositionCallback callback) {
    m_impl->positionUpdate.connect(std::move(callback));
}

void MidiPlayerSignals::ConnectCountInEnd(IMidiEventPlayer::CountInEndCallback callback) {
    m_impl->countInEnd.connect(std::move(callback));
}

void MidiPlayerSignals::ConnectNotification(IMidiEventPlayer::NotificationCallback callback) {
    m_impl->notification.connect(std::move(callback));
}

void MidiPlayerSignals::SignalPositionUpdate(int first, int second) {
    m_impl->positionUpdate(first, second);
}
void MidiPlayerSignals::SignalCountInEnd() {
    m_impl->countInEnd();
}
void MidiPlayerSignals::Notify(int code, int value) {
    m_impl->notification(code, value);
}
void MidiPlayerSignals::SignalAuxiliary() {
    m_impl->auxiliary();
}

}  // namespace zt
