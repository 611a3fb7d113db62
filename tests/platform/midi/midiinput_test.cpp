// MIDI input as the recorder meets it: what arrives goes to the window named for it, short
// messages with their time, system-exclusive data in the queued buffers, in arrival order.
// The machine has no sequencer, so the input is attached to no port and handed what the
// reader thread would hand it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit/dialogtester.h"
#include "platform/kit/window.h"
#include "platform/midi/inputdevice_p.h"

namespace midiinput_test {

using namespace std::chrono_literals;
using Clock = zt::midi::InputDevice::Clock;

constexpr UINT kTime = WM_USER + 12;
constexpr UINT kShort = WM_USER + 10;
constexpr UINT kLong = WM_USER + 11;

// Entries as the window records them: "t<ms>", "s<message>" or "l<header index>:<bytes>".
std::string Entry(char kind, const std::string& text) {
    std::string entry(1, kind);
    entry += text;
    return entry;
}
std::string ShortEntry(DWORD message) {
    return Entry('s', std::to_string(message));
}
std::string LongEntry(int index, const std::string& bytes) {
    return Entry('l', std::to_string(index) + ":" + bytes);
}

class Recorder {
public:
    explicit Recorder(std::vector<MIDIHDR>& headers) : m_headers(headers) {
        EXPECT_TRUE(m_window.Create());
        m_window.SetMessageHandler(kTime, [this](WPARAM, LPARAM l) { return Add(Entry('t', std::to_string(l))); });
        m_window.SetMessageHandler(kShort, [this](WPARAM, LPARAM l) { return Add(ShortEntry(static_cast<DWORD>(l))); });
        m_window.SetMessageHandler(kLong, [this](WPARAM w, LPARAM l) {
            tags.push_back(w);
            const auto* header = reinterpret_cast<const MIDIHDR*>(l);
            return Add(LongEntry(static_cast<int>(header - m_headers.data()),
                                 std::string(header->lpData, header->dwBytesRecorded)));
        });
    }
    zt::midi::InputDelivery Delivery() { return {&m_window, kTime, kShort, kLong}; }
    // Everything posted so far, once the queue has been handled.
    std::vector<std::string> Received() {
        owl::TDialogTester::Pump();
        return m_received;
    }
    // The wParam of each returned buffer: the owner's tag (dwUser) of the buffer.
    std::vector<WPARAM> tags;

private:
    LRESULT Add(std::string text) {
        m_received.push_back(std::move(text));
        return 0;
    }
    std::vector<MIDIHDR>& m_headers;
    owl::TWindow m_window{nullptr, "main"};
    std::vector<std::string> m_received;
};

class MidiInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(zt::midi::OpenUnattachedInput(&in), MMSYSERR_NOERROR);
        ASSERT_EQ(zt::midi::SetInputDelivery(in, recorder.Delivery()), MMSYSERR_NOERROR);
    }
    void TearDown() override {
        midiInReset(in);
        EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
    }
    // Prepares and queues buffers of the given sizes.
    void Queue(std::initializer_list<DWORD> sizes) {
        // Buffers stay where they are while queued: no reallocation.
        data.reserve(8);
        headers.reserve(8);
        for (DWORD size : sizes) {
            data.emplace_back(size, '\0');
            MIDIHDR& header = headers.emplace_back();
            header.lpData = data.back().data();
            header.dwBufferLength = size;
            header.dwUser = 100 + headers.size() - 1;
            ASSERT_EQ(midiInPrepareHeader(in, &header, sizeof header), MMSYSERR_NOERROR);
            ASSERT_EQ(midiInAddBuffer(in, &header, sizeof header), MMSYSERR_NOERROR);
        }
    }
    void Arrive(DWORD message, Clock::time_point when) {
        zt::midi::seq::Incoming incoming;
        incoming.message = message;
        ASSERT_EQ(zt::midi::ReceiveOnInput(in, incoming, when), MMSYSERR_NOERROR);
    }
    void ArriveSysex(std::vector<BYTE> bytes, Clock::time_point when) {
        zt::midi::seq::Incoming incoming;
        incoming.sysex = std::move(bytes);
        ASSERT_EQ(zt::midi::ReceiveOnInput(in, incoming, when), MMSYSERR_NOERROR);
    }
    void Start(Clock::time_point& start) {
        start = Clock::now();
        ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);
    }

    HMIDIIN in = nullptr;
    std::vector<std::string> data;
    std::vector<MIDIHDR> headers;
    Recorder recorder{headers};
};

