#pragma once
// The playback engine. A start turns the played range of the song into one play buffer of
// timed messages (the track set-up, then the song's objects merged with the metronome's
// clicks); the play timer then hands every message whose time has come to the event player
// and reports position, recording milestones and the end of the data.
//
// The play clock follows the real time elapsed since the timer started, scaled by the time
// step over the timer resolution ("Play.TimeDelay" / "Play.TimeResolution"), so a late or
// missed tick never slows the music for good; a first tick late by whole periods moves the
// start of the music instead.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "play/iplayer.h"

class ISong;
class MusicObjectImpl;
class PlayBlockWriter;
class TempoMap;
struct PlayMessage;

class Player : public IPlayer {
public:
    // Microseconds on a steady clock; tests hand in one of their own.
    using Clock = std::function<std::int64_t()>;

    // The lock is the slot's (PlayerSlot::mutex). No clock: the steady clock.
    Player(std::shared_ptr<zt::IMidiEventPlayer> eventPlayer, std::shared_ptr<std::recursive_mutex> mutex,
           Clock clock = {});
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void StartPlay(zt::IContext* context, std::shared_ptr<TrackListEventGrabber> source, OutHandle playDevice,
                   OutHandle metronomeDevice, int timeStep, int fromTick, int toTick, const MidiFilter* filter,
                   bool sendEvents, bool recordMode, MetronomeClickGenerator* metronome) override;
    void StartStepRecord(zt::IContext* context) override;
    void StartAt(zt::IContext* context, int fromTick) override;
    bool Stop() override;
    bool SilenceNotes() override;

    int IncrementTickCount() override;
    int GetUpdateInterval() const override;
    void SetUpdateInterval(int ticks) override;
    int GetElapsedTime() const override;
    int AddElapsedTime(int milliseconds) override;
    int GetTimeOffset() const override;
    void SetTimeOffset(int milliseconds) override;
    int GetPlayEndTime() const override;
    void SetPlayEndTime(int milliseconds) override;
    int GetCountInEndTime() const override;
    void SetCountInEndTime(int milliseconds) override;
    int GetRecordEndTime() const override;
    void SetRecordEndTime(int milliseconds) override;
    bool IsRecording() const override;
    void SetRecording(bool recording) override;
    bool IsRecordingStopped() const override;
    void SetRecordingStopped(bool stopped) override;
    bool IsSendingEvents() const override;
    bool IsRecordMode() const override;
    int GetTimeStep() const override;
    void SetTimeStep(int milliseconds) override;
    bool IsStopped() const override;
    void SetStopped(bool stopped) override;
    PlayBuffer* GetPlayBuffer() override;
    void SetTimerQueue(HANDLE queue) override;
    void StopTimer() override;
    void SetTimerResolution(int milliseconds) override;
    int GetMinUpdateTime() const override;
    int GetMaxUpdateTime() const override;
    int GetMinUpdateBeat() const override;
    int GetMaxUpdateBeat() const override;

    // The clock's reading (microseconds) at which the play clock of this pass read zero, at its
    // last start; -1 before the clock first ran.
    [[nodiscard]] std::int64_t GetClockOrigin() const;

    bool HasTimer() const override;
    void StartClock() override;
    unsigned GetRunNumber() const override;
    void OnTimerTick(zt::IMidiEventPlayer& eventPlayer) override;
    void WriteAhead() override;

