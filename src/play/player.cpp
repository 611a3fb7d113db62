#include "play/player.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>

#include "core/helpers.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/settingkeys.h"
#include "notation/tempomap.h"
#include "notes/note.h"
#include "platform/midi/midi.h"
#include "platform/timer/timeperiod.h"
#include "platform/timer/timerqueue.h"
#include "play/imidieventplayer.h"
#include "play/metronomeclickgenerator.h"
#include "play/playblockwriter.h"
#include "play/playmessage.h"
#include "song/globallist.h"
#include "song/musicobjectimpl.h"
#include "song/ztiters.h"

namespace {

// How long after the last entry the end of the data is reported.
constexpr std::int64_t kEndOfDataDelay = 100'000;  // microseconds

std::int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int Scaled32767(int value) {
    return zt::ClampToInt(std::int64_t{value} * 32767);
}

std::atomic<unsigned>& RunCounter() {
    static std::atomic<unsigned> counter{0};
    return counter;
}

void Unprepare(PlayBuffer& buffer) {
    for (PlayBufferEntry& entry : buffer.entries)
        if (entry.sysEx) midiOutUnprepareHeader(entry.device, &entry.sysEx->header, sizeof(MIDIHDR));
}

}  // namespace

MidiSysExType::MidiSysExType(std::vector<unsigned char> bytes) : data(std::move(bytes)) {
    header.lpData = reinterpret_cast<char*>(data.data());
    header.dwBufferLength = static_cast<DWORD>(data.size());
}

Player::Player(std::shared_ptr<zt::IMidiEventPlayer> eventPlayer, std::shared_ptr<std::recursive_mutex> mutex,
               Clock clock)
    : m_mutex(mutex ? std::move(mutex) : std::make_shared<std::recursive_mutex>()),
      m_clock(clock ? std::move(clock) : Clock(SteadyMicroseconds)),
      m_eventPlayer(std::move(eventPlayer)) {}

Player::~Player() {
    // The owner clears its pair under the lock, so no tick can still reach this player: the
    // timer is deleted without waiting (waiting here could wait for a tick blocked on the
    // lock the owner holds).
    if (m_timerQueue) {
        DeleteTimerQueue(m_timerQueue);
        timeEndPeriod(static_cast<UINT>(m_timerResolution));
    }
    if (m_buffer) Unprepare(*m_buffer);
}

void Player::NewRun() {
    m_runNumber = ++RunCounter();
    m_writeDone = true;
    m_setupCount = 0;
    m_endNotified = false;
    m_dataEndTime = -1;
    m_sendAhead = -1;
    m_elapsed = m_clockBase = 0;
    m_clockRunning = false;
    m_clockOrigin = -1;
}

void Player::StartPlay(zt::IContext* context, std::shared_ptr<TrackListEventGrabber> source, OutHandle playDevice,
                       OutHandle metronomeDevice, int timeStep, int fromTick, int toTick, const MidiFilter* filter,
                       bool sendEvents, bool recordMode, MetronomeClickGenerator* metronome) {
    const Lock lock(*m_mutex);
    if (m_context || !context) return;
    NewRun();
    m_source = std::move(source);
    m_context = context;
    m_recordMode = recordMode;
    m_sendEvents = sendEvents;
    m_fromTick = fromTick;
    m_toTick = toTick;
    m_stopped = false;
    m_active = true;
    m_tickCount = 0;
    const auto config = context->GetConfig();
    m_minUpdateTime = zt::setting::Get(*config, zt::setting::kPlayMinUpdateTime);
    m_maxUpdateTime = Scaled32767(zt::setting::Get(*config, zt::setting::kPlayMaxUpdateTime));
    m_minUpdateBeat = zt::setting::Get(*config, zt::setting::kPlayMinUpdateBeat);
    m_maxUpdateBeat = Scaled32767(zt::setting::Get(*config, zt::setting::kPlayMaxUpdateBeat));
    m_recording = m_recordingStopped = false;
    m_playDevice = std::move(playDevice);
    m_metronomeDevice = std::move(metronomeDevice);
    m_timeStep = timeStep;
    m_metronome = metronome;
    PreparePass();
    FillPlayBuffer(filter);
}