TEST_F(MidiInput, ShortMessagesArriveWithTheirTimeOnlyOnceStarted) {
    Arrive(0x00643C90, Clock::now());  // before the start: dropped
    Clock::time_point start;
    Start(start);
    Arrive(0x00643C90, start + 5ms);
    Arrive(0x00003C80, start + 250ms);
    EXPECT_EQ(midiInStop(in), MMSYSERR_NOERROR);
    Arrive(0x00643C90, start + 300ms);  // after the stop: dropped
    const std::vector<std::string> received = recorder.Received();
    ASSERT_EQ(received.size(), 4u) << ::testing::PrintToString(received);
    // The start is taken inside midiInStart, a moment after the test's own clock reading.
    EXPECT_LE(std::stoi(received[0].substr(1)), 5);
    EXPECT_EQ(received[1], ShortEntry(0x00643C90));
    EXPECT_NEAR(std::stoi(received[2].substr(1)), 250, 5);
    EXPECT_EQ(received[3], ShortEntry(0x00003C80));
}

TEST_F(MidiInput, SystemExclusiveFillsTheQueuedBuffersInOrder) {
    Queue({8, 4, 16});
    Clock::time_point start;
    Start(start);
    // A message that arrives in two pieces ends in the first buffer.
    ArriveSysex({0xF0, 0x43, 0x10}, start);
    ArriveSysex({0x4C, 0xF7}, start);
    // A longer one fills the second buffer and goes on in the third.
    ArriveSysex({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, start);
    const std::vector<std::string> received = recorder.Received();
    ASSERT_EQ(received.size(), 6u) << ::testing::PrintToString(received);
    EXPECT_EQ(received[0][0], 't');
    EXPECT_EQ(received[1], LongEntry(0, std::string("\xF0\x43\x10\x4C\xF7")));
    EXPECT_EQ(received[3], LongEntry(1, std::string("\xF0\x7E\x7F\x09")));
    EXPECT_EQ(received[5], LongEntry(2, std::string("\x01\xF7")));
    EXPECT_EQ(recorder.tags, (std::vector<WPARAM>{100, 101, 102}));
    for (int i : {0, 1, 2}) EXPECT_EQ(headers[i].dwFlags & (MHDR_DONE | MHDR_INQUEUE), MHDR_DONE) << i;
    // A returned buffer is queued again, as the recorder does.
    EXPECT_EQ(midiInAddBuffer(in, &headers[0], sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(headers[0].dwBytesRecorded, 0u);
}

TEST_F(MidiInput, WithoutAQueuedBufferSystemExclusiveIsLost) {
    Clock::time_point start;
    Start(start);
    ArriveSysex({0xF0, 0x01, 0xF7}, start);
    Arrive(0x000040B0, start);
    const std::vector<std::string> received = recorder.Received();
    ASSERT_EQ(received.size(), 2u) << ::testing::PrintToString(received);
    EXPECT_EQ(received[1], ShortEntry(0x000040B0));
}

TEST_F(MidiInput, StopReturnsAPartBufferAndResetReturnsEveryBuffer) {
    Queue({8, 8});
    Clock::time_point start;
    Start(start);
    ArriveSysex({0xF0, 0x01}, start);
    EXPECT_EQ(midiInUnprepareHeader(in, &headers[0], sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiInClose(in), MIDIERR_STILLPLAYING);
    ASSERT_EQ(midiInStop(in), MMSYSERR_NOERROR);
    EXPECT_EQ(recorder.Received().back(), LongEntry(0, std::string("\xF0\x01")));
    EXPECT_EQ(headers[1].dwFlags & MHDR_INQUEUE, MHDR_INQUEUE) << "an empty buffer stays queued";
    ASSERT_EQ(midiInReset(in), MMSYSERR_NOERROR);
    EXPECT_EQ(headers[1].dwFlags & (MHDR_DONE | MHDR_INQUEUE), MHDR_DONE);
    EXPECT_EQ(recorder.Received().size(), 2u) << "the caller takes back what reset returns";
    for (MIDIHDR& header : headers) EXPECT_EQ(midiInUnprepareHeader(in, &header, sizeof header), MMSYSERR_NOERROR);
}

TEST_F(MidiInput, BuffersMustBePreparedAndQueuedOnce) {
    char bytes[4];
    MIDIHDR header;
    header.lpData = bytes;
    header.dwBufferLength = sizeof bytes;
    EXPECT_EQ(midiInAddBuffer(in, &header, sizeof header), MIDIERR_UNPREPARED);
    ASSERT_EQ(midiInPrepareHeader(in, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiInAddBuffer(in, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiInAddBuffer(in, &header, sizeof header), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiInAddBuffer(in, &header, 12), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiInReset(in), MMSYSERR_NOERROR);
}

// Delivery can be withdrawn, as a window going away does.
TEST_F(MidiInput, AnEmptyDeliveryPostsNothing) {
    ASSERT_EQ(zt::midi::SetInputDelivery(in, {}), MMSYSERR_NOERROR);
    Clock::time_point start;
    Start(start);
    Arrive(0x00643C90, start);
    EXPECT_TRUE(recorder.Received().empty());
    EXPECT_EQ(zt::midi::SetInputDelivery(nullptr, recorder.Delivery()), MMSYSERR_INVALHANDLE);
}

}  // namespace midiinput_test