    // Music written at the start of a pass, and how far ahead of the play clock the buffer is
    // kept (milliseconds of music).
    static constexpr int kOpeningMs = 2000;
    static constexpr int kAheadMs = 6000;

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    // Steps 5 to 7 of a start: a new buffer, tempo map and writer for the range.
    void PreparePass();
    void FillPlayBuffer(const MidiFilter* filter);
    // The next object to play whose start lies before the tick given, null when there is none.
    std::shared_ptr<MusicObjectImpl> NextPlayObject(int beforeTick);
    // Whether any object is left to play.
    bool HasPlayObject();
    // Writes every object starting before the music time given into the buffer, merged with
    // what is not yet sent.
    void WriteUntil(int milliseconds);
    [[nodiscard]] PlayBufferEntry MakeBufferEntry(const PlayMessage& message) const;
    // The tick after which the metronome stops: Play To, else the end of the song's objects
    // (at least the first bar line after the start, so that a count-in sounds whole).
    int ClickEnd() const;
    void ReleaseBuffer();
    // Moves the play clock to now and answers it in milliseconds. The first tick after a timer
    // start starts the clock when nothing did, or moves its start by the whole periods it
    // came late.
    int AdvanceClock();
    void StartClockAt(std::int64_t anchor);
    // The clock's reading at which the play clock reaches a message's time (milliseconds).
    [[nodiscard]] std::int64_t IntendedTime(int time) const;
    // One timer period of real time, in microseconds.
    [[nodiscard]] std::int64_t RealPeriod() const;
    // Raises one end notice per pass; later ends of the same pass stay silent.
    void NotifyEnd(zt::IMidiEventPlayer& eventPlayer, PlayerNotification code, int value);
    void ReportMilestones(zt::IMidiEventPlayer& eventPlayer, int now);
    void SendDue(zt::IMidiEventPlayer& eventPlayer, int now);
    [[nodiscard]] std::int64_t SendAheadOf(zt::IMidiEventPlayer& eventPlayer) const;
    // A pause: the clock is brought to now, the devices take back what was sent for later,
    // and the buffer's cursor goes back to it, so that a resume sends it again.
    void TakeBackSentAhead();
    void NewRun();

    std::shared_ptr<std::recursive_mutex> m_mutex;
    Clock m_clock;
    std::shared_ptr<zt::IMidiEventPlayer> m_eventPlayer;

    zt::IContext* m_context = nullptr;
    MetronomeClickGenerator* m_metronome = nullptr;
    std::shared_ptr<TrackListEventGrabber> m_source;
    bool m_sendEvents = false;
    bool m_recordMode = false;
    std::unique_ptr<PlayBuffer> m_buffer;
    int m_timeStep = 10;
    OutHandle m_playDevice;
    OutHandle m_metronomeDevice;
    int m_fromTick = 0;
    int m_toTick = 0;
    int m_timeOffset = 0;
    int m_playEndTime = 0;
    int m_countInEndTime = 0;
    int m_recordEndTime = 0;
    bool m_recording = false;
    bool m_recordingStopped = false;
    int m_tickCount = 0;
    int m_updateInterval = 10;
    int m_minUpdateTime = 0;
    int m_maxUpdateTime = 0;
    int m_minUpdateBeat = 0;
    int m_maxUpdateBeat = 0;
    bool m_active = false;
    HANDLE m_timerQueue = nullptr;
    int m_timerResolution = 0;
    bool m_stopped = false;
    std::unique_ptr<TempoMap> m_tempoMap;
    int m_startTime = 0;
    std::unique_ptr<PlayBlockWriter> m_writer;
    int m_clickEnd = 0;
    // The buffer holds every message of the objects starting before this music time (ms after
    // the start); the set-up block leads the buffer and is never merged into.
    int m_writtenUntil = 0;
    bool m_writeDone = true;
    std::size_t m_setupCount = 0;

    // The play clock, in microseconds of play time: m_clockBase at m_clockAnchor (real time),
    // advancing while m_clockRunning.
    std::int64_t m_elapsed = 0;
    std::int64_t m_clockBase = 0;
    std::int64_t m_clockAnchor = 0;
    bool m_clockRunning = false;
    bool m_awaitingFirstTick = false;
    std::int64_t m_clockOrigin = -1;
    // The clock's reading at the last tick, and how far before their times (microseconds) the
    // pass's devices take messages: the least of theirs, -1 until the first tick asked.
    std::int64_t m_tickedAt = 0;
    std::int64_t m_sendAhead = -1;

    unsigned m_runNumber = 0;
    bool m_endNotified = false;
    // Real time (microseconds) at which the last entry was sent; the end is reported a
    // little later, so that the last notes are heard out.
    std::int64_t m_dataEndTime = -1;
};
