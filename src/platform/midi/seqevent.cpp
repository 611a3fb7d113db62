/*
 * Converts MIDI messages packed in a DWORD to ALSA sequencer events and back, and sorts port type
 * flags into device technologies. Encoding clears the event, then branches on the status byte into
 * channel or system messages; decoding tries the channel types first and the system types after
 * them. Both directions cut data bytes to seven bits, and they share the pitch bend offset. No
 * state is kept between calls, so threads need no lock as long as each uses its own event.
 */
#include "platform/midi/seqevent_p.h"

namespace zt::midi::seq {

namespace {

// A MIDI line carries pitch bend as 0 to 16383, while the sequencer counts from -8192 to 8191 with
// 0 at rest; this is the distance between the two.
constexpr int kPitchBendCentre = 8192;

unsigned char Seven(BYTE value) {
    return static_cast<unsigned char>(value & 0x7F);
}

// The first data byte holds the low seven bits and the second the high seven: 0x00 and 0x40 give
// 0x40 << 7 = 8192.
int FourteenBit(DWORD message) {
    return Seven(DataByte1(message)) | (Seven(DataByte2(message)) << 7);
}

// The value travels inside the event itself, hence the fixed length. Messages without data leave
// it at 0.
void SetSystem(snd_seq_event_t& event, snd_seq_event_type_t type, int value = 0) {
    event.type = type;
    snd_seq_ev_set_fixed(&event);
    event.data.control.value = value;
}

bool EncodeChannelMessage(DWORD message, snd_seq_event_t& event) {
    const BYTE status = StatusByte(message);
    const unsigned char channel = status & 0x0F;
    const unsigned char data1 = Seven(DataByte1(message));
    const unsigned char data2 = Seven(DataByte2(message));
    switch (status & 0xF0) {
    case 0x80:
        snd_seq_ev_set_noteoff(&event, channel, data1, data2);
        return true;
    case 0x90:
        snd_seq_ev_set_noteon(&event, channel, data1, data2);
        return true;
    case 0xA0:
        snd_seq_ev_set_keypress(&event, channel, data1, data2);
        return true;
    case 0xB0:
        snd_seq_ev_set_controller(&event, channel, data1, data2);
        return true;
    case 0xC0:
        snd_seq_ev_set_pgmchange(&event, channel, data1);
        return true;
    case 0xD0:
        snd_seq_ev_set_chanpress(&event, channel, data1);
        return true;
    case 0xE0:
        snd_seq_ev_set_pitchbend(&event, channel, FourteenBit(message) - kPitchBendCentre);
        return true;
    default:
        return false;
    }
}

// F0 and F7 fall to the default along with the undefined codes, since system-exclusive data goes
// through EncodeLongMessage.
bool EncodeSystemMessage(DWORD message, snd_seq_event_t& event) {
    switch (StatusByte(message)) {
    case 0xF1:
        SetSystem(event, SND_SEQ_EVENT_QFRAME, Seven(DataByte1(message)));
        return true;
    case 0xF2:
        SetSystem(event, SND_SEQ_EVENT_SONGPOS, FourteenBit(message));
        return true;
    case 0xF3:
        SetSystem(event, SND_SEQ_EVENT_SONGSEL, Seven(DataByte1(message)));
        return true;
    case 0xF6:
        SetSystem(event, SND_SEQ_EVENT_TUNE_REQUEST);
        return true;
    case 0xF8:
        SetSystem(event, SND_SEQ_EVENT_CLOCK);
        return true;
    case 0xFA:
        SetSystem(event, SND_SEQ_EVENT_START);
        return true;
    case 0xFB:
        SetSystem(event, SND_SEQ_EVENT_CONTINUE);
        return true;
    case 0xFC:
        SetSystem(event, SND_SEQ_EVENT_STOP);
        return true;
    case 0xFE:
        SetSystem(event, SND_SEQ_EVENT_SENSING);
        return true;
    case 0xFF:
        SetSystem(event, SND_SEQ_EVENT_RESET);
        return true;
    default:
        return false;
    }
}

// Masks the data itself, so a caller may pass a 14-bit value whole as data1 and get its low seven
// bits.
DWORD Pack(int status, int data1, int data2 = 0) {
    return PackShortMessage(static_cast<BYTE>(status), static_cast<BYTE>(data1 & 0x7F),
                            static_cast<BYTE>(data2 & 0x7F));
}

// note and control are views of the same union, so each case reads only the one that belongs to
// its event type. 0 can stand for "not a channel event" because every status packed here has its
// top bit set.
DWORD DecodeChannelEvent(const snd_seq_event_t& event) {
    const snd_seq_ev_note_t& note = event.data.note;
    const snd_seq_ev_ctrl_t& control = event.data.control;
    switch (event.type) {
    case SND_SEQ_EVENT_NOTEOFF:
        return Pack(0x80 | (note.channel & 0x0F), note.note, note.velocity);
    case SND_SEQ_EVENT_NOTEON:
        return Pack(0x90 | (note.channel & 0x0F), note.note, note.velocity);
    case SND_SEQ_EVENT_KEYPRESS:
        return Pack(0xA0 | (note.channel & 0x0F), note.note, note.velocity);
    case SND_SEQ_EVENT_CONTROLLER:
        return Pack(0xB0 | (control.channel & 0x0F), control.param, control.value);
    case SND_SEQ_EVENT_PGMCHANGE:
        return Pack(0xC0 | (control.channel & 0x0F), control.value);
    case SND_SEQ_EVENT_CHANPRESS:
        return Pack(0xD0 | (control.channel & 0x0F), control.value);
    case SND_SEQ_EVENT_PITCHBEND: {
        // Undoes the shift made when encoding: a bend of 0 becomes 8192, sent as low byte 0x00 and
        // high byte 0x40; -8192 becomes 0x00, 0x00.
        const int value = control.value + kPitchBendCentre;
        return Pack(0xE0 | (control.channel & 0x0F), value, value >> 7);
    }
    default:
        return 0;
    }
}

DWORD DecodeSystemEvent(const snd_seq_event_t& event) {
    const int value = event.data.control.value;
    switch (event.type) {
    case SND_SEQ_EVENT_QFRAME:
        return Pack(0xF1, value);
    case SND_SEQ_EVENT_SONGPOS:
        return Pack(0xF2, value, value >> 7);
    case SND_SEQ_EVENT_SONGSEL:
        return Pack(0xF3, value);
    case SND_SEQ_EVENT_TUNE_REQUEST:
        return 0xF6;
    case SND_SEQ_EVENT_CLOCK:
        return 0xF8;
    case SND_SEQ_EVENT_START:
        return 0xFA;
    case SND_SEQ_EVENT_CONTINUE:
        return 0xFB;
    case SND_SEQ_EVENT_STOP:
        return 0xFC;
    case SND_SEQ_EVENT_SENSING:
        return 0xFE;
    case SND_SEQ_EVENT_RESET:
        return 0xFF;
    default:
        return 0;
    }
}

}  // namespace

// The event is cleared before the status is checked, so after a false result it holds nothing of
// its former content.
bool EncodeShortMessage(DWORD message, snd_seq_event_t& event) {
    snd_seq_ev_clear(&event);
    const BYTE status = StatusByte(message);
    if (status < 0x80) return false;
    if (status < 0xF0) return EncodeChannelMessage(message, event);
    return EncodeSystemMessage(message, event);
}

void EncodeLongMessage(const BYTE* bytes, std::size_t length, snd_seq_event_t& event) {
    snd_seq_ev_clear(&event);
    // The cast is there because the event's data pointer is not const; only the pointer and the
    // length are stored here.
    snd_seq_ev_set_sysex(&event, static_cast<unsigned>(length), const_cast<BYTE*>(bytes));
}

Incoming DecodeEvent(const snd_seq_event_t& event) {
    Incoming incoming;
    if (event.type == SND_SEQ_EVENT_SYSEX) {
        const auto* bytes = static_cast<const BYTE*>(event.data.ext.ptr);
        // Copied, because the result is handed to receivers after the sequencer's lock is
        // released, when the event's own buffer may no longer hold these bytes.
        if (bytes) incoming.sysex.assign(bytes, bytes + event.data.ext.len);
        return incoming;
    }
    incoming.message = DecodeChannelEvent(event);
    // The two decoders share no event type, so a 0 from the first means only that the second must
    // be asked.
    if (incoming.message == 0) incoming.message = DecodeSystemEvent(event);
    return incoming;
}

WORD TechnologyOfPortType(unsigned type) {
    constexpr unsigned synth = SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_SYNTHESIZER |
                               SND_SEQ_PORT_TYPE_DIRECT_SAMPLE | SND_SEQ_PORT_TYPE_SAMPLE;
    // The flags can be combined, so the order decides: a port marked both synthesizer and software
    // counts as MOD_SYNTH.
    if (type & synth) return MOD_SYNTH;
    if (type & SND_SEQ_PORT_TYPE_SOFTWARE) return MOD_SWSYNTH;
    return MOD_MIDIPORT;
}

}  // namespace zt::midi::seq
