// The sequencer events our messages become and come back from; no kernel needed.

#include <gtest/gtest.h>

#include "platform/midi/seqevent_p.h"

namespace {

using zt::midi::PackShortMessage;
namespace seq = zt::midi::seq;

// Checks the translation between packed MIDI messages and ALSA sequencer events in both
// directions, and how port type bits map to a device technology. A table of cases drives the short
// messages: each is encoded, its event fields are compared by ExpectFields, and the event is
// decoded again to the same packed value. Long messages and announcements go through the same
// decoder, whose result holds a short message, system exclusive bytes or neither. The events are
// plain structures in memory, so no sequencer is opened.
struct ShortCase {
    const char* name;
    DWORD message;
    snd_seq_event_type_t type;
    int channel;  // -1: no channel
    int first;    // note or controller
    // Signed, because pitch bend is centred on zero: data bytes 0x7F, 0x7F join to 16383, less
    // 8192 gives 8191. Song position stays unsigned: 0x01 + (0x02 << 7) = 0x101.
    int second;   // velocity or value
};

// The fields a receiver reads, by the kind of event.
void ExpectFields(const ShortCase& c, const snd_seq_event_t& event) {
    EXPECT_EQ(event.type, c.type);
    EXPECT_EQ(event.flags & SND_SEQ_EVENT_LENGTH_MASK, SND_SEQ_EVENT_LENGTH_FIXED);
    // The event's data is a union, so the type decides which member may be read; key pressure
    // shares the note layout, its pressure in the velocity field.
    switch (c.type) {
    case SND_SEQ_EVENT_NOTEON:
    case SND_SEQ_EVENT_NOTEOFF:
    case SND_SEQ_EVENT_KEYPRESS:
        EXPECT_EQ(event.data.note.channel, c.channel);
        EXPECT_EQ(event.data.note.note, c.first);
        EXPECT_EQ(event.data.note.velocity, c.second);
        break;
    default:
        // System messages have no channel, but their param and value are still compared below, so
        // a kind that carries no data must leave both at zero.
        if (c.channel >= 0) {
            EXPECT_EQ(event.data.control.channel, c.channel);
        }
        EXPECT_EQ(static_cast<int>(event.data.control.param), c.first);
        EXPECT_EQ(event.data.control.value, c.second);
    }
}

TEST(SequencerEvents, EveryShortMessageKindEncodesAndComesBack) {
    const ShortCase cases[] = {
        {"note off", PackShortMessage(0x83, 60, 64), SND_SEQ_EVENT_NOTEOFF, 3, 60, 64},
        {"note on", PackShortMessage(0x90, 60, 100), SND_SEQ_EVENT_NOTEON, 0, 60, 100},
        {"note on velocity 0", PackShortMessage(0x9F, 127, 0), SND_SEQ_EVENT_NOTEON, 15, 127, 0},
        {"key pressure", PackShortMessage(0xA2, 61, 33), SND_SEQ_EVENT_KEYPRESS, 2, 61, 33},
        {"control change", PackShortMessage(0xB5, 7, 90), SND_SEQ_EVENT_CONTROLLER, 5, 7, 90},
        {"program change", PackShortMessage(0xC9, 73), SND_SEQ_EVENT_PGMCHANGE, 9, 0, 73},
        {"channel pressure", PackShortMessage(0xD1, 45), SND_SEQ_EVENT_CHANPRESS, 1, 0, 45},
        {"pitch bend centre", PackShortMessage(0xE0, 0x00, 0x40), SND_SEQ_EVENT_PITCHBEND, 0, 0, 0},
        {"pitch bend lowest", PackShortMessage(0xE4, 0x00, 0x00), SND_SEQ_EVENT_PITCHBEND, 4, 0, -8192},
        {"pitch bend highest", PackShortMessage(0xE4, 0x7F, 0x7F), SND_SEQ_EVENT_PITCHBEND, 4, 0, 8191},
        {"quarter frame", PackShortMessage(0xF1, 0x35), SND_SEQ_EVENT_QFRAME, -1, 0, 0x35},
        {"song position", PackShortMessage(0xF2, 0x01, 0x02), SND_SEQ_EVENT_SONGPOS, -1, 0, 0x101},
        {"song select", PackShortMessage(0xF3, 5), SND_SEQ_EVENT_SONGSEL, -1, 0, 5},
        {"tune request", 0xF6, SND_SEQ_EVENT_TUNE_REQUEST, -1, 0, 0},
        {"clock", 0xF8, SND_SEQ_EVENT_CLOCK, -1, 0, 0},
        {"start", 0xFA, SND_SEQ_EVENT_START, -1, 0, 0},
        {"continue", 0xFB, SND_SEQ_EVENT_CONTINUE, -1, 0, 0},
        {"stop", 0xFC, SND_SEQ_EVENT_STOP, -1, 0, 0},
        {"active sensing", 0xFE, SND_SEQ_EVENT_SENSING, -1, 0, 0},
        {"reset", 0xFF, SND_SEQ_EVENT_RESET, -1, 0, 0},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Deliberately not initialised: the encoder has to set every field that is compared,
        // including the zeros of clock or start.
        snd_seq_event_t event;
        ASSERT_TRUE(seq::EncodeShortMessage(c.message, event));
        ExpectFields(c, event);
        const seq::Incoming back = seq::DecodeEvent(event);
        // The whole packed value must return, so a note on with velocity 0 stays 0x9F and does not
        // turn into a note off.
        EXPECT_EQ(back.message, c.message);
        EXPECT_TRUE(back.sysex.empty());
    }
}

TEST(SequencerEvents, WhatNoShortEventCarriesIsRefused) {
    // 0x403C has no status byte, as its low byte 0x3C is below 0x80; 0xF0 and 0xF7 frame system
    // exclusive data, and the other four are undefined in MIDI.
    for (DWORD message :
         {DWORD{0x0000403C}, DWORD{0xF0}, DWORD{0xF7}, DWORD{0xF4}, DWORD{0xF5}, DWORD{0xF9}, DWORD{0xFD}}) {
        snd_seq_event_t event;
        EXPECT_FALSE(seq::EncodeShortMessage(message, event)) << std::hex << message;
    }
}

// Bytes above 127 cannot travel on a MIDI line; the event keeps the seven bits that can, and
// the high byte of the packed message is no part of it.
TEST(SequencerEvents, DataBytesAreCutToSevenBits) {
    snd_seq_event_t event;
    ASSERT_TRUE(seq::EncodeShortMessage(0xFFC8BC90, event));
    // The low byte 0x90 is the status; then 0xBC & 0x7F = 0x3C, and 0xC8 & 0x7F = 0x48.
    EXPECT_EQ(event.data.note.note, 0x3C);
    EXPECT_EQ(event.data.note.velocity, 0x48);
}

TEST(SequencerEvents, LongMessageIsASystemExclusiveEventOverTheCallersBytes) {
    const BYTE bytes[] = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    snd_seq_event_t event;
    seq::EncodeLongMessage(bytes, sizeof bytes, event);
    EXPECT_EQ(event.type, SND_SEQ_EVENT_SYSEX);
    EXPECT_EQ(event.flags & SND_SEQ_EVENT_LENGTH_MASK, SND_SEQ_EVENT_LENGTH_VARIABLE);
    EXPECT_EQ(event.data.ext.len, sizeof bytes);
    // The event points at the caller's buffer, so that buffer must outlive the event.
    EXPECT_EQ(event.data.ext.ptr, static_cast<const void*>(bytes));
    const seq::Incoming back = seq::DecodeEvent(event);
    EXPECT_EQ(back.message, 0u);
    // The framing 0xF0 and 0xF7 belong to the decoded bytes.
    EXPECT_EQ(back.sysex, std::vector<BYTE>(std::begin(bytes), std::end(bytes)));
}

TEST(SequencerEvents, AnnouncementsAreNoMessages) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    event.type = SND_SEQ_EVENT_PORT_SUBSCRIBED;
    const seq::Incoming back = seq::DecodeEvent(event);
    // A zero message with empty sysex is how the decoder says there is nothing to pass on.
    EXPECT_EQ(back.message, 0u);
    EXPECT_TRUE(back.sysex.empty());
}

