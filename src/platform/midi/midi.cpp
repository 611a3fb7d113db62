// The MIDI calls over the program's sequencer client (sequencer_p.h) and the built-in
// synthesizer (builtinsynth.h). Handles are checked against the open devices, so that a stale
// or made-up handle is refused and never reaches a device.

#include "platform/midi/midi.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/log/trivial.hpp>

#include "platform/midi/builtinsynth.h"
#include "platform/midi/inputdevice_p.h"
#include "platform/midi/seqevent_p.h"
#include "platform/midi/sequencer_p.h"

using zt::midi::BuiltInSynth;
using zt::midi::seq::PortAddress;
using zt::midi::seq::Sequencer;

// An open output. Its address is the handle callers hold and also the source tag by which the
// synthesizer tells this sender's messages from others'. Either synth is set and port stays -1, or
// synth is null and port is used.
struct HMIDIOUT__ {
    std::shared_ptr<BuiltInSynth> synth;  // the mapper
    int port = -1;                        // else our sequencer port, connected to the device
    // The notes and pedals this handle left down on the synthesizer: the synthesizer outlives
    // the handle, and a player that stops may not know every note it left sounding.
    std::mutex soundingLock;
    // One bit per channel and key, at channel * 128 + key: key 36 on channel 9 is bit 1188.
    std::bitset<16 * 128> sounding;
    std::bitset<16> sustained;  // the sustain pedal (64)
    std::bitset<16> held;       // the sostenuto pedal (66)

    // Keeps the tables in step with each short message for the synthesizer. A message is noted
    // when it is sent, not when it sounds, so a note sent ahead of its time already counts as
    // down.
    void Track(DWORD message) {
        const BYTE status = zt::midi::StatusByte(message);
        const BYTE kind = status & 0xF0;
        const std::size_t channel = status & 0x0F;
        const BYTE data1 = zt::midi::DataByte1(message) & 0x7F;
        // A pedal controller counts as down from 64 to 127 and as up from 0 to 63, as MIDI defines
        // switches.
        const bool down = (zt::midi::DataByte2(message) & 0x7F) >= 64;
        std::lock_guard guard(soundingLock);
        // A note-on with velocity 0 is a note-off in MIDI, so 0x90 with key 60 and velocity 0
        // clears the bit just as 0x80 does.
        if (kind == 0x80 || kind == 0x90)
            sounding.set(channel * 128 + data1, kind == 0x90 && (zt::midi::DataByte2(message) & 0x7F) != 0);
        if (kind == 0xB0 && data1 == 64) sustained.set(channel, down);
        if (kind == 0xB0 && data1 == 66) held.set(channel, down);
    }
    // Lets go of everything this handle left down, and nothing another mapper handle plays. Needs
    // synth to be set. The messages go out without a time, whatever MessageTimeScope the calling
    // thread is in.
    void EndSounding() {
        // First, so that notes still waiting for their time are dropped instead of starting after
        // the note-offs below. Their bits remain set, which costs only a superfluous note-off.
        synth->CancelAhead(this);
        std::lock_guard guard(soundingLock);
        for (BYTE channel = 0; channel < 16; ++channel) {
            const auto control = static_cast<BYTE>(0xB0 | channel);
            if (sustained.test(channel)) synth->ShortMessage(zt::midi::PackShortMessage(control, 64, 0));
            if (held.test(channel)) synth->ShortMessage(zt::midi::PackShortMessage(control, 66, 0));
        }
        for (std::size_t note = 0; note < sounding.size(); ++note) {
            if (!sounding.test(note)) continue;
            // Takes the index apart again: bit 1188 gives 1188 / 128 = 9 and 1188 % 128 = 36, so
            // status 0x89 with key 36.
            synth->ShortMessage(
                zt::midi::PackShortMessage(static_cast<BYTE>(0x80 | note / 128), static_cast<BYTE>(note % 128), 0));
        }
        Forget();
    }
    // Under the lock.
    void Forget() {
        sounding.reset();
        sustained.reset();
        held.reset();
    }
    // Runs when the last reference goes, which may be later than midiOutClose if another thread is
    // still sending. For the mapper, and for an open that found no port, ClosePort is called with
    // -1.
    ~HMIDIOUT__() {
        if (synth) EndSounding();
        Sequencer::Instance().ClosePort(port);
    }
};

