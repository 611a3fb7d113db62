/*
 * Turns each message into text in a file opened at construction, and passes callbacks and signals
 * on to the shared signal helper, so listeners work here too. Nothing is sent to a device: the
 * device argument is ignored and both send methods return 0. Number formatting flags persist in
 * the stream, so each writer sets the base, fill and alignment it needs before a value.
 */
#include "play/filemidieventplayer.h"

#include <iomanip>

namespace zt {

FileMidiEventPlayer::FileMidiEventPlayer(const std::string& fileName)
    : m_file(fileName, std::ios::out | std::ios::trunc) {}

FileMidiEventPlayer::~FileMidiEventPlayer() {
    m_file.close();
}

void FileMidiEventPlayer::ConnectPositionUpdate(PositionCallback callback) {
    m_signals.ConnectPositionUpdate(std::move(callback));
}

void FileMidiEventPlayer::ConnectCountInEnd(CountInEndCallback callback) {
    m_signals.ConnectCountInEnd(std::move(callback));
}

void FileMidiEventPlayer::ConnectNotification(NotificationCallback callback) {
    m_signals.ConnectNotification(std::move(callback));
}

void FileMidiEventPlayer::SignalCountInEnd() {
    m_signals.SignalCountInEnd();
}
void FileMidiEventPlayer::Notify(int code, int value) {
    m_signals.Notify(code, value);
}
void FileMidiEventPlayer::SignalPositionUpdate(int first, int second) {
    m_signals.SignalPositionUpdate(first, second);
}

// The log has no auxiliary signal to raise.
void FileMidiEventPlayer::SignalAuxiliary() {}

void FileMidiEventPlayer::WriteTime(int time) {
    m_file << "time " << std::dec << std::right << std::setfill(' ') << std::setw(8) << time;
}

// Hexadecimal with the prefix, zero-filled between prefix and digits, then the same value in
// decimal, right-aligned in the same width.
void FileMidiEventPlayer::WriteByteColumns(unsigned value, int width) {
    // The width counts the prefix and applies to one value only, hence the repeated setw. At width
    // 4, 0x90 gives "0x90" and " 144"; zero gets no prefix and gives "0000".
    m_file << ' ' << std::hex << std::showbase << std::internal << std::setfill('0') << std::setw(width) << value;
    m_file << ' ' << std::dec << std::right << std::setfill(' ') << std::setw(width) << value;
}

int FileMidiEventPlayer::SendShortMsg(int time, HMIDIOUT, std::uint32_t message, const std::string& comment) {
    const unsigned status = message & 0xFF;
    WriteTime(time);
    m_file << " data";
    WriteByteColumns(status, 4);
    WriteByteColumns((message >> 8) & 0xFF, 4);
    // Unlike the two bytes before it, this takes all the upper 16 bits, hence the wider column.
    // For 0x00643C90 the three values are 0x90, 0x3c and 0x0064.
    WriteByteColumns(message >> 16, 6);
    if (!comment.empty()) m_file << "  " << comment;
    // The low four bits of the status are masked off, so 0x80 to 0x8F all count as note off.
    if ((status & 0xF0) == 0x80) m_file << " note off";
    if ((status & 0xF0) == 0x90) m_file << " note on";
    // endl also flushes, so the log on disk is current after every message.
    m_file << std::endl;
    return 0;
}

int FileMidiEventPlayer::SendLongMsg(int time, HMIDIOUT, MIDIHDR* header) {
    if (!header) return 0;
    // A header without data counts as length 0 and still logs its heading and a blank line.
    const DWORD length = header->lpData ? header->dwBufferLength : 0;
    WriteTime(time);
    m_file << " data length" << std::dec << length << " sysex" << std::endl;
    for (DWORD i = 0; i < length; ++i) {
        // Bytes are shown as signed values, as a char holds them.
        const int value = static_cast<signed char>(header->lpData[i]);
        // Hex output shows a negative int by its 32-bit pattern: byte 0xF0 becomes 0xfffffff0 and
        // then -16, while 0x7F becomes 0x7f and 127.
        m_file << std::hex << std::showbase << std::internal << std::setfill('0') << std::setw(4) << value;
        m_file << "    " << std::dec << value;
        // Breaks after indexes 0, 10, 20, so the first byte stands alone and later lines hold ten.
        if (i % 10 == 0)
            m_file << std::endl;
        else
            m_file << ' ';
    }
    m_file << std::endl;
    return 0;
}

}  // namespace zt
