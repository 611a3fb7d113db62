// The MIDI device layer: message packing, error texts, the mapper, and what callers see with
// and without a sequencer. Machines without one (CI) check the failure paths; with one,
// device 0 is used.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/midi/builtinsynth.h"
#include "platform/midi/midi.h"

namespace {

using zt::midi::PackShortMessage;
using zt::midi::ShortMessageLength;

// Notes, a refused message without status, and a long message through its whole header
// cycle, on an open output; ends with a reset.
void CheckOutputTakesMessages(HMIDIOUT out) {
    // The status goes in the low byte and the data bytes above it, so this note on is sent as
    // 0x00643C90.
    EXPECT_EQ(midiOutShortMsg(out, PackShortMessage(0x90, 60, 100)), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(out, PackShortMessage(0x80, 60, 0)), MMSYSERR_NOERROR);
    // The low byte is 0x3C, below 0x80, so it is a data byte and not a status. The call does not
    // fall back on the status of the message before it.
    EXPECT_EQ(midiOutShortMsg(out, 0x0000403C), MMSYSERR_INVALPARAM);
    char data[] = {static_cast<char>(0xF0), 0x7E, 0x7F, 0x09, 0x01, static_cast<char>(0xF7)};
    MIDIHDR header;
    header.lpData = data;
    header.dwBufferLength = sizeof data;
    // The refusal leaves the header usable: the same header is prepared next and then sent.
    EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), MIDIERR_UNPREPARED);
    // A failed ASSERT returns from this helper alone. The calling test carries on and still closes
    // its output.
    ASSERT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
    // The flags are read straight after the send, without waiting, so the buffer must already be
    // finished when midiOutLongMsg returns. Masking both bits and comparing with MHDR_DONE proves
    // that done is set and in-queue is clear.
    EXPECT_EQ(header.dwFlags & (MHDR_DONE | MHDR_INQUEUE), MHDR_DONE);
    EXPECT_EQ(midiOutUnprepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(header.dwFlags & MHDR_PREPARED, 0u);
    // The reset leaves the handle open, and closing it stays with the caller.
    EXPECT_EQ(midiOutReset(out), MMSYSERR_NOERROR);
}

TEST(MidiShortMessage, PacksLittleEndianAndSplitsBack) {
    const DWORD noteOn = PackShortMessage(0x93, 60, 100);
    // 0x93 is the low byte, 60 is 0x3C in the second and 100 is 0x64 in the third; the top byte
    // stays zero.
    EXPECT_EQ(noteOn, 0x00643C93u);
    EXPECT_EQ(zt::midi::StatusByte(noteOn), 0x93);
    EXPECT_EQ(zt::midi::DataByte1(noteOn), 60);
    EXPECT_EQ(zt::midi::DataByte2(noteOn), 100);
    // The second data byte may be left out and then counts as zero, which suits two-byte messages
    // such as program change.
    EXPECT_EQ(PackShortMessage(0xC2, 5), 0x000005C2u);
}

TEST(MidiShortMessage, LengthFollowsTheStatusByte) {
    // The expected length counts the status byte; zero marks a value that cannot go out as a short
    // message.
    struct Case {
        DWORD message;
        std::size_t length;
    };
    const Case cases[] = {
        {0x00007F80, 3},                   // note off
        {0x00643C9F, 3},                   // note on, channel 16
        {0x00007FA0, 3},                   // key pressure
        {0x000007B0, 3},                   // control change
        {0x000005C0, 2},                   // program change
        {0x000040D0, 2},                   // channel pressure
        {0x004000E0, 3},                   // pitch bend
        {0x000001F1, 2},                   // time code quarter frame
        {0x000010F2, 3},                   // song position
        {0x000003F3, 2},                   // song select
        {0x000000F6, 1},                   // tune request
        {0x000000F8, 1},                   // clock
        {0x000000FF, 1},                   // system reset
        {0x000000F0, 0},                   // system exclusive goes as a long message
        {0x000000F7, 0}, {0x0000403C, 0},  // no status byte
        {0xFF000090, 3},                   // the high byte is not part of the message
    };
    // The message is printed in hex on a failure so that it can be matched with its row in the
    // table.
    for (const Case& c : cases) EXPECT_EQ(ShortMessageLength(c.message), c.length) << std::hex << c.message;
}