// A port that makes sound outranks a plain MIDI port; a software port (the kernel's loop-back
// "Midi Through" is one) is never preferred.
TEST(SequencerPorts, TypesGiveTheTechnologiesTheDeviceChoiceRanks) {
    struct Case {
        const char* name;
        unsigned type;
        WORD technology;
    };
    // Synthesizer or sample bits win even when the software bit is set, as for the synth server;
    // software without them gives MOD_SWSYNTH, and the rest are MOD_MIDIPORT.
    const Case cases[] = {
        {"Midi Through", SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SOFTWARE | SND_SEQ_PORT_TYPE_PORT,
         MOD_SWSYNTH},
        {"USB keyboard", SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE | SND_SEQ_PORT_TYPE_PORT,
         MOD_MIDIPORT},
        {"generic", SND_SEQ_PORT_TYPE_MIDI_GENERIC, MOD_MIDIPORT},
        {"sound card synth", SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_HARDWARE,
         MOD_SYNTH},
        {"software synth server",
         SND_SEQ_PORT_TYPE_MIDI_GM | SND_SEQ_PORT_TYPE_SYNTHESIZER | SND_SEQ_PORT_TYPE_SOFTWARE |
             SND_SEQ_PORT_TYPE_APPLICATION,
         MOD_SYNTH},
        {"sampler", SND_SEQ_PORT_TYPE_SAMPLE | SND_SEQ_PORT_TYPE_APPLICATION, MOD_SYNTH},
        {"program", SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION | SND_SEQ_PORT_TYPE_SOFTWARE,
         MOD_SWSYNTH},
    };
    for (const Case& c : cases) EXPECT_EQ(seq::TechnologyOfPortType(c.type), c.technology) << c.name;
}

}  // namespace
