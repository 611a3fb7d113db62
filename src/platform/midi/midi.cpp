// MIDI devices on the ALSA sequencer. Every open device is a sequencer client of our own with
// one port, connected to the chosen port of another client; short messages are encoded into
// sequencer events and sent directly, long messages become system-exclusive events.

#include "platform/midi/midi.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr const char* kClientName = "Zentavo";

struct SeqPort {
    int client = 0;
    int port = 0;
    std::string name;
    unsigned type = 0;
};

struct SeqCloser {
    void operator()(snd_seq_t* seq) const { snd_seq_close(seq); }
};
using SeqPtr = std::unique_ptr<snd_seq_t, SeqCloser>;

struct CoderFree {
    void operator()(snd_midi_event_t* coder) const { snd_midi_event_free(coder); }
};
using CoderPtr = std::unique_ptr<snd_midi_event_t, CoderFree>;

// The library reports a missing sequencer on stderr; callers learn it from our results.
void QuietLibraryErrors(const char*, int, const char*, int, const char*, ...) {}

SeqPtr OpenSequencer(int streams, int mode) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(&QuietLibraryErrors); });
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", streams, mode) < 0) return nullptr;
    return SeqPtr(seq);
}

// The ports other programs offer for one direction: writable ports are outputs for us,
// readable ports inputs. The system client and our own clients are left out.
std::vector<SeqPort> ListPorts(bool outputs) {
    std::vector<SeqPort> result;
    SeqPtr seq = OpenSequencer(SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    if (!seq) return result;
    const int self = snd_seq_client_id(seq.get());
    const unsigned need = outputs ? (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE)
                                  : (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq.get(), client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;
        if (std::strcmp(snd_seq_client_info_get_name(client), kClientName) == 0) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq.get(), port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            if ((caps & need) != need || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
            result.push_back({id, snd_seq_port_info_get_port(port), snd_seq_port_info_get_name(port),
                              snd_seq_port_info_get_type(port)});
        }
    }
    return result;
}

bool IsMapper(UINT_PTR id) { return id == MIDI_MAPPER || id == static_cast<UINT_PTR>(-1); }

// Resolves a device number to a port: the mapper is the first output port.
MMRESULT FindPort(UINT_PTR id, bool outputs, SeqPort& found) {
    const std::vector<SeqPort> ports = ListPorts(outputs);
    if (outputs && IsMapper(id)) {
        if (ports.empty()) return MIDIERR_NODEVICE;
        found = ports.front();
        return MMSYSERR_NOERROR;
    }
    if (id >= ports.size()) return MMSYSERR_BADDEVICEID;
    found = ports[id];
    return MMSYSERR_NOERROR;
}

void CopyName(const std::string& name, char (&target)[MAXPNAMELEN]) {
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(MAXPNAMELEN - 1));
    std::memcpy(target, name.data(), n);
    target[n] = '\0';
}

WORD Technology(unsigned type) {
    if (type & SND_SEQ_PORT_TYPE_SOFTWARE) return MOD_SWSYNTH;
    if (type & (SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_SYNTHESIZER | SND_SEQ_PORT_TYPE_DIRECT_SAMPLE |
                SND_SEQ_PORT_TYPE_SAMPLE))
        return MOD_SYNTH;
    return MOD_MIDIPORT;
}

const char* ErrorText(MMRESULT error) {
    switch (error) {
    case MMSYSERR_NOERROR: return "No error.";
    case MMSYSERR_ERROR: return "An unspecified error occurred.";
    case MMSYSERR_BADDEVICEID: return "The device number is out of range for this system.";
    case MMSYSERR_NOTENABLED: return "The driver is not enabled.";
    case MMSYSERR_ALLOCATED: return "The device is already in use. Wait until it is free and try again.";
    case MMSYSERR_INVALHANDLE: return "The device handle is not valid.";
    case MMSYSERR_NODRIVER: return "No MIDI driver is available on this system.";
    case MMSYSERR_NOMEM: return "There is not enough memory for this task.";
    case MMSYSERR_NOTSUPPORTED: return "The device does not support this function.";
    case MMSYSERR_BADERRNUM: return "The error number is not known.";
    case MMSYSERR_INVALFLAG: return "A flag passed to the device is not valid.";
    case MMSYSERR_INVALPARAM: return "A parameter passed to the device is not valid.";
    case MIDIERR_UNPREPARED: return "The buffer header has not been prepared.";
    case MIDIERR_STILLPLAYING: return "The device is still using the buffer.";
    case MIDIERR_NOMAP: return "There is no MIDI map.";
    case MIDIERR_NOTREADY: return "The MIDI device is busy.";
    case MIDIERR_NODEVICE: return "The MIDI device is not present.";
    case MIDIERR_INVALIDSETUP: return "The MIDI setup is not valid.";
    case MIDIERR_BADOPENMODE: return "The operation is not possible in the mode the device was opened in.";
    default: return nullptr;
    }
}