void Player::StartStepRecord(zt::IContext* context) {
    const Lock lock(*m_mutex);
    if (m_context || !context) return;
    NewRun();
    m_context = context;
    m_stopped = false;
    m_active = false;
    ReleaseBuffer();
    m_tickCount = 0;
    m_sendEvents = false;
    m_recordMode = true;
    m_fromTick = m_toTick = 0;
    m_metronome = nullptr;
    auto song = context->GetSong();
    m_writer = std::make_unique<PlayBlockWriter>(context, song, m_fromTick, m_toTick);
}

void Player::StartAt(zt::IContext* context, int fromTick) {
    const Lock lock(*m_mutex);
    if (m_context || !context) return;
    NewRun();
    m_context = context;
    m_fromTick = fromTick;
    m_stopped = false;
    m_active = true;
    m_tickCount = 0;
    m_recording = m_recordingStopped = false;
    PreparePass();
    FillPlayBuffer(nullptr);
}

void Player::PreparePass() {
    ReleaseBuffer();
    m_buffer = std::make_unique<PlayBuffer>();
    auto song = m_context->GetSong();
    m_tempoMap = song ? std::make_unique<TempoMap>(m_context, song->GetGlobalList(), 0) : nullptr;
    m_startTime = m_tempoMap ? m_tempoMap->TickToTime(std::max(m_fromTick, 0)) : 0;
    // Only the metronome needs the end of the song, which takes a walk through the song.
    m_clickEnd = m_metronome ? ClickEnd() : 0;
    m_writer = std::make_unique<PlayBlockWriter>(m_context, song, m_fromTick, m_toTick);
}

int Player::ClickEnd() const {
    if (m_toTick > m_fromTick) return m_toTick;
    auto song = m_context->GetSong();
    if (!song) return m_fromTick + 1;
    const int crotchet = m_context->GetCrotchetDuration();
    const GlobalList* global = song->GetGlobalList();
    const int firstBarLine = global->BarToTime(global->TimeToBar(m_fromTick, crotchet) + 1, crotchet);
    return std::max({song->GetLastTime(), firstBarLine, m_fromTick + 1});
}

void Player::FillPlayBuffer(const MidiFilter* filter) {
    m_writeDone = true;
    if (!m_tempoMap || !m_writer) return;
    const auto setup = m_writer->WriteTrackSetup(filter);
    m_writer->SetFilter(filter);
    for (const PlayMessage& message : setup) m_buffer->entries.push_back(MakeBufferEntry(message));
    m_setupCount = m_buffer->entries.size();
    m_buffer->cursor = 0;
    m_writeDone = false;
    m_writtenUntil = 0;
    WriteUntil(kOpeningMs);
}

void Player::WriteAhead() {
    const Lock lock(*m_mutex);
    if (!m_context || m_writeDone || !m_buffer) return;
    const int clock = static_cast<int>(std::min<std::int64_t>(m_elapsed / 1000, std::numeric_limits<int>::max() / 2));
    if (m_writtenUntil - clock >= kAheadMs) return;
    WriteUntil(clock + 2 * kAheadMs);
}

namespace {

// Send order: by time, and at one time note offs first and note ons last.
bool SendsBefore(const PlayBufferEntry& a, const PlayBufferEntry& b) {
    const auto rank = [](const PlayBufferEntry& entry) {
        const int kind = entry.StatusKind();
        return kind == 0x80 ? 0 : kind == 0x90 ? 2 : 1;
    };
    const int ta = std::abs(a.time);
    const int tb = std::abs(b.time);
    return ta != tb ? ta < tb : rank(a) < rank(b);
}

}  // namespace

void Player::WriteUntil(int milliseconds) {
    if (m_writeDone || !m_writer || !m_tempoMap || !m_buffer) return;
    const long long musicTime =
        std::min<long long>(static_cast<long long>(m_startTime) + milliseconds, std::numeric_limits<int>::max());
    const int endTick = m_tempoMap->TimeToTick(static_cast<int>(musicTime));
    const auto block = m_writer->WriteBlock(
        *m_tempoMap, -m_startTime,
        [this, endTick](const std::shared_ptr<MusicObjectImpl>&) { return NextPlayObject(endTick); });
    m_writtenUntil = milliseconds;
    m_writeDone = !HasPlayObject();
    if (block.empty()) return;
    std::vector<PlayBufferEntry>& entries = m_buffer->entries;
    const std::size_t oldEnd = entries.size();
    entries.reserve(oldEnd + block.size());
    for (const PlayMessage& message : block) entries.push_back(MakeBufferEntry(message));
    // What is still to be sent and the new part, each in send order, become one run; an
    // object pulled ahead of its tick may land before messages written earlier.
    const std::size_t unsent = std::max(m_buffer->cursor, m_setupCount);
    if (unsent < oldEnd) {
        const auto begin = entries.begin();
        std::inplace_merge(begin + static_cast<std::ptrdiff_t>(unsent), begin + static_cast<std::ptrdiff_t>(oldEnd),
                           entries.end(), SendsBefore);
    }
}