using GetErrorText = MMRESULT (*)(MMRESULT, char*, UINT);

// The parameter is the error text function itself, so each test below runs once for output and
// once for input and holds both to the same behaviour.
class MidiErrorText : public ::testing::TestWithParam<GetErrorText> {};

TEST_P(MidiErrorText, EveryCodeCallersMeetHasItsOwnText) {
    const MMRESULT codes[] = {MMSYSERR_NOERROR,      MMSYSERR_ERROR,       MMSYSERR_BADDEVICEID, MMSYSERR_NOTENABLED,
                              MMSYSERR_ALLOCATED,    MMSYSERR_INVALHANDLE, MMSYSERR_NODRIVER,    MMSYSERR_NOMEM,
                              MMSYSERR_NOTSUPPORTED, MMSYSERR_INVALFLAG,   MMSYSERR_INVALPARAM,  MIDIERR_UNPREPARED,
                              MIDIERR_STILLPLAYING,  MIDIERR_NOMAP,        MIDIERR_NOTREADY,     MIDIERR_NODEVICE,
                              MIDIERR_INVALIDSETUP,  MIDIERR_BADOPENMODE};
    // A set drops duplicates, so two codes that share a text make it smaller than the list of
    // codes.
    std::set<std::string> texts;
    for (MMRESULT code : codes) {
        // The buffer is refilled for each code. "stale" has exactly five characters, so a call
        // that reports success without writing anything fails the length check below, which wants
        // more than five.
        char text[MAXERRORLENGTH] = "stale";
        ASSERT_EQ(GetParam()(code, text, sizeof text), MMSYSERR_NOERROR) << code;
        EXPECT_GT(std::strlen(text), 5u) << code;
        texts.insert(text);
    }
    // With 18 codes, one shared text would leave 17 entries and fail here.
    EXPECT_EQ(texts.size(), std::size(codes));
}

TEST_P(MidiErrorText, UnknownCodeAndBadBuffersAreRefused) {
    char text[MAXERRORLENGTH] = "stale";
    EXPECT_EQ(GetParam()(12345, text, sizeof text), MMSYSERR_BADERRNUM);
    // An unknown code is an error, yet the buffer is still emptied, so a caller that ignores the
    // result shows no leftover text.
    EXPECT_STREQ(text, "");
    // The code is a known one in these two calls, so the refusal can come only from the missing
    // buffer or the zero size.
    EXPECT_EQ(GetParam()(MIDIERR_NODEVICE, nullptr, 10), MMSYSERR_INVALPARAM);
    EXPECT_EQ(GetParam()(MIDIERR_NODEVICE, text, 0), MMSYSERR_INVALPARAM);
}

TEST_P(MidiErrorText, ShortBufferGetsATerminatedPrefix) {
    char full[MAXERRORLENGTH];
    ASSERT_EQ(GetParam()(MMSYSERR_BADDEVICEID, full, sizeof full), MMSYSERR_NOERROR);
    char small[8];
    // The fill leaves no zero byte in the buffer, so the terminator that ends the string read
    // below has to come from the call.
    std::memset(small, 'x', sizeof small);
    ASSERT_EQ(GetParam()(MMSYSERR_BADDEVICEID, small, sizeof small), MMSYSERR_NOERROR);
    // Eight bytes hold seven characters and the terminator, so the result must equal the first
    // seven characters of the full text. Truncation still counts as success.
    EXPECT_EQ(std::string(small), std::string(full, 7));
}