// An open input. Unlike an output it has no destructor that closes its port, so midiInClose must
// do that itself before it lets the device go.
struct HMIDIIN__ : zt::midi::InputDevice {
    int port = -1;  // -1: attached to no port (tests)
};

namespace {

// Only told to callers in the mapper's capabilities; no setting of the synthesizer is derived from
// it here.
constexpr int kMapperVoices = 256;

// The time of the messages this thread sends (MessageTimeScope).
thread_local std::int64_t t_messageTime = zt::midi::kSentNow;

// The mapper's id comes in two forms where pointers have 64 bits: a -1 that passed through a
// 32-bit UINT arrives as 0xFFFFFFFF, one widened directly to UINT_PTR has all 64 bits set.
bool IsMapper(UINT_PTR id) {
    return id == MIDI_MAPPER || id == static_cast<UINT_PTR>(-1);
}

// A device id is an index into the port list as it is at this call, so the same id can mean
// another port once devices come or go. On failure found is left alone.
MMRESULT FindPort(UINT_PTR id, bool outputs, PortAddress& found) {
    const std::vector<PortAddress> ports = Sequencer::Instance().Ports(outputs);
    if (id >= ports.size()) return MMSYSERR_BADDEVICEID;
    found = ports[id];
    return MMSYSERR_NOERROR;
}

// A name too long for the field is cut to MAXPNAMELEN - 1 bytes, so the closing zero always fits.
void CopyName(const std::string& name, char (&target)[MAXPNAMELEN]) {
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(MAXPNAMELEN - 1));
    std::memcpy(target, name.data(), n);
    target[n] = '\0';
}

// The process-wide built-in synthesizer: started by the first open of the mapper, kept while
// any mapper device is open or until the SoundFont setting changes, so that playing again does
// not load the SoundFont again.
class SynthHolder {
public:
    // Only stores the path. A running synthesizer is exchanged at the next Get, and devices
    // already open keep the one they hold.
    void SetSoundFont(const std::string& path) {
        std::lock_guard guard(m_settingLock);
        m_configured = path;
    }
    // Never waits for a synthesizer being started, so the user interface can always ask.
    std::string SoundFont() {
        // The candidates are looked for on every call, so a SoundFont installed while the program
        // runs is found without a restart.
        std::lock_guard guard(m_settingLock);
        return zt::midi::FindSoundFont(m_configured);
    }
    // Returns the shared synthesizer, loading it if needed. Callers queue on m_startLock, so two
    // opens at once load the SoundFont once: the second finds the first one's result in Running.
    // The result is never null but may be unable to play, so the caller has to ask CanPlay.
    std::shared_ptr<BuiltInSynth> Get() {
        std::lock_guard guard(m_startLock);
        const std::string soundFont = SoundFont();
        if (auto running = Running(soundFont)) return running;
        // Built without m_runningLock, so that Status can answer while the SoundFont loads.
        auto synth = std::make_shared<BuiltInSynth>(BuiltInSynth::Options{soundFont});
        std::lock_guard guard2(m_runningLock);
        // Stored even when it cannot play, so that Status can give its reason. The former
        // synthesizer ends here unless an open device still holds it.
        m_synth = std::make_pair(soundFont, synth);
        return synth;
    }
    // Answers from the synthesizer last started if there is one, else from the file that would be
    // loaded, else from a throwaway synthesizer without output that reports why it has nothing to
    // play.
    std::string Status() {
        const std::string soundFont = SoundFont();
        {
            std::lock_guard guard(m_runningLock);
            if (m_synth) return m_synth->second->GetStatus();
        }
        // With an error code the test answers false for a path that cannot be examined, instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(soundFont, error))
            return "The built-in synthesizer will play the SoundFont \"" + soundFont + "\" when it is first used.";
        // Without a file to load, making one only to ask costs nothing and says why.
        return BuiltInSynth(BuiltInSynth::Options{soundFont, BuiltInSynth::Output::None}).GetStatus();
    }

private:
    // The synthesizer started for this SoundFont, if it plays; a synthesizer that found
    // nothing to load is started again, in case the file has come since.
    std::shared_ptr<BuiltInSynth> Running(const std::string& soundFont) {
        // Taken inside m_startLock when Get calls; no code here takes the two the other way round,
        // which would risk a deadlock.
        std::lock_guard guard(m_runningLock);
        if (m_synth && m_synth->first == soundFont && m_synth->second->CanPlay()) return m_synth->second;
        return nullptr;
    }