bool Player::HasPlayObject() {
    return (m_metronome && m_metronome->PeekClick(m_fromTick, m_clickEnd)) ||
           (m_sendEvents && m_source && m_source->GetEvent(m_fromTick, m_toTick));
}

std::shared_ptr<MusicObjectImpl> Player::NextPlayObject(int beforeTick) {
    const auto startOf = [](const MusicObjectImpl& object) {
        return static_cast<long long>(object.GetTick()) + object.GetPlayStartOffset();
    };
    std::shared_ptr<MusicObjectImpl> click =
        m_metronome ? std::static_pointer_cast<MusicObjectImpl>(m_metronome->PeekClick(m_fromTick, m_clickEnd))
                    : nullptr;
    std::shared_ptr<MusicObjectImpl> object =
        m_sendEvents && m_source ? m_source->GetEvent(m_fromTick, m_toTick) : nullptr;
    if (click && (!object || startOf(*click) < startOf(*object))) {
        if (startOf(*click) >= beforeTick) return nullptr;
        return m_metronome->NextClick(m_fromTick, m_clickEnd);
    }
    if (!object || startOf(*object) >= beforeTick) return nullptr;
    return m_source->GrabNext(m_fromTick, m_toTick);
}

PlayBufferEntry Player::MakeBufferEntry(const PlayMessage& message) const {
    PlayBufferEntry entry;
    const OutHandle& handle = message.onMetronomeDevice ? m_metronomeDevice : m_playDevice;
    entry.device = handle ? handle->GetHandle() : nullptr;
    entry.time = message.time;
    if (message.StatusKind() == 0xF0) {
        std::vector<unsigned char> bytes(message.bytes.begin(), message.bytes.end());
        bytes.front() = 0xF0;
        entry.sysEx = std::make_shared<MidiSysExType>(std::move(bytes));
        midiOutPrepareHeader(entry.device, &entry.sysEx->header, sizeof(MIDIHDR));
        return entry;
    }
    for (std::size_t i = 0; i < 3 && i < message.bytes.size(); ++i)
        entry.message |= static_cast<std::uint32_t>(message.bytes[i]) << (8 * i);
    return entry;
}

void Player::ReleaseBuffer() {
    if (m_buffer) Unprepare(*m_buffer);
    m_buffer.reset();
}

bool Player::Stop() {
    const Lock lock(*m_mutex);
    if (!m_context) return true;
    if (m_buffer && m_eventPlayer) {
        for (std::size_t i = m_buffer->cursor; i < m_buffer->entries.size(); ++i) {
            const PlayBufferEntry& entry = m_buffer->entries[i];
            if (entry.StatusKind() == 0x80) m_eventPlayer->SendShortMsg(0, entry.device, entry.message, "");
        }
    }
    if (m_active) {
        m_tempoMap.reset();
        ReleaseBuffer();
    }
    m_context = nullptr;
    m_metronome = nullptr;
    m_writer.reset();
    return true;
}

bool Player::SilenceNotes() {
    const Lock lock(*m_mutex);
    TakeBackSentAhead();
    if (m_buffer && m_eventPlayer) {
        std::vector<HMIDIOUT> devices;
        for (const PlayBufferEntry& entry : m_buffer->entries) {
            if (!entry.sysEx && std::find(devices.begin(), devices.end(), entry.device) == devices.end())
                devices.push_back(entry.device);
            if (entry.StatusKind() == 0x80)
                m_eventPlayer->SendShortMsg(0, entry.device, entry.message, "stopping buf 1");
        }
        // A note whose end is not written yet, or one a held pedal sustains, would sound on
        // through the pause: the pedals go up and every channel's notes off.
        for (HMIDIOUT device : devices)
            for (std::uint8_t channel = 0; channel < 16; ++channel)
                for (std::uint8_t controller : {std::uint8_t{64}, std::uint8_t{123}})
                    m_eventPlayer->SendShortMsg(
                        0, device, zt::midi::PackShortMessage(static_cast<BYTE>(0xB0 | channel), controller, 0),
                        "stopping buf 1");
    }
    // A resumed pass still writes the rest of the song with the writer's memory of this one.
    if (m_writeDone) m_writer.reset();
    return true;
}

