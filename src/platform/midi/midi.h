#pragma once
// The multimedia MIDI calls the player, recorder and device lists use: device counts and
// capabilities, opening and closing devices, short and system-exclusive messages, reset,
// volume and patch caches. The numbered devices are the ports of the system's MIDI sequencer,
// reached through one client of ours; output device -1 (MIDI_MAPPER) is the built-in
// synthesizer (builtinsynth.h), present on every machine that has a SoundFont. Without a
// sequencer there are no numbered devices and opening one fails with MMSYSERR_BADDEVICEID.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/wintypes.h"

using MMRESULT = UINT;
using DWORD_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;

struct HMIDIOUT__;
struct HMIDIIN__;

namespace owl {
class TWindow;
}
using HMIDIOUT = HMIDIOUT__*;
using HMIDIIN = HMIDIIN__*;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_NOTENABLED = 3;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_BADERRNUM = 9;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

constexpr MMRESULT MIDIERR_UNPREPARED = 64;
constexpr MMRESULT MIDIERR_STILLPLAYING = 65;
constexpr MMRESULT MIDIERR_NOMAP = 66;
constexpr MMRESULT MIDIERR_NOTREADY = 67;
constexpr MMRESULT MIDIERR_NODEVICE = 68;
constexpr MMRESULT MIDIERR_INVALIDSETUP = 69;
constexpr MMRESULT MIDIERR_BADOPENMODE = 70;

// Longest error text, terminating zero included.
constexpr UINT MAXERRORLENGTH = 256;
constexpr int MAXPNAMELEN = 32;

constexpr UINT MIDI_MAPPER = static_cast<UINT>(-1);

// Open flags: only opening without a callback is offered; an input is told where to deliver
// what it receives with zt::midi::SetInputDelivery.
constexpr DWORD CALLBACK_NULL = 0x00000000;

// Device technologies reported in MIDIOUTCAPSA::wTechnology.
constexpr WORD MOD_MIDIPORT = 1;
constexpr WORD MOD_SYNTH = 2;
constexpr WORD MOD_SQSYNTH = 3;
constexpr WORD MOD_FMSYNTH = 4;
constexpr WORD MOD_MAPPER = 5;
constexpr WORD MOD_WAVETABLE = 6;
constexpr WORD MOD_SWSYNTH = 7;

// MIDIOUTCAPSA::dwSupport bits.
constexpr DWORD MIDICAPS_VOLUME = 0x0001;
constexpr DWORD MIDICAPS_LRVOLUME = 0x0002;
constexpr DWORD MIDICAPS_CACHE = 0x0004;
constexpr DWORD MIDICAPS_STREAM = 0x0008;

constexpr UINT MIDI_CACHE_ALL = 1;
constexpr UINT MIDI_CACHE_BESTFIT = 2;
constexpr UINT MIDI_CACHE_QUERY = 3;
constexpr UINT MIDI_UNCACHE = 4;

// MIDIHDR::dwFlags.
constexpr DWORD MHDR_DONE = 0x00000001;
constexpr DWORD MHDR_PREPARED = 0x00000002;
constexpr DWORD MHDR_INQUEUE = 0x00000004;

using PATCHARRAY = WORD[128];
using KEYARRAY = WORD[128];

struct MIDIOUTCAPSA {
    WORD wMid = 0;
    WORD wPid = 0;
    UINT vDriverVersion = 0;
    char szPname[MAXPNAMELEN] = {};
    WORD wTechnology = 0;
    WORD wVoices = 0;
    WORD wNotes = 0;
    WORD wChannelMask = 0;
    DWORD dwSupport = 0;
};

struct MIDIINCAPSA {
    WORD wMid = 0;
    WORD wPid = 0;
    UINT vDriverVersion = 0;
    char szPname[MAXPNAMELEN] = {};
    DWORD dwSupport = 0;
};

// A block of system-exclusive bytes handed to a device (output) or filled by it (input).
struct MIDIHDR {
    char* lpData = nullptr;
    DWORD dwBufferLength = 0;
    DWORD dwBytesRecorded = 0;
    DWORD_PTR dwUser = 0;
    DWORD dwFlags = 0;
    MIDIHDR* lpNext = nullptr;
    DWORD_PTR reserved = 0;
    DWORD dwOffset = 0;
    DWORD_PTR dwReserved[8] = {};
};
using LPMIDIHDR = MIDIHDR*;

UINT midiOutGetNumDevs();
MMRESULT midiOutGetDevCapsA(UINT_PTR deviceId, MIDIOUTCAPSA* caps, UINT capsSize);
MMRESULT midiOutGetErrorTextA(MMRESULT error, char* text, UINT textSize);
MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT midiOutClose(HMIDIOUT handle);
// A packed message: status in the low byte, then data 1, then data 2.
MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message);
MMRESULT midiOutPrepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT headerSize);
MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT headerSize);
MMRESULT midiOutLongMsg(HMIDIOUT handle, MIDIHDR* header, UINT headerSize);
// Turns every note off on every channel and resets the controllers.
MMRESULT midiOutReset(HMIDIOUT handle);
MMRESULT midiOutSetVolume(HMIDIOUT handle, DWORD volume);
MMRESULT midiOutCachePatches(HMIDIOUT handle, UINT bank, WORD* patches, UINT flags);
MMRESULT midiOutCacheDrumPatches(HMIDIOUT handle, UINT patch, WORD* keys, UINT flags);