INSTANTIATE_TEST_SUITE_P(OutputAndInput, MidiErrorText, ::testing::Values(&midiOutGetErrorTextA, &midiInGetErrorTextA),
                         [](const auto& info) {
                             // The suffix replaces the default index in the test name, so a
                             // failure tells which of the two functions it concerns.
                             return std::string(info.param == &midiOutGetErrorTextA ? "Out" : "In");
                         });

TEST(MidiWithoutSequencer, NoNumberedDevicesAndTheirOpensFail) {
    // One port in either direction is enough to skip, because the loop below expects both output
    // and input to have no devices.
    if (midiOutGetNumDevs() != 0 || midiInGetNumDevs() != 0) GTEST_SKIP() << "this machine has MIDI ports";
    for (UINT device : {0u, 3u}) {
        // The handle starts as its own address, simply a value that is not null. The null check
        // after the open therefore proves that a failed open clears the handle.
        HMIDIOUT out = reinterpret_cast<HMIDIOUT>(&out);
        EXPECT_EQ(midiOutOpen(&out, device, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID) << device;
        EXPECT_EQ(out, nullptr);
        HMIDIIN in = reinterpret_cast<HMIDIIN>(&in);
        EXPECT_EQ(midiInOpen(&in, device, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID) << device;
        EXPECT_EQ(in, nullptr);
        MIDIOUTCAPSA outCaps;
        EXPECT_EQ(midiOutGetDevCapsA(device, &outCaps, sizeof outCaps), MMSYSERR_BADDEVICEID);
        MIDIINCAPSA inCaps;
        EXPECT_EQ(midiInGetDevCapsA(device, &inCaps, sizeof inCaps), MMSYSERR_BADDEVICEID);
    }
    // There is no input mapper.
    HMIDIIN in = nullptr;
    // The output side accepts MIDI_MAPPER, while here it gets the same error as a device number
    // that does not exist.
    EXPECT_EQ(midiInOpen(&in, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
}

// What a caller holding a handle that never opened (or is already closed) gets: a refusal,
// never a crash.
TEST(MidiInvalidHandle, EveryCallIsRefused) {
    char data[] = {static_cast<char>(0xF0), 0x7E, 0x7F, static_cast<char>(0xF7)};
    MIDIHDR header;
    header.lpData = data;
    header.dwBufferLength = sizeof data;
    // The flag is set by hand so that an unprepared header cannot be the reason for a refusal; the
    // handle has to be judged first.
    header.dwFlags = MHDR_PREPARED;
    WORD patches[128] = {};
    int other = 0;
    // The second handle is the address of a plain int: not null, but never given out by an open. A
    // null check alone would let it through.
    const HMIDIOUT outs[] = {nullptr, reinterpret_cast<HMIDIOUT>(&other)};
    for (HMIDIOUT out : outs) {
        EXPECT_EQ(midiOutShortMsg(out, PackShortMessage(0x90, 60, 100)), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiOutUnprepareHeader(out, &header, sizeof header), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiOutReset(out), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiOutSetVolume(out, 0x0000FFFF), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiOutCachePatches(out, 0, patches, MIDI_CACHE_BESTFIT), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiOutCacheDrumPatches(out, 0, patches, MIDI_CACHE_BESTFIT), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiOutClose(out), MMSYSERR_INVALHANDLE);
    }
    const HMIDIIN ins[] = {nullptr, reinterpret_cast<HMIDIIN>(&other)};
    for (HMIDIIN in : ins) {
        EXPECT_EQ(midiInPrepareHeader(in, &header, sizeof header), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiInAddBuffer(in, &header, sizeof header), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiInUnprepareHeader(in, &header, sizeof header), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiInStart(in), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiInStop(in), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiInReset(in), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(midiInClose(in), MMSYSERR_INVALHANDLE);
    }
    // The prepare, unprepare and queue calls above were all refused, so none of them may have
    // changed the header's flags.
    EXPECT_EQ(header.dwFlags, MHDR_PREPARED);
}

// The mapper is the built-in synthesizer, a software synthesizer with a device volume.
TEST(MidiMapper, DescribesItselfOnAnyMachine) {
    MIDIOUTCAPSA caps;
    ASSERT_EQ(midiOutGetDevCapsA(MIDI_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wTechnology, MOD_SWSYNTH);
    EXPECT_STREQ(caps.szPname, "Zentavo Synthesizer");
    EXPECT_EQ(caps.wChannelMask, 0xFFFF);
    // The mask covers both bits, so this demands volume support and also the absence of patch
    // caching. It agrees with midiOutCachePatches returning MMSYSERR_NOTSUPPORTED on an open
    // mapper.
    EXPECT_EQ(caps.dwSupport & (MIDICAPS_VOLUME | MIDICAPS_CACHE), MIDICAPS_VOLUME);
    MIDIOUTCAPSA wide;
    // This is minus one at pointer width, which has more bits than a UINT on a 64-bit build. It
    // must be recognised as the mapper as well.
    EXPECT_EQ(midiOutGetDevCapsA(static_cast<UINT_PTR>(-1), &wide, sizeof wide), MMSYSERR_NOERROR);
    EXPECT_STREQ(wide.szPname, caps.szPname);
}

// Without a sequencer, and whether or not a sound server answers, the mapper plays.
TEST(MidiMapper, PlaysThroughTheBuiltInSynthesizer) {
    // Without a sound font the open below would fail with MIDIERR_NOMAP, so the test stops here
    // with a hint on what to install.
    ASSERT_TRUE(zt::midi::BuiltInSynthAvailable()) << "install timgm6mb-soundfont (scripts/packages.txt)";
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_NE(out, nullptr);
    // A program change has one data byte, so this is a two-byte message. It picks the program
    // before the helper plays its note.
    EXPECT_EQ(midiOutShortMsg(out, PackShortMessage(0xC0, 19)), MMSYSERR_NOERROR);
    CheckOutputTakesMessages(out);
    EXPECT_EQ(midiOutSetVolume(out, 0x0000FFFF), MMSYSERR_NOERROR);
    WORD patches[128] = {};
    EXPECT_EQ(midiOutCachePatches(out, 0, patches, MIDI_CACHE_BESTFIT), MMSYSERR_NOTSUPPORTED);
    // A second open shares the running synthesizer; the status says what it plays through.
    HMIDIOUT second = nullptr;
    // The first output is still open here, so a second open must not be refused as already
    // allocated.
    ASSERT_EQ(midiOutOpen(&second, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_NE(zt::midi::GetBuiltInSynthStatus().find(zt::midi::FindSoundFont("")), std::string::npos)
        << zt::midi::GetBuiltInSynthStatus();
    // Each open needs its own close: closing the second handle leaves the first valid, and its
    // close must succeed too.
    EXPECT_EQ(midiOutClose(second), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(out, PackShortMessage(0x80, 60, 0)), MMSYSERR_INVALHANDLE);
}

TEST(MidiMapper, WithoutASoundFontTheOpenFailsWithAClearText) {
    // The path is set without any handle, so it applies to later opens in the whole process and
    // has to be put back before the test ends.
    zt::midi::SetSoundFontPath("/nonexistent/none.sf2");
    EXPECT_FALSE(zt::midi::BuiltInSynthAvailable());
    HMIDIOUT out = reinterpret_cast<HMIDIOUT>(&out);
    EXPECT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MIDIERR_NOMAP);
    EXPECT_EQ(out, nullptr);
    // The failed open has set the handle to null, so a caller that sends regardless gets a
    // refusal.
    EXPECT_EQ(midiOutShortMsg(out, PackShortMessage(0x90, 60, 100)), MMSYSERR_INVALHANDLE);
    char text[MAXERRORLENGTH];
    ASSERT_EQ(midiOutGetErrorTextA(MIDIERR_NOMAP, text, sizeof text), MMSYSERR_NOERROR);
    EXPECT_NE(std::string(text).find("timgm6mb-soundfont"), std::string::npos) << text;
    EXPECT_NE(zt::midi::GetBuiltInSynthStatus().find("/nonexistent/none.sf2"), std::string::npos);
    zt::midi::SetSoundFontPath("");
    // The open succeeds in the same process that has just seen it fail, so the failure must not be
    // remembered once the path changes.
    ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR) << "the setting put back";
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
}

TEST(MidiOpen, BadArgumentsAreRefusedBeforeAnyDeviceIsTouched) {
    HMIDIOUT out = nullptr;
    // Device 0 may not exist on this machine. The expected code is still the argument error, so
    // arguments are checked before the device number.
    EXPECT_EQ(midiOutOpen(nullptr, 0, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiOutOpen(&out, 0, 0, 0, 0x00030000), MMSYSERR_INVALFLAG);
    EXPECT_EQ(out, nullptr);
    HMIDIIN in = nullptr;
    EXPECT_EQ(midiInOpen(nullptr, 0, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiInOpen(&in, 0, 0, 0, 0x00030000), MMSYSERR_INVALFLAG);
    EXPECT_EQ(in, nullptr);
    MIDIOUTCAPSA caps;
    EXPECT_EQ(midiOutGetDevCapsA(0, nullptr, sizeof caps), MMSYSERR_INVALPARAM);
    // Four bytes are too few for the structure, and the size is refused instead of a partial
    // description being written.
    EXPECT_EQ(midiOutGetDevCapsA(0, &caps, 4), MMSYSERR_INVALPARAM);
}

// Only where the machine offers an output port.
TEST(MidiWithSequencer, OutputSendsAndClosesOnce) {
    if (midiOutGetNumDevs() == 0) GTEST_SKIP() << "no MIDI output port on this machine";
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_NE(out, nullptr);
    CheckOutputTakesMessages(out);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    // The first close ends the handle's life, so closing again is reported as an invalid handle,
    // as is a send after it.
    EXPECT_EQ(midiOutClose(out), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutShortMsg(out, PackShortMessage(0x90, 60, 100)), MMSYSERR_INVALHANDLE);
}

// Only where the machine offers an input port: buffers handed to the device stay its own
// until a reset returns them.
TEST(MidiWithSequencer, InputKeepsQueuedBuffersUntilReset) {
    if (midiInGetNumDevs() == 0) GTEST_SKIP() << "no MIDI input port on this machine";
    HMIDIIN in = nullptr;
    ASSERT_EQ(midiInOpen(&in, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    char data[64] = {};
    MIDIHDR header;
    header.lpData = data;
    header.dwBufferLength = sizeof data;
    // As on the output side, a buffer must be prepared before it is handed over; the refusal does
    // not prevent preparing it next.
    EXPECT_EQ(midiInAddBuffer(in, &header, sizeof header), MIDIERR_UNPREPARED);
    ASSERT_EQ(midiInPrepareHeader(in, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(midiInAddBuffer(in, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(header.dwFlags & MHDR_INQUEUE, MHDR_INQUEUE);
    // While the buffer is queued, neither unpreparing it nor closing the device is allowed. The
    // refused close leaves the handle open, as the start below relies on it.
    EXPECT_EQ(midiInUnprepareHeader(in, &header, sizeof header), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiInClose(in), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiInStart(in), MMSYSERR_NOERROR);
    EXPECT_EQ(midiInReset(in), MMSYSERR_NOERROR);
    // The reset swaps the flags: in-queue is cleared and done is set, although no data was needed
    // to fill the buffer.
    EXPECT_EQ(header.dwFlags & (MHDR_INQUEUE | MHDR_DONE), MHDR_DONE);
    // Unpreparing and closing now succeed where both were refused before. The order to keep is
    // reset, unprepare, close.
    EXPECT_EQ(midiInUnprepareHeader(in, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
}

}  // namespace
