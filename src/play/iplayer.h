#pragma once
// The playback engine as the play window holds it: a pass over a played range of the song,
// its play clock and recording milestones, and the timer that drives it.

#include <memory>

#include "platform/timer/handles.h"
#include "play/playbuffer.h"
#include "play/sharedmidihandle.h"

class MetronomeClickGenerator;
class TrackListEventGrabber;
struct MidiFilter;

namespace zt {
class IContext;
class IMidiEventPlayer;
}  // namespace zt

// The codes of the player's notices (first argument of IMidiEventPlayer::Notify).
enum class PlayerNotification : int {
    Stopped = 11,
    RecordEndReached = 12,
    PlayEndReached = 13,
    PlayEndAfterRecording = 15,
    EndOfData = 22,
};

class IPlayer {
public:
    using OutHandle = std::shared_ptr<zt::play::SharedMidiOutHandle>;

    virtual ~IPlayer() = default;

    // Builds the play buffer of the range; ignored while a pass is started. The filter is
    // copied; none passes everything. The metronome is not owned and must outlive the call.
    virtual void StartPlay(zt::IContext* context, std::shared_ptr<TrackListEventGrabber> source, OutHandle playDevice,
                           OutHandle metronomeDevice, int timeStep, int fromTick, int toTick, const MidiFilter* filter,
                           bool sendEvents, bool recordMode, MetronomeClickGenerator* metronome) = 0;
    // A recording pass without a buffer.
    virtual void StartStepRecord(zt::IContext* context) = 0;
    // Starts again from a tick with the devices, range end and switches of the previous start.
    virtual void StartAt(zt::IContext* context, int fromTick) = 0;
    // Sends the note-offs not yet sent and ends the pass. Always true.
    virtual bool Stop() = 0;
    // Sends every note-off of the buffer; the buffer and its cursor stay for a resume.
    virtual bool SilenceNotes() = 0;

    virtual int IncrementTickCount() = 0;
    virtual int GetUpdateInterval() const = 0;
    virtual void SetUpdateInterval(int ticks) = 0;
    // The play clock: milliseconds played since the start.
    virtual int GetElapsedTime() const = 0;
    virtual int AddElapsedTime(int milliseconds) = 0;
    virtual int GetTimeOffset() const = 0;
    virtual void SetTimeOffset(int milliseconds) = 0;
    virtual int GetPlayEndTime() const = 0;
    virtual void SetPlayEndTime(int milliseconds) = 0;
    virtual int GetCountInEndTime() const = 0;
    virtual void SetCountInEndTime(int milliseconds) = 0;
    virtual int GetRecordEndTime() const = 0;
    virtual void SetRecordEndTime(int milliseconds) = 0;
    virtual bool IsRecording() const = 0;
    virtual void SetRecording(bool recording) = 0;
    virtual bool IsRecordingStopped() const = 0;
    virtual void SetRecordingStopped(bool stopped) = 0;
    virtual bool IsSendingEvents() const = 0;
    virtual bool IsRecordMode() const = 0;
    virtual int GetTimeStep() const = 0;
    virtual void SetTimeStep(int milliseconds) = 0;
    virtual bool IsStopped() const = 0;
    virtual void SetStopped(bool stopped) = 0;
    virtual PlayBuffer* GetPlayBuffer() = 0;
    virtual void SetTimerQueue(HANDLE queue) = 0;
    // Deletes the timer and lowers the timer resolution again; nothing without a timer. Waits
    // for a running tick unless called from the tick itself, so the caller must not hold the
    // player's lock.
    virtual void StopTimer() = 0;
    virtual void SetTimerResolution(int milliseconds) = 0;
    virtual int GetMinUpdateTime() const = 0;
    virtual int GetMaxUpdateTime() const = 0;
    virtual int GetMinUpdateBeat() const = 0;
    virtual int GetMaxUpdateBeat() const = 0;

    // Whether a play timer exists.
    virtual bool HasTimer() const = 0;
    // The play clock runs from now on, continuing from the elapsed time; a timer start calls it.
    virtual void StartClock() = 0;
    // Every start makes a new pass with a number no earlier pass had; a notice can be told to
    // belong to the pass now running by it.
    virtual unsigned GetRunNumber() const = 0;
    // One tick of the play timer, under the player's lock: clock, position signal, recording
    // milestones, the due messages and the end of the data.
    virtual void OnTimerTick(zt::IMidiEventPlayer& eventPlayer) = 0;
    // Writes the next part of the play buffer when what is written reaches less far ahead of
    // the play clock than the player keeps; the start writes only the opening, so that a long
    // song sounds at once. Called on the user-interface thread, which owns the song.
    virtual void WriteAhead() = 0;
};