    // Guards m_configured alone and is never held during a load.
    std::mutex m_settingLock;
    std::string m_configured;
    // Held while a synthesizer starts, which loads its SoundFont: only Get waits for it.
    std::mutex m_startLock;
    // Guards m_synth and is held only to read or exchange it, so those who ask for the status do
    // not wait for a load.
    std::mutex m_runningLock;
    // The path is kept beside the synthesizer because a changed path is what tells Running that
    // another one is needed.
    std::optional<std::pair<std::string, std::shared_ptr<BuiltInSynth>>> m_synth;
};

SynthHolder& Synth() {
    static SynthHolder holder;
    return holder;
}

// Null for an unknown code, which GetErrorText turns into MMSYSERR_BADERRNUM. The texts are
// literals, so the pointer stays valid.
const char* ErrorText(MMRESULT error) {
    switch (error) {
    case MMSYSERR_NOERROR:
        return "No error.";
    case MMSYSERR_ERROR:
        return "An unspecified error occurred.";
    case MMSYSERR_BADDEVICEID:
        return "The device number is out of range for this system.";
    case MMSYSERR_NOTENABLED:
        return "The driver is not enabled.";
    case MMSYSERR_ALLOCATED:
        return "The device is already in use. Wait until it is free and try again.";
    case MMSYSERR_INVALHANDLE:
        return "The device handle is not valid.";
    case MMSYSERR_NODRIVER:
        return "No MIDI driver is available on this system.";
    case MMSYSERR_NOMEM:
        return "There is not enough memory for this task.";
    case MMSYSERR_NOTSUPPORTED:
        return "The device does not support this function.";
    case MMSYSERR_BADERRNUM:
        return "The error number is not known.";
    case MMSYSERR_INVALFLAG:
        return "A flag passed to the device is not valid.";
    case MMSYSERR_INVALPARAM:
        return "A parameter passed to the device is not valid.";
    case MIDIERR_UNPREPARED:
        return "The buffer header has not been prepared.";
    case MIDIERR_STILLPLAYING:
        return "The device is still using the buffer.";
    // What the mapper answers when the built-in synthesizer has no SoundFont to play.
    case MIDIERR_NOMAP:
        return "The built-in synthesizer has no SoundFont. Install the package timgm6mb-soundfont or "
               "fluid-soundfont-gm, or name a SoundFont file under the setting \"Play.SoundFont\".";
    case MIDIERR_NOTREADY:
        return "The MIDI device is busy.";
    case MIDIERR_NODEVICE:
        return "The MIDI device is not present.";
    case MIDIERR_INVALIDSETUP:
        return "The MIDI setup is not valid.";
    case MIDIERR_BADOPENMODE:
        return "The operation is not possible in the mode the device was opened in.";
    default:
        return nullptr;
    }
}

// textSize counts the closing zero, and a longer text is cut: with a size of 5, "No error."
// becomes "No e". An unknown code leaves an empty text rather than whatever the buffer held.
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

// The size has to match exactly, so a caller compiled with another layout of MIDIHDR is refused
// before the fields behind the pointer are used.
bool ValidHeader(const MIDIHDR* header, UINT headerSize) {
    return header && headerSize == sizeof(MIDIHDR) && header->lpData && header->dwBufferLength > 0;
}

// Open devices by handle.
template <typename Device>
class DeviceRegistry {
public:
    using Handle = Device*;
    // The registry's reference keeps the device alive from here until Remove.
    Handle Add(std::shared_ptr<Device> device) {
        std::lock_guard guard(m_lock);
        // Read before the move below, which leaves device empty.
        Handle handle = device.get();
        m_devices[handle] = std::move(device);
        return handle;
    }
    // Compares the handle as a mere address and never looks behind it, so an unknown pointer does
    // no harm. The returned reference keeps the device alive for the caller's whole call, even if
    // another thread closes it meanwhile.
    std::shared_ptr<Device> Find(Handle handle) {
        std::lock_guard guard(m_lock);
        const auto it = m_devices.find(handle);
        return it == m_devices.end() ? nullptr : it->second;
    }
    // Hands the registry's reference to the caller, so that the device is destroyed after m_lock
    // is released. An output's destructor sends messages and closes a port, and other handles need
    // not wait for that.
    std::shared_ptr<Device> Remove(Handle handle) {
        std::lock_guard guard(m_lock);
        const auto it = m_devices.find(handle);
        if (it == m_devices.end()) return nullptr;
        std::shared_ptr<Device> device = std::move(it->second);
        m_devices.erase(it);
        return device;
    }

private:
    std::mutex m_lock;
    std::map<Handle, std::shared_ptr<Device>> m_devices;
};

