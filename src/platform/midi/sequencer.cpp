#include "platform/midi/sequencer_p.h"

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace zt::midi::seq {

namespace {

constexpr const char* kClientName = "Zentavo";
constexpr int kPollMilliseconds = 100;
constexpr int kSendAttempts = 50;

// The library reports a missing sequencer on stderr; callers learn it from our results.
void QuietLibraryErrors(const char*, int, const char*, int, const char*, ...) {}

// The default sequencer is the kernel's everywhere. Naming it in a configuration of our own
// spares the start reading the system's whole sound configuration, whose hooks load the sound
// server's library and ask the server whether it runs, all before the first window.
int OpenKernelSequencer(snd_seq_t** seq) {
    static constexpr char kConfig[] = "seq.default { type hw }";
    snd_config_t* config = nullptr;
    if (snd_config_top(&config) < 0) return -ENOMEM;
    std::unique_ptr<snd_config_t, int (*)(snd_config_t*)> owned(config, &snd_config_delete);
    snd_input_t* input = nullptr;
    if (snd_input_buffer_open(&input, kConfig, sizeof kConfig - 1) < 0) return -ENOMEM;
    const int loaded = snd_config_load(config, input);
    snd_input_close(input);
    if (loaded < 0) return loaded;
    return snd_seq_open_lconf(seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK, config);
}

}  // namespace

struct Sequencer::Impl {
    snd_seq_t* seq = nullptr;
    int self = -1;
    std::mutex lock;           // every call on seq: sends come from several threads
    std::mutex receiversLock;  // held while a receiver runs, so closing waits for it
    std::map<int, Receiver> receivers;
    std::thread reader;
    std::atomic<bool> stop{false};

    void Open() {
        snd_lib_error_set_handler(&QuietLibraryErrors);
        if (OpenKernelSequencer(&seq) < 0) {
            seq = nullptr;
            return;
        }
        snd_seq_set_client_name(seq, kClientName);
        self = snd_seq_client_id(seq);
    }

    // Takes what is waiting, under the lock, and hands it out after releasing it, so that a
    // receiver may send without waiting for the reader.
    std::vector<std::pair<int, Incoming>> TakeWaiting() {
        std::vector<std::pair<int, Incoming>> batch;
        std::lock_guard guard(lock);
        for (;;) {
            snd_seq_event_t* event = nullptr;
            const int got = snd_seq_event_input(seq, &event);
            if (got == -ENOSPC) continue;  // an overrun lost events; the rest still count
            if (got < 0 || !event) break;
            Incoming incoming = DecodeEvent(*event);
            if (incoming.message != 0 || !incoming.sysex.empty())
                batch.emplace_back(event->dest.port, std::move(incoming));
        }
        return batch;
    }

    void Read() {
        std::vector<pollfd> fds;
        {
            std::lock_guard guard(lock);
            fds.resize(static_cast<std::size_t>(snd_seq_poll_descriptors_count(seq, POLLIN)));
            snd_seq_poll_descriptors(seq, fds.data(), static_cast<unsigned>(fds.size()), POLLIN);
        }
        while (!stop) {
            if (poll(fds.data(), fds.size(), kPollMilliseconds) <= 0) continue;
            for (auto& [port, incoming] : TakeWaiting()) {
                std::lock_guard guard(receiversLock);
                const auto it = receivers.find(port);
                if (it != receivers.end()) it->second(incoming);
            }
        }
    }

    int CreatePort(const char* name, unsigned caps) {
        std::lock_guard guard(lock);
        return snd_seq_create_simple_port(seq, name, caps,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }

    void DeletePort(int port) {
        std::lock_guard guard(lock);
        snd_seq_delete_simple_port(seq, port);
    }
};

Sequencer::Sequencer() : m_impl(new Impl) {
    m_impl->Open();
}

Sequencer& Sequencer::Instance() {
    // Kept to the end of the process: the reader thread and devices closed late at exit may
    // still reach it, and the kernel closes the client with the process.
    static Sequencer* instance = new Sequencer;
    return *instance;
}

std::vector<PortAddress> Sequencer::Ports(bool outputs) {
    std::vector<PortAddress> result;
    Impl& d = *m_impl;
    if (!d.seq) return result;
    const unsigned need = outputs ? (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE)
                                  : (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    std::lock_guard guard(d.lock);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(d.seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        // Our own ports, another copy of the program's and the system's announcements are no devices.
        if (id == d.self || id == SND_SEQ_CLIENT_SYSTEM) continue;
        if (std::strcmp(snd_seq_client_info_get_name(client), kClientName) == 0) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(d.seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            if ((caps & need) != need || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
            result.push_back({id, snd_seq_port_info_get_port(port), snd_seq_port_info_get_name(port),
                              snd_seq_port_info_get_type(port)});
        }
    }
    return result;
}

MMRESULT Sequencer::OpenOutput(const PortAddress& target, int& port) {
    Impl& d = *m_impl;
    if (!d.seq) return MMSYSERR_NODRIVER;
    port = d.CreatePort("Zentavo output", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
    if (port < 0) return MMSYSERR_NOMEM;
    int linked = 0;
    {
        std::lock_guard guard(d.lock);
        linked = snd_seq_connect_to(d.seq, port, target.client, target.port);
    }
    if (linked >= 0) return MMSYSERR_NOERROR;
    d.DeletePort(port);
    port = -1;
    return MMSYSERR_ALLOCATED;
}

MMRESULT Sequencer::OpenInput(const PortAddress& source, Receiver receiver, int& port) {
    Impl& d = *m_impl;
    if (!d.seq) return MMSYSERR_NODRIVER;
    port = d.CreatePort("Zentavo input", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
    if (port < 0) return MMSYSERR_NOMEM;
    {
        std::lock_guard guard(d.receiversLock);
        d.receivers[port] = std::move(receiver);
    }
    int linked = 0;
    {
        std::lock_guard guard(d.lock);
        linked = snd_seq_connect_from(d.seq, port, source.client, source.port);
    }
    if (linked < 0) {
        ClosePort(port);
        port = -1;
        return MMSYSERR_ALLOCATED;
    }
    // One reader for the whole program, started with the first input and kept from then on.
    std::lock_guard guard(d.receiversLock);
    if (!d.reader.joinable()) d.reader = std::thread([&d] { d.Read(); });
    return MMSYSERR_NOERROR;
}

void Sequencer::ClosePort(int port) {
    Impl& d = *m_impl;
    if (!d.seq || port < 0) return;
    {
        std::lock_guard guard(d.receiversLock);
        d.receivers.erase(port);
    }
    d.DeletePort(port);
}

MMRESULT Sequencer::Send(int port, snd_seq_event_t& event) {
    Impl& d = *m_impl;
    if (!d.seq) return MMSYSERR_NODRIVER;
    snd_seq_ev_set_source(&event, port);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        int sent = 0;
        {
            std::lock_guard guard(d.lock);
            sent = snd_seq_event_output_direct(d.seq, &event);
        }
        if (sent >= 0) return MMSYSERR_NOERROR;
        if (sent != -EAGAIN) return MMSYSERR_ERROR;
        // The kernel's queue to a slow receiver is full: give it a moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return MIDIERR_NOTREADY;
}

}  // namespace zt::midi::seq
