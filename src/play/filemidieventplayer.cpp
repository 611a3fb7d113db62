#include "play/filemidieventplayer.h"

#include <iomanip>

namespace zt {

FileMidiEventPlayer::FileMidiEventPlayer(const std::string& fileName)
    : file_(fileName, std::ios::out | std::ios::trunc) {}

FileMidiEventPlayer::~FileMidiEventPlayer() { file_.close(); }

void FileMidiEventPlayer::ConnectPositionUpdate(PositionCallback callback) {
    signals_.ConnectPositionUpdate(std::move(callback));
}

void FileMidiEventPlayer::ConnectCountInEnd(CountInEndCallback callback) {
    signals_.ConnectCountInEnd(std::move(callback));
}

void FileMidiEventPlayer::ConnectNotification(NotificationCallback callback) {
    signals_.ConnectNotification(std::move(callback));
}

void FileMidiEventPlayer::SignalCountInEnd() { signals_.SignalCountInEnd(); }
void FileMidiEventPlayer::Notify(int code, int value) { signals_.Notify(code, value); }
void FileMidiEventPlayer::SignalPositionUpdate(int first, int second) { signals_.SignalPositionUpdate(first, second); }

// The log has no auxiliary signal to raise.
void FileMidiEventPlayer::SignalAuxiliary() {}

void FileMidiEventPlayer::WriteTime(int time) {
    file_ << "time " << std::dec << std::right << std::setfill(' ') << std::setw(8) << time;
}

// Hexadecimal with the prefix, zero-filled between prefix and digits, then the same value in
// decimal, right-aligned in the same width.
void FileMidiEventPlayer::WriteByteColumns(unsigned value, int width) {
    file_ << ' ' << std::hex << std::showbase << std::internal << std::setfill('0') << std::setw(width) << value;
    file_ << ' ' << std::dec << std::right << std::setfill(' ') << std::setw(width) << value;
}

int FileMidiEventPlayer::SendShortMsg(int time, HMIDIOUT, std::uint32_t message, const std::string& comment) {
    const unsigned status = message & 0xFF;
    WriteTime(time);
    file_ << " data";
    WriteByteColumns(status, 4);
    WriteByteColumns((message >> 8) & 0xFF, 4);
    WriteByteColumns(message >> 16, 6);
    if (!comment.empty()) file_ << "  " << comment;
    if ((status & 0xF0) == 0x80) file_ << " note off";
    if ((status & 0xF0) == 0x90) file_ << " note on";
    file_ << std::endl;
    return 0;
}

int FileMidiEventPlayer::SendLongMsg(int time, HMIDIOUT, MIDIHDR* header) {
    if (!header) return 0;
    const DWORD length = header->lpData ? header->dwBufferLength : 0;
    WriteTime(time);
    file_ << " data length" << std::dec << length << " sysex" << std::endl;
    for (DWORD i = 0; i < length; ++i) {
        // Bytes are shown as signed values, as a char holds them.
        const int value = static_cast<signed char>(header->lpData[i]);
        file_ << std::hex << std::showbase << std::internal << std::setfill('0') << std::setw(4) << value;
        file_ << "    " << std::dec << value;
        if (i % 10 == 0)
            file_ << std::endl;
        else
            file_ << ' ';
    }
    file_ << std::endl;
    return 0;
}

}  // namespace zt