DeviceRegistry<HMIDIOUT__>& Outputs() {
    static DeviceRegistry<HMIDIOUT__> registry;
    return registry;
}

DeviceRegistry<HMIDIIN__>& Inputs() {
    static DeviceRegistry<HMIDIIN__> registry;
    return registry;
}

// For the synthesizer the message takes the time set for this thread and the device's address as
// its source, the same address CancelAhead is later given. For a sequencer port the thread's time
// is not passed on.
MMRESULT SendShort(HMIDIOUT__& device, DWORD message) {
    if (device.synth) {
        device.Track(message);
        return device.synth->ShortMessage(message, zt::midi::MessageTime(), &device);
    }
    snd_seq_event_t event;
    if (!zt::midi::seq::EncodeShortMessage(message, event)) return MMSYSERR_INVALPARAM;
    return Sequencer::Instance().Send(device.port, event);
}

// System-exclusive data is not tracked: the tables hold only notes and pedals set by short
// messages.
MMRESULT SendLong(HMIDIOUT__& device, const BYTE* bytes, std::size_t length) {
    if (device.synth) return device.synth->LongMessage(bytes, length, zt::midi::MessageTime(), &device);
    snd_seq_event_t event;
    zt::midi::seq::EncodeLongMessage(bytes, length, event);
    return Sequencer::Instance().Send(device.port, event);
}

