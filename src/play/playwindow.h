#pragma once
// The transport bar of the main window: the five transport buttons, the song position bar,
// the record-range strip and the time readout. It owns what a playback or a recording needs
// on the user-interface side: the player and its event players, the shared device handles of
// play, metronome, pass-through and recording, the metronome's click generator and the play
// timer. The main window's player commands call it directly; the player's callbacks reach the
// main window only as posted messages (play/playmessages.h).

#include <functional>
#include <memory>

#include "core/iplaystate.h"
#include "core/settingkeys.h"
#include "platform/kit/window.h"
#include "play/playdevices.h"
#include "play/playerslot.h"

class MetronomeClickGenerator;
class TempoMap;
class TrackListEventGrabber;
class IPlayer;

namespace zt {
class IPersistable;
class IContext;
class INotifier;
class IMidiEventPlayer;
class QRBBitButton;
}  // namespace zt

namespace boost::signals2 {
class scoped_connection;
}

class PlayBar;
class CZTReadoutWnd;
class RecordWindow;

class PlayWindow : public owl::TWindow, public zt::IPlayState {
public:
    // Child ids of the buttons and the controls.
    static constexpr int kPlayButtonId = 1;
    static constexpr int kPauseButtonId = 2;
    static constexpr int kStopButtonId = 3;
    static constexpr int kRecordButtonId = 4;
    static constexpr int kRewindButtonId = 5;
    // Bitmap resources of the buttons, up and down.
    static constexpr int kRewindBitmap = 2239;
    static constexpr int kPlayBitmap = 2185;
    static constexpr int kPlayDownBitmap = 2186;
    static constexpr int kPauseBitmap = 2179;
    static constexpr int kPauseDownBitmap = 2180;
    static constexpr int kStopBitmap = 2252;
    static constexpr int kRecordBitmap = 2195;
    static constexpr int kRecordDownBitmap = 2196;
    // Menu commands the window answers itself while it has the focus.
    static constexpr int kCmPlay = 322;
    static constexpr int kCmRecord = 323;
    static constexpr int kCmStepRecord = 324;
    static constexpr int kCmPause = 326;
    static constexpr int kCmRewind = 327;
    static constexpr int kCmPlayTrack = 330;
    static constexpr int kCmPlayStave = 331;
    static constexpr int kCmPlaySelection = 332;

    // Makes the event player chain of a new player; tests hand in one that stamps messages.
    using EventPlayerFactory = std::function<std::shared_ptr<zt::IMidiEventPlayer>()>;

    // Registers itself with the context as its play window and as the target of marker changes.
    PlayWindow(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);
    ~PlayWindow() override;

    // Tests: the devices and the event players in place of the system's.
    void SetDevices(std::shared_ptr<zt::play::IPlayDevices> devices) { m_devices = std::move(devices); }
    void SetEventPlayerFactory(EventPlayerFactory factory) { m_eventPlayerFactory = std::move(factory); }
    // The main window's step-record flag, which the Record command clears.
    void SetStepRecordFlag(bool* flag) { m_stepRecordFlag = flag; }

    void SetupWindow() override;
    void EvSize(UINT sizeType, const owl::TSize& size) override;
    void PostMarkerChanged(int tick) override;

    // Transport. Results are true when something was started.
    bool PlaySong(int fromTick, int toTick);
    bool PlayTrack(int fromTick, int toTick);
    bool PlayStave(int fromTick, int toTick);
    bool PlaySelectedObjects(int toTick);
    bool Play(std::shared_ptr<TrackListEventGrabber> grabber, int fromTick, int toTick);
    bool Record();
    bool StepRecord();
    void Stop();
    void Pause();
    void Rewind();
    void Seek(int tick);
    // The menu commands: Stop while busy, else the song range refreshed and the play started.
    void CmPlay();
    void PlayCurrentTrack();
    void PlayCurrentStave();
    void PlaySelection();
    void CmRecord();
    void CmStepRecord();

    void ShowPlayPosition(int tick);
    // The bar, the record strip and the readout from the song's markers and its last time.
    void UpdateSongRange();
    // The body of the main window's WMPlayerTick handler.
    void UpdatePlayPosition();
    MMRESULT StartMidiIn();
    void StopMidiIn();
    void CloseRecordDevices();
    void ResetDevices();

    // The song was changed while it played or recorded (the player bar was hidden under it).
    void MarkSongChanged() {
        if (m_playing || m_recording) m_songChangedWhilePlaying = true;
    }
    bool IsSongChangedWhilePlaying() const { return m_songChangedWhilePlaying; }

