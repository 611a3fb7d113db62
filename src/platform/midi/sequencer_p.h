#pragma once
// The program's one client of the ALSA sequencer, opened on first use and shared by every
// device count, capabilities query and open device. Each open output device is a port of this
// client connected to the chosen port; each open input device a port connected from it, read
// by one reader thread that hands every incoming event to the device that owns the port.

#include <alsa/asoundlib.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/midi/midi.h"
#include "platform/midi/seqevent_p.h"

namespace zt::midi::seq {

struct PortAddress {
    int client = 0;
    int port = 0;
    std::string name;
    unsigned type = 0;
};

class Sequencer {
public:
    using Receiver = std::function<void(const Incoming&)>;

    // The shared client. Opening is tried once; a machine without a sequencer gets a client
    // that lists no ports.
    static Sequencer& Instance();

    // The ports other programs offer: writable ones are outputs for us, readable ones inputs.
    [[nodiscard]] std::vector<PortAddress> Ports(bool outputs);

    // A new port of ours connected to the target; its number, or an error.
    MMRESULT OpenOutput(const PortAddress& target, int& port);
    // A new port of ours connected from the source; every event arriving there goes to the
    // receiver on the reader thread, in arrival order.
    MMRESULT OpenInput(const PortAddress& source, Receiver receiver, int& port);
    // Removes a port of ours. After it returns the port's receiver is not called again.
    void ClosePort(int port);
    MMRESULT Send(int port, snd_seq_event_t& event);

    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    struct Impl;

private:
    Sequencer();
    Impl* m_impl;
};

}  // namespace zt::midi::seq