MMRESULT GetErrorText(MMRESULT error, char* text, UINT textSize) {
    if (!text || textSize == 0) return MMSYSERR_INVALPARAM;
    const char* message = ErrorText(error);
    if (!message) {
        text[0] = '\0';
        return MMSYSERR_BADERRNUM;
    }
    const std::size_t n = std::min(std::strlen(message), static_cast<std::size_t>(textSize - 1));
    std::memcpy(text, message, n);
    text[n] = '\0';
    return MMSYSERR_NOERROR;
}

bool ValidHeader(const MIDIHDR* header, UINT headerSize) {
    return header && headerSize == sizeof(MIDIHDR) && header->lpData && header->dwBufferLength > 0;
}

// One connection to the sequencer: our client and port, linked to another program's port.
struct Connection {
    SeqPtr seq;
    int port = -1;
};

MMRESULT Connect(const SeqPort& target, bool output, Connection& connection) {
    SeqPtr seq = OpenSequencer(output ? SND_SEQ_OPEN_OUTPUT : SND_SEQ_OPEN_INPUT, 0);
    if (!seq) return MMSYSERR_NODRIVER;
    snd_seq_set_client_name(seq.get(), kClientName);
    const unsigned caps = output ? (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)
                                 : (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
    const int port = snd_seq_create_simple_port(seq.get(), output ? "Zentavo output" : "Zentavo input", caps,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) return MMSYSERR_NOMEM;
    const int linked = output ? snd_seq_connect_to(seq.get(), port, target.client, target.port)
                              : snd_seq_connect_from(seq.get(), port, target.client, target.port);
    if (linked < 0) return MMSYSERR_ALLOCATED;
    connection.seq = std::move(seq);
    connection.port = port;
    return MMSYSERR_NOERROR;
}

}  // namespace

struct HMIDIOUT__ {
    Connection connection;
    CoderPtr coder;
    std::mutex lock;  // sends come from the timer thread and the user-interface thread
};

struct HMIDIIN__ {
    Connection connection;
    std::mutex lock;
    bool started = false;
    std::vector<MIDIHDR*> queued;
};

namespace {

// Open devices by handle. A handle that is not here (null, closed, made up) is refused, so
// a stale handle can never reach the sequencer.
template <typename Device>
class Registry {
public:
    using Handle = Device*;
    Handle Add(std::shared_ptr<Device> device) {
        std::lock_guard guard(lock_);
        Handle handle = device.get();
        devices_[handle] = std::move(device);
        return handle;
    }
    std::shared_ptr<Device> Find(Handle handle) {
        std::lock_guard guard(lock_);
        const auto it = devices_.find(handle);
        return it == devices_.end() ? nullptr : it->second;
    }
    std::shared_ptr<Device> Remove(Handle handle) {
        std::lock_guard guard(lock_);
        const auto it = devices_.find(handle);
        if (it == devices_.end()) return nullptr;
        std::shared_ptr<Device> device = std::move(it->second);
        devices_.erase(it);
        return device;
    }

private:
    std::mutex lock_;
    std::map<Handle, std::shared_ptr<Device>> devices_;
};

Registry<HMIDIOUT__>& Outputs() {
    static Registry<HMIDIOUT__> registry;
    return registry;
}

Registry<HMIDIIN__>& Inputs() {
    static Registry<HMIDIIN__> registry;
    return registry;
}

MMRESULT SendEvent(HMIDIOUT__& device, snd_seq_event_t& event) {
    snd_seq_ev_set_source(&event, device.connection.port);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    if (snd_seq_event_output_direct(device.connection.seq.get(), &event) < 0) return MMSYSERR_ERROR;
    return MMSYSERR_NOERROR;
}

MMRESULT SendBytes(HMIDIOUT__& device, const unsigned char* bytes, std::size_t length) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_midi_event_reset_encode(device.coder.get());
    const long used = snd_midi_event_encode(device.coder.get(), bytes, static_cast<long>(length), &event);
    if (used < 0 || event.type == SND_SEQ_EVENT_NONE) return MMSYSERR_INVALPARAM;
    return SendEvent(device, event);
}

}  // namespace