UINT midiInGetNumDevs();
MMRESULT midiInGetDevCapsA(UINT_PTR deviceId, MIDIINCAPSA* caps, UINT capsSize);
MMRESULT midiInGetErrorTextA(MMRESULT error, char* text, UINT textSize);
MMRESULT midiInOpen(HMIDIIN* handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT midiInClose(HMIDIIN handle);
MMRESULT midiInPrepareHeader(HMIDIIN handle, MIDIHDR* header, UINT headerSize);
MMRESULT midiInUnprepareHeader(HMIDIIN handle, MIDIHDR* header, UINT headerSize);
MMRESULT midiInAddBuffer(HMIDIIN handle, MIDIHDR* header, UINT headerSize);
MMRESULT midiInStart(HMIDIIN handle);
MMRESULT midiInStop(HMIDIIN handle);
// Stops input and hands every queued buffer back, marked done.
MMRESULT midiInReset(HMIDIIN handle);

// Writes a line for a debugger to the program's log, at debug severity.
void OutputDebugStringA(const char* text);

namespace zt::midi {

// The name the MIDI mapper (the built-in synthesizer) reports. Device lists tell it by its id,
// never by this text.
constexpr const char* kMapperName = "Zentavo Synthesizer";

// The SoundFont file the built-in synthesizer loads (the setting "Play.SoundFont"); empty
// takes the system's General MIDI SoundFont. A change takes effect at the next open of the
// mapper once no open mapper device is left.
void SetSoundFontPath(const std::string& path);
// Starts the built-in synthesizer on a thread of its own, so that its SoundFont is loaded and
// its sound heard by the time the user first plays; opening the mapper meanwhile waits for it.
void StartBuiltInSynth();
// A message's time when it has none of its own: the moment it is sent.
constexpr std::int64_t kSentNow = INT64_MIN;

// The time the messages sent on this thread are meant to sound at, while the scope lasts:
// microseconds of the steady clock. A device that plays through a buffer (the built-in
// synthesizer) sounds each message that much later than its time plus a fixed latency, rather
// than when the sender got round to it; a device that plays at once ignores it. Without a
// scope a message is meant for the moment it is sent.
class MessageTimeScope {
public:
    explicit MessageTimeScope(std::int64_t steadyMicroseconds);
    ~MessageTimeScope();
    MessageTimeScope(const MessageTimeScope&) = delete;
    MessageTimeScope& operator=(const MessageTimeScope&) = delete;

private:
    std::int64_t m_previous;
};
// The time of the messages this thread sends now: the innermost scope's, else kSentNow.
[[nodiscard]] std::int64_t MessageTime();
// How far ahead of its time (microseconds) an output takes a timed message: the built-in
// synthesizer sounds it on time all the same, and a play's first note sooner. Zero for an
// output that plays what it gets at once, and for an unknown handle.
[[nodiscard]] std::int64_t SendAhead(HMIDIOUT handle);
// Takes back what was sent through the output ahead of its time and is not yet due: the notes
// and pedals it would start are dropped, the ends of notes come now. An output that takes
// nothing ahead has nothing to take back.
void TakeBackAhead(HMIDIOUT handle);

// Whether the built-in synthesizer can sound: a SoundFont is named or installed. Cheap: the
// synthesizer is not started for it.
[[nodiscard]] bool BuiltInSynthAvailable();
// One sentence on the built-in synthesizer: what it plays through, or why it cannot play.
[[nodiscard]] std::string GetBuiltInSynthStatus();

// Where an open input delivers what it receives, as posted messages to a window: for every
// short message its time (milliseconds since midiInStart) as timeMessage, then the packed
// message as shortMessage; for every buffer it fills and hands back, the time, then the
// buffer's MIDIHDR address as longDataMessage, with the header's dwUser in wParam; all in
// arrival order, each in lParam. A message number of 0 is not posted. The window must be told (an empty delivery) or
// the device closed before the window goes.
struct InputDelivery {
    owl::TWindow* window = nullptr;
    UINT timeMessage = 0;
    UINT shortMessage = 0;
    UINT longDataMessage = 0;
};
MMRESULT SetInputDelivery(HMIDIIN handle, const InputDelivery& delivery);

// The number of bytes a short message carries, judged by its status byte (low byte of the
// packed message): 1 to 3, or 0 when the low byte is no status or starts a system-exclusive.
std::size_t ShortMessageLength(DWORD message);

// Packs a short message as the output calls take it.
constexpr DWORD PackShortMessage(BYTE status, BYTE data1, BYTE data2 = 0) {
    return static_cast<DWORD>(status) | (static_cast<DWORD>(data1) << 8) | (static_cast<DWORD>(data2) << 16);
}
constexpr BYTE StatusByte(DWORD message) {
    return static_cast<BYTE>(message & 0xFF);
}
constexpr BYTE DataByte1(DWORD message) {
    return static_cast<BYTE>((message >> 8) & 0xFF);
}
constexpr BYTE DataByte2(DWORD message) {
    return static_cast<BYTE>((message >> 16) & 0xFF);
}

}  // namespace zt::midi