// Only flags change. Nothing is copied, so the caller's memory has to last until the buffer is
// handed back.
MMRESULT PrepareHeader(MIDIHDR* header, UINT headerSize) {
    if (!ValidHeader(header, headerSize)) return MMSYSERR_INVALPARAM;
    header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

// Does not ask for data or a length, unlike PrepareHeader. A queued buffer is refused because an
// input still writes into it through the bare pointer.
MMRESULT UnprepareHeader(MIDIHDR* header, UINT headerSize) {
    if (!header || headerSize != sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
    if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    header->dwFlags &= ~MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

}  // namespace

namespace zt::midi {

// Counts the status byte too: 3 for a note-on (0x90), 2 for a program change (0xC0), 1 for a clock
// tick (0xF8). Zero means not a short message: either the first byte is a data byte, or it is F0
// or F7, which belong to system-exclusive data.
std::size_t ShortMessageLength(DWORD message) {
    const BYTE status = StatusByte(message);
    if (status < 0x80) return 0;
    if (status < 0xC0) return 3;
    // 0xC0 to 0xDF, program change and channel pressure, carry one data byte; the channel messages
    // around them carry two.
    if (status < 0xE0) return 2;
    if (status < 0xF0) return 3;
    switch (status) {
    case 0xF0:
    case 0xF7:
        return 0;
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    default:
        return 1;
    }
}

// The former time is kept, so scopes can nest. They have to end on the thread that began them, the
// inner one first, or a wrong time stays in force.
MessageTimeScope::MessageTimeScope(std::int64_t steadyMicroseconds) : m_previous(t_messageTime) {
    t_messageTime = steadyMicroseconds;
}

MessageTimeScope::~MessageTimeScope() {
    t_messageTime = m_previous;
}

std::int64_t MessageTime() {
    return t_messageTime;
}

// In microseconds. Zero, for a sequencer port or an unknown handle, tells the sender to send each
// message at its time.
std::int64_t SendAhead(HMIDIOUT handle) {
    const auto device = Outputs().Find(handle);
    return device && device->synth ? device->synth->SendAhead().count() : 0;
}

// Does nothing for a sequencer port. The handle stays open and its tables stay as they are, so
// closing it still ends what sounds.
void TakeBackAhead(HMIDIOUT handle) {
    const auto device = Outputs().Find(handle);
    if (device && device->synth) device->synth->CancelAhead(device.get());
}

void SetSoundFontPath(const std::string& path) {
    Synth().SetSoundFont(path);
}

// Loads the SoundFont on a thread of its own, so that the caller does not wait. Only the first
// call that finds a file starts the thread. A mapper opened meanwhile waits in Get and then shares
// the result.
void StartBuiltInSynth() {
    if (!BuiltInSynthAvailable()) return;
    SynthHolder& holder = Synth();
    // Made after the holder, so joined before the holder goes at the end of the program.
    static std::jthread starter([&holder] { holder.Get(); });
}

// Tells only that the file is there; whether it can be loaded shows when the synthesizer starts.
bool BuiltInSynthAvailable() {
    std::error_code error;
    return std::filesystem::is_regular_file(Synth().SoundFont(), error);
}

std::string GetBuiltInSynthStatus() {
    return Synth().Status();
}

MMRESULT SetInputDelivery(HMIDIIN handle, const InputDelivery& delivery) {
    const auto device = Inputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    device->SetDelivery(delivery);
    return MMSYSERR_NOERROR;
}

// The device keeps port -1 and, like one from midiInOpen, drops what arrives until midiInStart.
MMRESULT OpenUnattachedInput(HMIDIIN* handle) {
    if (!handle) return MMSYSERR_INVALPARAM;
    *handle = Inputs().Add(std::make_shared<HMIDIIN__>());
    return MMSYSERR_NOERROR;
}

// Success means that the handle was valid. An input that is not started drops the item all the
// same.
MMRESULT ReceiveOnInput(HMIDIIN handle, const seq::Incoming& incoming, InputDevice::Clock::time_point arrival) {
    const auto device = Inputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    device->Receive(incoming, arrival);
    return MMSYSERR_NOERROR;
}

}  // namespace zt::midi

// The mapper is not counted, so the ids 0 to count - 1 are sequencer ports and a count of 0 still
// leaves the mapper to open.
UINT midiOutGetNumDevs() {
    return static_cast<UINT>(Sequencer::Instance().Ports(true).size());
}

MMRESULT midiOutGetDevCapsA(UINT_PTR deviceId, MIDIOUTCAPSA* caps, UINT capsSize) {
    // The whole structure is written below, so a smaller one is refused first.
    if (!caps || capsSize < sizeof(MIDIOUTCAPSA)) return MMSYSERR_INVALPARAM;
    // The mapper describes itself on any machine, so device lists can always offer it.
    if (IsMapper(deviceId)) {
        *caps = MIDIOUTCAPSA{};
        CopyName(zt::midi::kMapperName, caps->szPname);
        caps->wTechnology = MOD_SWSYNTH;
        caps->wVoices = kMapperVoices;
        caps->wNotes = kMapperVoices;
        caps->wChannelMask = 0xFFFF;
        caps->dwSupport = MIDICAPS_VOLUME;
        return MMSYSERR_NOERROR;
    }
    PortAddress port;
    if (const MMRESULT found = FindPort(deviceId, true, port); found != MMSYSERR_NOERROR) return found;
    *caps = MIDIOUTCAPSA{};
    // dwSupport stays zero for a port, which agrees with midiOutSetVolume and the patch calls
    // answering MMSYSERR_NOTSUPPORTED.
    caps->wChannelMask = 0xFFFF;
    CopyName(port.name, caps->szPname);
    caps->wTechnology = zt::midi::seq::TechnologyOfPortType(port.type);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutGetErrorTextA(MMRESULT error, char* text, UINT textSize) {
    return GetErrorText(error, text, textSize);
}

// On every failure after the first check the caller's handle is null. Callbacks are not offered,
// so any flag but CALLBACK_NULL is refused.
MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, DWORD_PTR, DWORD_PTR, DWORD flags) {
    if (!handle) return MMSYSERR_INVALPARAM;
    *handle = nullptr;
    if (flags != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
    auto device = std::make_shared<HMIDIOUT__>();
    if (IsMapper(deviceId)) {
        // The first open waits here while the SoundFont loads; later ones get the running
        // synthesizer at once.
        device->synth = Synth().Get();
        // The new device is dropped, but the holder keeps the synthesizer for its status. The next
        // open tries again, since Running passes over one that cannot play.
        if (!device->synth->CanPlay()) {
            OutputDebugStringA(device->synth->GetStatus().c_str());
            return MIDIERR_NOMAP;
        }
    } else {
        PortAddress port;
        if (const MMRESULT found = FindPort(deviceId, true, port); found != MMSYSERR_NOERROR) return found;
        if (const MMRESULT opened = Sequencer::Instance().OpenOutput(port, device->port); opened != MMSYSERR_NOERROR)
            return opened;
    }
    *handle = Outputs().Add(std::move(device));
    return MMSYSERR_NOERROR;
}

// The removed reference ends with this statement, and if no other call holds the device its
// destructor silences it now. A second close finds nothing and answers MMSYSERR_INVALHANDLE.
MMRESULT midiOutClose(HMIDIOUT handle) {
    return Outputs().Remove(handle) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message) {
    const auto device = Outputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    // Turned away before SendShort, so that neither the tables nor a device see it.
    if (zt::midi::ShortMessageLength(message) == 0) return MMSYSERR_INVALPARAM;
    return SendShort(*device, message);
}

MMRESULT midiOutPrepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT headerSize) {
    if (!Outputs().Find(handle)) return MMSYSERR_INVALHANDLE;
    return PrepareHeader(header, headerSize);
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT headerSize) {
    if (!Outputs().Find(handle)) return MMSYSERR_INVALHANDLE;
    return UnprepareHeader(header, headerSize);
}

// The buffer counts as queued only while SendLong runs and is done on return, so it can be
// unprepared right away. All dwBufferLength bytes are sent; dwBytesRecorded plays no part.
MMRESULT midiOutLongMsg(HMIDIOUT handle, MIDIHDR* header, UINT headerSize) {
    const auto device = Outputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    if (!ValidHeader(header, headerSize)) return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    header->dwFlags = (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE;
    const MMRESULT sent = SendLong(*device, reinterpret_cast<const BYTE*>(header->lpData), header->dwBufferLength);
    // Set after a failed send too, or the caller could never unprepare the buffer.
    header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    return sent;
}

// The synthesizer has a reset of its own; a sequencer port is silenced by controllers on every
// channel.
MMRESULT midiOutReset(HMIDIOUT handle) {
    const auto device = Outputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    if (device->synth) {
        // Before the reset, so that notes this handle sent ahead do not start after it.
        device->synth->CancelAhead(device.get());
        // Reaches the whole synthesizer, including what other mapper handles play. Only this
        // handle's tables are cleared below; the others may later send note-offs for notes already
        // ended.
        device->synth->Reset();
        std::lock_guard guard(device->soundingLock);
        device->Forget();
        return MMSYSERR_NOERROR;
    }
    // A failed message does not stop the rest: all 32 (16 channels with two controllers each) are
    // tried, and the last error is returned.
    MMRESULT result = MMSYSERR_NOERROR;
    for (BYTE channel = 0; channel < 16; ++channel) {
        const BYTE control = static_cast<BYTE>(0xB0 | channel);
        // The pedal goes first because a receiver may hold notes past "all notes off" while it is
        // down.
        for (BYTE controller : {BYTE{64}, BYTE{123}}) {  // sustain off, all notes off
            const MMRESULT sent = SendShort(*device, zt::midi::PackShortMessage(control, controller, 0));
            if (sent != MMSYSERR_NOERROR) result = sent;
        }
    }
    return result;
}

// Sequencer ports offer neither a device volume nor patch caches; their capabilities say so.
MMRESULT midiOutSetVolume(HMIDIOUT handle, DWORD volume) {
    const auto device = Outputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    // The volume belongs to the shared synthesizer, so a change through one mapper handle is heard
    // on all of them.
    if (!device->synth) return MMSYSERR_NOTSUPPORTED;
    device->synth->SetVolume(volume);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutCachePatches(HMIDIOUT handle, UINT, WORD*, UINT) {
    return Outputs().Find(handle) ? MMSYSERR_NOTSUPPORTED : MMSYSERR_INVALHANDLE;
}

MMRESULT midiOutCacheDrumPatches(HMIDIOUT handle, UINT, WORD*, UINT) {
    return Outputs().Find(handle) ? MMSYSERR_NOTSUPPORTED : MMSYSERR_INVALHANDLE;
}

UINT midiInGetNumDevs() {
    return static_cast<UINT>(Sequencer::Instance().Ports(false).size());
}

// Inputs have no mapper: the id -1 is simply beyond the end of the list and gives
// MMSYSERR_BADDEVICEID.
MMRESULT midiInGetDevCapsA(UINT_PTR deviceId, MIDIINCAPSA* caps, UINT capsSize) {
    if (!caps || capsSize < sizeof(MIDIINCAPSA)) return MMSYSERR_INVALPARAM;
    PortAddress port;
    if (const MMRESULT found = FindPort(deviceId, false, port); found != MMSYSERR_NOERROR) return found;
    *caps = MIDIINCAPSA{};
    CopyName(port.name, caps->szPname);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInGetErrorTextA(MMRESULT error, char* text, UINT textSize) {
    return GetErrorText(error, text, textSize);
}

// Opens the port first and registers the device last, so a failed open leaves no handle behind.
// What arrives before midiInStart is dropped by Receive.
MMRESULT midiInOpen(HMIDIIN* handle, UINT deviceId, DWORD_PTR, DWORD_PTR, DWORD flags) {
    if (!handle) return MMSYSERR_INVALPARAM;
    *handle = nullptr;
    if (flags != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
    PortAddress source;
    if (const MMRESULT found = FindPort(deviceId, false, source); found != MMSYSERR_NOERROR) return found;
    auto device = std::make_shared<HMIDIIN__>();
    // Weak, so that the callback given to the sequencer does not keep a closed input alive. lock()
    // then holds the device just for the length of one delivery.
    std::weak_ptr<HMIDIIN__> target = device;
    auto receive = [target](const zt::midi::seq::Incoming& incoming) {
        if (const auto open = target.lock()) open->Receive(incoming, zt::midi::InputDevice::Clock::now());
    };
    if (const MMRESULT opened = Sequencer::Instance().OpenInput(source, receive, device->port);
        opened != MMSYSERR_NOERROR)
        return opened;
    *handle = Inputs().Add(std::move(device));
    return MMSYSERR_NOERROR;
}

MMRESULT midiInClose(HMIDIIN handle) {
    const auto device = Inputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    // Closing would leave the owner's buffers marked as queued for good, so the owner has to take
    // them back with midiInReset first.
    if (device->HasQueuedBuffers()) return MIDIERR_STILLPLAYING;
    // Once the port is gone the reader hands the device nothing more.
    Sequencer::Instance().ClosePort(device->port);
    Inputs().Remove(handle);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInPrepareHeader(HMIDIIN handle, MIDIHDR* header, UINT headerSize) {
    if (!Inputs().Find(handle)) return MMSYSERR_INVALHANDLE;
    return PrepareHeader(header, headerSize);
}

MMRESULT midiInUnprepareHeader(HMIDIIN handle, MIDIHDR* header, UINT headerSize) {
    if (!Inputs().Find(handle)) return MMSYSERR_INVALHANDLE;
    return UnprepareHeader(header, headerSize);
}

// The device keeps the bare pointer, so header and data must stay in place until MHDR_DONE is set.
// A buffer already queued gets MIDIERR_STILLPLAYING from AddBuffer.
MMRESULT midiInAddBuffer(HMIDIIN handle, MIDIHDR* header, UINT headerSize) {
    const auto device = Inputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    if (!ValidHeader(header, headerSize)) return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    return device->AddBuffer(header);
}

MMRESULT midiInStart(HMIDIIN handle) {
    const auto device = Inputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    // The same clock stamps arrivals in midiInOpen; the two are subtracted to give the
    // milliseconds a window is told.
    device->Start(zt::midi::InputDevice::Clock::now());
    return MMSYSERR_NOERROR;
}

// Empty buffers stay with the device, so a close straight after a stop can still be refused;
// midiInReset releases them.
MMRESULT midiInStop(HMIDIIN handle) {
    const auto device = Inputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    device->Stop();
    return MMSYSERR_NOERROR;
}

MMRESULT midiInReset(HMIDIIN handle) {
    const auto device = Inputs().Find(handle);
    if (!device) return MMSYSERR_INVALHANDLE;
    device->Reset();
    return MMSYSERR_NOERROR;
}

void OutputDebugStringA(const char* text) {
    // Streaming a null character pointer is undefined, so null is passed over.
    if (text) BOOST_LOG_TRIVIAL(debug) << text;
}