namespace zt::midi {

std::size_t ShortMessageLength(DWORD message) {
    const BYTE status = StatusByte(message);
    if (status < 0x80) return 0;
    if (status < 0xC0) return 3;
    if (status < 0xE0) return 2;
    if (status < 0xF0) return 3;
    switch (status) {
    case 0xF0:
    case 0xF7: return 0;
    case 0xF1:
    case 0xF3: return 2;
    case 0xF2: return 3;
    default: return 1;
    }
}

}  // namespace zt::midi

UINT midiOutGetNumDevs() { return static_cast<UINT>(ListPorts(true).size()); }

MMRESULT midiOutGetDevCapsA(UINT_PTR deviceId, MIDIOUTCAPSA* caps, UINT capsSize) {
    if (!caps || capsSize < sizeof(MIDIOUTCAPSA)) return MMSYSERR_INVALPARAM;
    // The mapper always describes itself, so device lists can offer it on any machine.
    if (IsMapper(deviceId)) {
        *caps = MIDIOUTCAPSA{};
        caps->wChannelMask = 0xFFFF;
        CopyName("MIDI Mapper", caps->szPname);
        caps->wTechnology = MOD_MAPPER;
        return MMSYSERR_NOERROR;
    }
    SeqPort port;
    if (const MMRESULT found = FindPort(deviceId, true, port); found != MMSYSERR_NOERROR) return found;
    *caps = MIDIOUTCAPSA{};
    caps->wChannelMask = 0xFFFF;
    CopyName(port.name, caps->szPname);
    caps->wTechnology = Technology(port.type);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutGetErrorTextA(MMRESULT error, char* text, UINT textSize) {
    return GetErrorText(error, text, textSize);
}

MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, DWORD_PTR, DWORD_PTR, DWORD flags) {
    if (!handle) return MMSYSERR_INVALPARAM;
    *handle = nullptr;
    if (flags != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
    SeqPort port;
    if (const MMRESULT found = FindPort(deviceId, true, port); found != MMSYSERR_NOERROR) return found;
    auto device = std::make_shared<HMIDIOUT__>();
    if (const MMRESULT linked = Connect(port, true, device->connection); linked != MMSYSERR_NOERROR) return linked;
    snd_midi_event_t* coder = nullptr;
    if (snd_midi_event_new(16, &coder) < 0) return MMSYSERR_NOMEM;
    device->coder.reset(coder);
    snd_midi_event_no_status(coder, 1);
    *handle = Outputs().Add(std::move(device));
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT handle) {
    return Outputs().Remove(handle) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message) {
    const auto device = Outputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    const std::size_t length = zt::midi::ShortMessageLength(message);
    if (length == 0) return MMSYSERR_INVALPARAM;
    const unsigned char bytes[3] = {zt::midi::StatusByte(message), zt::midi::DataByte1(message),
                                    zt::midi::DataByte2(message)};
    std::lock_guard guard(device->lock);
    return SendBytes(*device, bytes, length);
}

MMRESULT midiOutPrepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT headerSize) {
    if (!Outputs().Find(handle)) return MMSYSERR_INVALHANDLE;
    if (!ValidHeader(header, headerSize)) return MMSYSERR_INVALPARAM;
    header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT headerSize) {
    if (!Outputs().Find(handle)) return MMSYSERR_INVALHANDLE;
    if (!header || headerSize != sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
    if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    header->dwFlags &= ~MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutLongMsg(HMIDIOUT handle, MIDIHDR* header, UINT headerSize) {
    const auto device = Outputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    if (!ValidHeader(header, headerSize)) return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    header->dwFlags = (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE;
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_seq_ev_set_sysex(&event, header->dwBufferLength, header->lpData);
    std::lock_guard guard(device->lock);
    const MMRESULT sent = SendEvent(*device, event);
    header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    return sent;
}

MMRESULT midiOutReset(HMIDIOUT handle) {
    const auto device = Outputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    std::lock_guard guard(device->lock);
    MMRESULT result = MMSYSERR_NOERROR;
    for (unsigned char channel = 0; channel < 16; ++channel) {
        const unsigned char sustainOff[3] = {static_cast<unsigned char>(0xB0 | channel), 64, 0};
        const unsigned char notesOff[3] = {static_cast<unsigned char>(0xB0 | channel), 123, 0};
        if (const MMRESULT sent = SendBytes(*device, sustainOff, 3); sent != MMSYSERR_NOERROR) result = sent;
        if (const MMRESULT sent = SendBytes(*device, notesOff, 3); sent != MMSYSERR_NOERROR) result = sent;
    }
    return result;
}

// Sequencer ports offer neither a device volume nor patch caches; their capabilities say so.
MMRESULT midiOutSetVolume(HMIDIOUT handle, DWORD) {
    return Outputs().Find(handle) ? MMSYSERR_NOTSUPPORTED : MMSYSERR_INVALHANDLE;
}

MMRESULT midiOutCachePatches(HMIDIOUT handle, UINT, WORD*, UINT) {
    return Outputs().Find(handle) ? MMSYSERR_NOTSUPPORTED : MMSYSERR_INVALHANDLE;
}

MMRESULT midiOutCacheDrumPatches(HMIDIOUT handle, UINT, WORD*, UINT) {
    return Outputs().Find(handle) ? MMSYSERR_NOTSUPPORTED : MMSYSERR_INVALHANDLE;
}

UINT midiInGetNumDevs() { return static_cast<UINT>(ListPorts(false).size()); }

MMRESULT midiInGetDevCapsA(UINT_PTR deviceId, MIDIINCAPSA* caps, UINT capsSize) {
    if (!caps || capsSize < sizeof(MIDIINCAPSA)) return MMSYSERR_INVALPARAM;
    SeqPort port;
    if (const MMRESULT found = FindPort(deviceId, false, port); found != MMSYSERR_NOERROR) return found;
    *caps = MIDIINCAPSA{};
    CopyName(port.name, caps->szPname);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInGetErrorTextA(MMRESULT error, char* text, UINT textSize) {
    return GetErrorText(error, text, textSize);
}

MMRESULT midiInOpen(HMIDIIN* handle, UINT deviceId, DWORD_PTR, DWORD_PTR, DWORD flags) {
    if (!handle) return MMSYSERR_INVALPARAM;
    *handle = nullptr;
    if (flags != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
    SeqPort port;
    if (const MMRESULT found = FindPort(deviceId, false, port); found != MMSYSERR_NOERROR) return found;
    auto device = std::make_shared<HMIDIIN__>();
    if (const MMRESULT linked = Connect(port, false, device->connection); linked != MMSYSERR_NOERROR) return linked;
    *handle = Inputs().Add(std::move(device));
    return MMSYSERR_NOERROR;
}

MMRESULT midiInClose(HMIDIIN handle) {
    const auto device = Inputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard guard(device->lock);
        if (!device->queued.empty()) return MIDIERR_STILLPLAYING;
    }
    Inputs().Remove(handle);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInPrepareHeader(HMIDIIN handle, MIDIHDR* header, UINT headerSize) {
    if (!Inputs().Find(handle)) return MMSYSERR_INVALHANDLE;
    if (!ValidHeader(header, headerSize)) return MMSYSERR_INVALPARAM;
    header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiInUnprepareHeader(HMIDIIN handle, MIDIHDR* header, UINT headerSize) {
    if (!Inputs().Find(handle)) return MMSYSERR_INVALHANDLE;
    if (!header || headerSize != sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
    if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    header->dwFlags &= ~MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiInAddBuffer(HMIDIIN handle, MIDIHDR* header, UINT headerSize) {
    const auto device = Inputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    if (!ValidHeader(header, headerSize)) return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    std::lock_guard guard(device->lock);
    if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    header->dwFlags = (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE;
    header->dwBytesRecorded = 0;
    device->queued.push_back(header);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInStart(HMIDIIN handle) {
    const auto device = Inputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    std::lock_guard guard(device->lock);
    device->started = true;
    return MMSYSERR_NOERROR;
}

MMRESULT midiInStop(HMIDIIN handle) {
    const auto device = Inputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    std::lock_guard guard(device->lock);
    device->started = false;
    return MMSYSERR_NOERROR;
}

MMRESULT midiInReset(HMIDIIN handle) {
    const auto device = Inputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    std::lock_guard guard(device->lock);
    device->started = false;
    for (MIDIHDR* header : device->queued) header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    device->queued.clear();
    return MMSYSERR_NOERROR;
}

void OutputDebugStringA(const char* text) {
    if (text) std::clog << text << std::endl;
}