void Player::TakeBackSentAhead() {
    if (!m_buffer || !m_eventPlayer || m_clockOrigin < 0) return;
    // The play stands where the real time has brought it, not at the last tick: what fell due
    // since has sounded and is not sent again.
    const std::int64_t now = m_clock();
    const std::int64_t period = RealPeriod();
    m_elapsed = m_clockBase + (period > 0 ? (now - m_clockAnchor) * m_timeStep * 1000 / period : now - m_clockAnchor);
    std::vector<HMIDIOUT> devices;
    PlayBuffer& buffer = *m_buffer;
    std::size_t first = buffer.cursor;
    // What went out for after now is taken back by its device, and goes out again on resuming.
    while (first > m_setupCount && IntendedTime(buffer.entries[first - 1].time) > now) {
        --first;
        const HMIDIOUT device = buffer.entries[first].device;
        if (std::find(devices.begin(), devices.end(), device) == devices.end()) devices.push_back(device);
    }
    for (HMIDIOUT device : devices) m_eventPlayer->TakeBackAhead(device);
    buffer.cursor = first;
    m_dataEndTime = -1;
}

int Player::IncrementTickCount() {
    const Lock lock(*m_mutex);
    return ++m_tickCount;
}

int Player::GetUpdateInterval() const {
    return m_updateInterval;
}
void Player::SetUpdateInterval(int ticks) {
    m_updateInterval = ticks;
}

int Player::GetElapsedTime() const {
    const Lock lock(*m_mutex);
    return static_cast<int>(m_elapsed / 1000);
}

int Player::AddElapsedTime(int milliseconds) {
    const Lock lock(*m_mutex);
    m_clockBase += static_cast<std::int64_t>(milliseconds) * 1000;
    m_elapsed += static_cast<std::int64_t>(milliseconds) * 1000;
    return static_cast<int>(m_elapsed / 1000);
}

// The milestones are set on the user-interface thread and read by the tick: both under the lock.
int Player::GetTimeOffset() const {
    return m_timeOffset;
}
void Player::SetTimeOffset(int milliseconds) {
    m_timeOffset = milliseconds;
}

int Player::GetPlayEndTime() const {
    const Lock lock(*m_mutex);
    return m_playEndTime;
}

void Player::SetPlayEndTime(int milliseconds) {
    const Lock lock(*m_mutex);
    m_playEndTime = milliseconds;
}

int Player::GetCountInEndTime() const {
    const Lock lock(*m_mutex);
    return m_countInEndTime;
}

void Player::SetCountInEndTime(int milliseconds) {
    const Lock lock(*m_mutex);
    m_countInEndTime = milliseconds;
}

int Player::GetRecordEndTime() const {
    const Lock lock(*m_mutex);
    return m_recordEndTime;
}

void Player::SetRecordEndTime(int milliseconds) {
    const Lock lock(*m_mutex);
    m_recordEndTime = milliseconds;
}

bool Player::IsRecording() const {
    const Lock lock(*m_mutex);
    return m_recording;
}

void Player::SetRecording(bool recording) {
    const Lock lock(*m_mutex);
    m_recording = recording;
}

bool Player::IsRecordingStopped() const {
    const Lock lock(*m_mutex);
    return m_recordingStopped;
}

void Player::SetRecordingStopped(bool stopped) {
    const Lock lock(*m_mutex);
    m_recordingStopped = stopped;
}

bool Player::IsSendingEvents() const {
    return m_sendEvents;
}
bool Player::IsRecordMode() const {
    return m_recordMode;
}
int Player::GetTimeStep() const {
    const Lock lock(*m_mutex);
    return m_timeStep;
}

void Player::SetTimeStep(int milliseconds) {
    const Lock lock(*m_mutex);
    m_timeStep = milliseconds;
}

bool Player::IsStopped() const {
    const Lock lock(*m_mutex);
    return m_stopped;
}