    bool IsPlaying() const { return m_playing; }
    bool IsRecording() const { return m_recording; }
    bool IsPaused() const { return m_paused; }
    bool IsTimerRunning() const { return m_timerRunning; }
    bool HasPlayer() const;
    // Whether a player notice of that pass (the wParam of WMPlayerFinished) belongs to the pass
    // now running; a late notice of an earlier pass must neither stop nor restart anything.
    bool IsCurrentRun(unsigned run) const;
    zt::play::IPlayDevices::InHandle GetRecordInput() const { return m_recordIn; }
    // The MIDI thru output while the record devices are open ("PassThrough.On").
    zt::play::IPlayDevices::OutHandle GetPassThroughOutput() const { return m_passThroughOut; }
    std::shared_ptr<IPlayer> GetPlayer() const;
    zt::IContext* GetContext() const { return m_context; }
    int GetCountInTicks() const { return m_countInTicks; }
    int GetStartTick() const { return m_startTick; }

    PlayBar* GetPlayBar() const { return m_bar.get(); }
    CZTReadoutWnd* GetReadout() const { return m_readout.get(); }
    RecordWindow* GetRecordStrip() const { return m_recordStrip.get(); }
    zt::QRBBitButton* GetButton(int id) const;
    // The record strip whose marker the readout edits; set by the strip.
    RecordWindow* markerEditTarget = nullptr;

private:
    void CreatePlayer();
    bool StartPlayerTimer();
    // The timer started for a play or a record with playback: the Play button lit, playing set.
    bool StartPlaying();
    void CachePatches();
    zt::play::IPlayDevices::OutHandle OpenPlayDevice();
    zt::play::IPlayDevices::InHandle OpenRecordDevices();
    void StartMetronome(bool withCountIn);
    void StopMetronome();
    void ReleasePlayer();
    // Input, player, devices and metronome let go, once the play itself has stopped.
    void ReleaseEverything();
    void ClosePlayDevice();
    bool RecordWithPlayback();
    void RecordWithoutPlayback();
    MMRESULT MidiErrorBox(MMRESULT code);
    void ReleaseToolNotePlayer();
    // The menu commands' rule: stop when busy, else refresh the song range and play.
    void StopOrPlay(const std::function<bool()>& play);
    [[nodiscard]] bool IsSongMarker(const std::shared_ptr<const zt::IPersistable>& object) const;
    // The event player chain of "Debug.SavePlayerToFile" over the factory's player.
    std::shared_ptr<zt::IMidiEventPlayer> MakeEventPlayer();
    // Replaces the player pair under the player's lock (the timer has stopped).
    void SetPlayerPair(std::shared_ptr<IPlayer> player, std::shared_ptr<zt::IMidiEventPlayer> eventPlayer);
    void SetPlaying(bool playing);
    void SetRecordingFlag(bool recording);
    void EndRecording();
    void PostToMain(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void ReleaseButton(zt::QRBBitButton& button);
    [[nodiscard]] int LastTime() const;
    [[nodiscard]] bool SongHasNotes() const;
    // Whether a transport command may start something: not playing, not recording, and no
    // play timer running (a recording without playback counts in on it before input starts).
    [[nodiscard]] bool IsIdle() const { return !m_playing && !m_recording && !m_timerRunning; }

    zt::IContext* m_context;
    zt::INotifier* m_notifier;
    bool m_playing = false;
    bool m_recording = false;
    bool m_timerRunning = false;
    bool m_playerCreated = false;
    bool m_paused = false;
    bool m_songChangedWhilePlaying = false;
    int m_timeResolution = zt::setting::kPlayTimeResolution.fallback;
    int m_timeDelay = zt::setting::kPlayTimeDelay.fallback;
    zt::play::IPlayDevices::OutHandle m_playOut;
    zt::play::IPlayDevices::OutHandle m_metronomeOut;
    zt::play::IPlayDevices::OutHandle m_passThroughOut;
    zt::play::IPlayDevices::InHandle m_recordIn;
    // The timer's context: the player pair and the lock they share. Kept outside the player.
    PlayerSlot m_slot;
    // The children, owned here; they go before the window itself.
    std::unique_ptr<zt::QRBBitButton> m_playButton;
    std::unique_ptr<zt::QRBBitButton> m_pauseButton;
    std::unique_ptr<zt::QRBBitButton> m_stopButton;
    std::unique_ptr<zt::QRBBitButton> m_recordButton;
    std::unique_ptr<zt::QRBBitButton> m_rewindButton;
    std::unique_ptr<MetronomeClickGenerator> m_metronome;
    std::unique_ptr<CZTReadoutWnd> m_readout;
    std::unique_ptr<RecordWindow> m_recordStrip;
    std::unique_ptr<PlayBar> m_bar;
    int m_controlsLeft = 0;
    std::unique_ptr<TempoMap> m_tempoMap;
    int m_countInTicks = 0;
    int m_startTick = 0;
    int m_startTime = 0;

    std::shared_ptr<zt::play::IPlayDevices> m_devices;
    EventPlayerFactory m_eventPlayerFactory;
    bool* m_stepRecordFlag = nullptr;
    std::unique_ptr<boost::signals2::scoped_connection> m_markerConnection;
};