void Player::SetStopped(bool stopped) {
    const Lock lock(*m_mutex);
    m_stopped = stopped;
}

PlayBuffer* Player::GetPlayBuffer() {
    return m_buffer.get();
}

void Player::SetTimerQueue(HANDLE queue) {
    const Lock lock(*m_mutex);
    // One play timer at a time: a queue already running is ended, without waiting, as the
    // caller may hold the lock that its tick waits for.
    if (m_timerQueue && m_timerQueue != queue) {
        DeleteTimerQueue(m_timerQueue);
        timeEndPeriod(static_cast<UINT>(m_timerResolution));
    }
    m_timerQueue = queue;
}

bool Player::HasTimer() const {
    const Lock lock(*m_mutex);
    return m_timerQueue != nullptr;
}

void Player::StopTimer() {
    HANDLE queue = nullptr;
    int resolution = 0;
    {
        // Taken out under the lock, so that only one caller deletes it.
        const Lock lock(*m_mutex);
        // The play clock stands still until the next timer start (a resume after a pause).
        m_clockRunning = false;
        queue = std::exchange(m_timerQueue, nullptr);
        if (!queue) return;
        resolution = m_timerResolution;
    }
    // Waits for a running tick, unless this is that tick (the queue then returns at once).
    DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE);
    timeEndPeriod(static_cast<UINT>(resolution));
}

void Player::SetTimerResolution(int milliseconds) {
    const Lock lock(*m_mutex);
    m_timerResolution = milliseconds;
}

int Player::GetMinUpdateTime() const {
    return m_minUpdateTime;
}
int Player::GetMaxUpdateTime() const {
    return m_maxUpdateTime;
}
int Player::GetMinUpdateBeat() const {
    return m_minUpdateBeat;
}
int Player::GetMaxUpdateBeat() const {
    return m_maxUpdateBeat;
}

void Player::StartClock() {
    const Lock lock(*m_mutex);
    if (m_sendAhead < 0 && m_eventPlayer) m_sendAhead = SendAheadOf(*m_eventPlayer);
    // A device that takes messages ahead of their times gets the first ones as far ahead as
    // every later one: the music starts that much after the clock, so that the first note is
    // not sent at its time, when the device can only sound it late, but keeps its place.
    const std::int64_t period = RealPeriod();
    if (m_sendAhead > 0 && period > 0) m_elapsed -= m_sendAhead * m_timeStep * 1000 / period;
    StartClockAt(m_clock());
    m_awaitingFirstTick = true;
}

void Player::StartClockAt(std::int64_t anchor) {
    m_clockBase = m_elapsed;
    m_clockAnchor = anchor;
    m_clockRunning = true;
    const std::int64_t step = m_timeStep;
    m_clockOrigin = anchor - (step > 0 ? m_clockBase * RealPeriod() / (step * 1000) : m_clockBase);
}

std::int64_t Player::RealPeriod() const {
    return static_cast<std::int64_t>(m_timerResolution > 0 ? m_timerResolution : m_timeStep) * 1000;
}

std::int64_t Player::GetClockOrigin() const {
    const Lock lock(*m_mutex);
    return m_clockOrigin;
}

std::int64_t Player::IntendedTime(int time) const {
    const std::int64_t step = m_timeStep;
    const std::int64_t play = std::int64_t{std::abs(time)} * 1000;
    return m_clockOrigin + (step > 0 ? play * RealPeriod() / (step * 1000) : play);
}

unsigned Player::GetRunNumber() const {
    const Lock lock(*m_mutex);
    return m_runNumber;
}

int Player::AdvanceClock() {
    const std::int64_t now = m_clock();
    m_tickedAt = now;
    const std::int64_t period = RealPeriod();
    if (!m_clockRunning) {
        StartClockAt(now - period);
    } else if (m_awaitingFirstTick && period > 0 && now - m_clockAnchor >= 2 * period) {
        // A first tick that a busy machine made late by whole periods starts the music as
        // many periods later, on the timer's grid, rather than sending everything late.
        StartClockAt(m_clockAnchor + ((now - m_clockAnchor) / period - 1) * period);
    }
    m_awaitingFirstTick = false;
    // The speed rule: timeStep ms of play per timerResolution ms of real time.
    const std::int64_t step = m_timeStep;
    const std::int64_t real = now - m_clockAnchor;
    m_elapsed = m_clockBase + (period > 0 ? real * step * 1000 / period : real);
    return static_cast<int>(std::min<std::int64_t>(m_elapsed / 1000, std::numeric_limits<int>::max()));
}

void Player::NotifyEnd(zt::IMidiEventPlayer& eventPlayer, PlayerNotification code, int value) {
    if (m_endNotified) return;
    m_endNotified = true;
    eventPlayer.Notify(static_cast<int>(code), value);
}

void Player::OnTimerTick(zt::IMidiEventPlayer& eventPlayer) {
    const Lock lock(*m_mutex);
    if (m_stopped || !m_context) {
        NotifyEnd(eventPlayer, PlayerNotification::Stopped, 0);
        return;
    }
    const int ticks = IncrementTickCount();
    if (m_updateInterval > 0 && ticks % m_updateInterval == 0) eventPlayer.SignalPositionUpdate(0, 0);
    const int now = AdvanceClock();
    ReportMilestones(eventPlayer, now);
    if (m_sendEvents) SendDue(eventPlayer, now);
}

void Player::ReportMilestones(zt::IMidiEventPlayer& eventPlayer, int now) {
    if (!m_recordMode) {
        if (m_playEndTime > 0 && now > m_playEndTime)
            NotifyEnd(eventPlayer, PlayerNotification::PlayEndReached,
                      static_cast<int>((static_cast<unsigned>(m_playEndTime) << 16) | static_cast<unsigned>(now)));
        return;
    }
    if (!m_recording) {
        // Every tick until MIDI input has been started.
        if (now > m_countInEndTime) eventPlayer.SignalCountInEnd();
        return;
    }
    if (m_recordingStopped) {
        if (m_playEndTime > 0 && now > m_playEndTime)
            NotifyEnd(eventPlayer, PlayerNotification::PlayEndAfterRecording, 0);
        return;
    }
    // Passing the record end also passes the play end when nothing is left to play; one
    // notice ends the recording either way.
    if (m_recordEndTime > m_countInEndTime && now > m_recordEndTime)
        NotifyEnd(eventPlayer, PlayerNotification::RecordEndReached, 0);
}

std::int64_t Player::SendAheadOf(zt::IMidiEventPlayer& eventPlayer) const {
    std::int64_t ahead = -1;
    for (const OutHandle* out : {&m_playDevice, &m_metronomeDevice}) {
        if (!*out || !(*out)->GetHandle()) continue;
        const std::int64_t own = eventPlayer.SendAhead((*out)->GetHandle());
        ahead = ahead < 0 ? own : std::min(ahead, own);
    }
    return std::max<std::int64_t>(ahead, 0);
}

void Player::SendDue(zt::IMidiEventPlayer& eventPlayer, int now) {
    if (!m_buffer) return;
    PlayBuffer& buffer = *m_buffer;
    if (m_sendAhead < 0) m_sendAhead = SendAheadOf(eventPlayer);
    while (!buffer.AtEnd()) {
        PlayBufferEntry& entry = buffer.entries[buffer.cursor];
        // A device that plays through a buffer takes it a little ahead, and sounds it on time.
        if (std::abs(entry.time) > now && (m_sendAhead == 0 || IntendedTime(entry.time) - m_sendAhead > m_tickedAt))
            break;
        // A device that plays through a buffer sounds it on the schedule, not when the tick came.
        const zt::midi::MessageTimeScope intended(IntendedTime(entry.time));
        if (entry.sysEx)
            eventPlayer.SendLongMsg(entry.time, entry.device, &entry.sysEx->header);
        else
            eventPlayer.SendShortMsg(entry.time, entry.device, entry.message, "");
        ++buffer.cursor;
    }
    // A buffer sent to its end while more is still to be written waits for the next part.
    if (!buffer.AtEnd() || !m_writeDone || m_recordMode || m_endNotified) return;
    const std::int64_t realNow = m_clock();
    if (m_dataEndTime < 0) m_dataEndTime = realNow;
    // Counted from the last entry's time, however far ahead of it it went out.
    if (realNow - m_dataEndTime < kEndOfDataDelay + m_sendAhead) return;
    StopTimer();
    m_stopped = true;
    NotifyEnd(eventPlayer, PlayerNotification::EndOfData, 0);
}
