/*
 * Runs the transport window: its buttons, scroll bar, record strip and readout, and behind them
 * the MIDI devices, the metronome and one player at a time. A play or record command opens what it
 * needs, hands the player a grabber that supplies the song's events, and starts the play timer
 * last. The player's callbacks then run on the timer thread and only post to the main window,
 * while UpdatePlayPosition writes events ahead and moves the displays. The player sits in m_slot
 * under a mutex shared with the timer side, so it is fetched through GetPlayer. Stop takes
 * everything down again, timer first and devices last.
 */
#include "play/playwindow.h"

#include <algorithm>
#include <string>

#include <boost/signals2/connection.hpp>

#include "core/appsettings.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/imusictool.h"
#include "core/inotifier.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/midifilter.h"
#include "core/objecttypes.h"
#include "core/resmessagebox.h"
#include "core/resourceids.h"
#include "core/settingkeys.h"
#include "display/qrbbitbutton.h"
#include "notation/tempomap.h"
#include "platform/kit/systemmetrics.h"
#include "platform/kit/windefs.h"
#include "play/compositemidieventplayer.h"
#include "play/filemidieventplayer.h"
#include "play/metronomeclickgenerator.h"
#include "play/playbar.h"
#include "play/player.h"
#include "play/playmessages.h"
#include "play/readout.h"
#include "play/recordwindow.h"
#include "play/transportpictures.h"
#include "play/windowsmidieventplayer.h"
#include "song/globallist.h"
#include "song/imarker.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/objectkinds.h"
#include "song/playrangemarkers.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "song/ztiters.h"

using namespace zt::play;

namespace {

// String-table texts of the transport's messages.
constexpr int kNoOutputString = zt::ids::kNoMidiOutputString;
constexpr int kNoInputString = zt::ids::kNoMidiInputString;
constexpr int kNoDataString = zt::ids::kNoDataToPlayString;
constexpr int kNoTimerString = zt::ids::kUnableToSetTimerString;

constexpr int kTransportButtonWidth = 36;
constexpr int kTransportButtonHeight = 26;
// One pixel less than the button width, so neighbouring buttons overlap by a pixel and share an
// edge: five buttons take 4 * 35 + 36 = 176 pixels.
constexpr int kButtonStep = 35;
constexpr int kReadoutWidth = 70;
constexpr int kWindowHeight = 28;
constexpr int kStripHeight = 10;

// Bits of "Play.UsePatchCaches".
constexpr int kCachesOn = 1;
constexpr int kCacheDrums = 2;
// The three "before" bits choose which kind of start calls CachePatches, which still does nothing
// unless kCachesOn is set too. So 5 (1 + 4) caches before a play without the drums, while 4 alone
// caches nothing.
constexpr int kCacheBeforePlay = 4;
constexpr int kCacheBeforeRecordWithPlayback = 8;
constexpr int kCacheBeforeRecordWithoutPlayback = 32;
// Bits of "Metronome.Mode" and "Play.ControlPlayer".
constexpr int kMetronomeWhileRecording = 1;
constexpr int kMetronomeWhilePlaying = 2;
// Each bit makes one step of the shutdown call EndRecording: this one in StopMidiIn, the next in
// CloseRecordDevices. With the value 3, stopping a recording sends the main window the message
// twice.
constexpr int kStopMidiInEndsRecording = 1;
constexpr int kClosingRecordDevicesEndsRecording = 2;

// Null without a context, a song or a range, and callers must check for it: Play then falls back
// to tick 0, while Rewind does nothing.
PlayRangeMarkers* RangeOf(const zt::IContext* context) {
    const auto song = context ? context->GetSong() : nullptr;
    return song ? song->GetPlayRangeMarkers() : nullptr;
}

}  // namespace

// A marker of the song's lists. The song's own range markers are left out: refreshing the
// range moves them, and hearing that would refresh the range again, without end.
bool PlayWindow::IsSongMarker(const std::shared_ptr<const zt::IPersistable>& object) const {
    // Every object of a song passes here as a load attaches it: the kind answers at once.
    if (!object || object->GetKind() != zt::kMarkerKind || !dynamic_cast<const zt::IMarker*>(object.get()))
        return false;
    const PlayRangeMarkers* range = RangeOf(m_context);
    // Without a range there are no own markers to leave out, so every marker counts as the song's.
    if (!range) return true;
    // The cast to const void* gives the address of the whole object. Pointers to two different
    // bases of one marker may differ, but these addresses are equal exactly when the object is the
    // same.
    for (const auto& own : range->GetMarkers())
        if (dynamic_cast<const void*>(own.get()) == dynamic_cast<const void*>(object.get())) return false;
    return true;
}

PlayWindow::PlayWindow(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : owl::TWindow(parent), m_context(context), m_notifier(notifier), m_devices(MakeSystemPlayDevices()) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER;
    Attr.X = 0;
    Attr.Y = 30;
    Attr.H = kWindowHeight;
    SetBkgndColor(0x00C0C0C0);
    AddTransportPictures();
    struct ButtonSpec {
        std::unique_ptr<zt::QRBBitButton>* member;
        int id;
        int up;
        int down;
    };
    // A down picture of 0 means that the button has none: Rewind and Stop are never set to pressed
    // here.
    const ButtonSpec buttons[] = {
        {&m_rewindButton, kRewindButtonId, kRewindBitmap, 0},
        {&m_playButton, kPlayButtonId, kPlayBitmap, kPlayDownBitmap},
        {&m_pauseButton, kPauseButtonId, kPauseBitmap, kPauseDownBitmap},
        {&m_stopButton, kStopButtonId, kStopBitmap, 0},
        {&m_recordButton, kRecordButtonId, kRecordBitmap, kRecordDownBitmap},
    };
    // Each button moves m_controlsLeft on by one step, so the bar and the strip, created after the
    // loop, start where the buttons end. EvSize lays out from the same value.
    for (const ButtonSpec& spec : buttons) {
        *spec.member = std::make_unique<zt::QRBBitButton>(this, spec.id, m_controlsLeft, 0, kTransportButtonWidth,
                                                          kTransportButtonHeight, static_cast<std::uint16_t>(spec.up),
                                                          static_cast<std::uint16_t>(spec.down));
        m_controlsLeft += kButtonStep;
    }
    m_bar = std::make_unique<PlayBar>(this, context, notifier, m_controlsLeft);
    m_recordStrip = std::make_unique<RecordWindow>(this, context, notifier, m_controlsLeft,
                                                   owl::GetSystemMetrics(owl::SM_CYHSCROLL));
    m_readout = std::make_unique<CZTReadoutWnd>(this, context);

    // The button only starts a play and is ignored while one runs, unlike kCmPlay, which stops a
    // running play and refreshes the range before a new one.
    SetCommandHandler(kPlayButtonId, [this] {
        if (IsIdle()) PlaySong(-1, -1);
    });
    SetCommandHandler(kPauseButtonId, [this] { Pause(); });
    SetCommandHandler(kCmPause, [this] { Pause(); });
    SetCommandHandler(kStopButtonId, [this] { Stop(); });
    SetCommandHandler(kRecordButtonId, [this] { CmRecord(); });
    SetCommandHandler(kCmRecord, [this] { CmRecord(); });
    SetCommandHandler(kRewindButtonId, [this] { Rewind(); });
    SetCommandHandler(kCmRewind, [this] { Rewind(); });
    SetCommandHandler(kCmPlay, [this] { CmPlay(); });
    SetCommandHandler(kCmPlayTrack, [this] { PlayCurrentTrack(); });
    SetCommandHandler(kCmPlayStave, [this] { PlayCurrentStave(); });
    SetCommandHandler(kCmPlaySelection, [this] { PlaySelection(); });
    SetCommandHandler(kCmStepRecord, [this] { CmStepRecord(); });
    SetNotifyHandler(PlayBar::kId, [this](int code) { m_bar->OnScroll(code); });
    // The posted last time is not used here, because UpdateSongRange asks the song again: it may
    // have changed while the message was waiting.
    SetMessageHandler(WMMarkerChanged, [this](WPARAM, LPARAM) {
        UpdateSongRange();
        return LRESULT{0};
    });

    if (m_context) {
        m_context->SetPlayWindow(this);
        m_context->SetPlayState(this);
    }
}

PlayWindow::~PlayWindow() {
    // Withdrawn only if the context still points here: another window may have registered itself
    // since, and its entry must stay.
    if (m_context && m_context->GetPlayWindow() == this) m_context->SetPlayWindow(nullptr);
    if (m_context && m_context->GetPlayState() == this) m_context->SetPlayState(nullptr);
    // Disconnected before anything is taken down, so that no marker notification can call into a
    // half-destroyed window.
    m_markerConnection.reset();
    if (const auto player = GetPlayer()) {
        player->StopTimer();
        m_timerRunning = false;
        if (m_playing) player->Stop();
    }
    ReleaseEverything();
    // ReleasePlayer empties only the player's half of the slot; this drops the event player as
    // well.
    SetPlayerPair(nullptr, nullptr);
    if (m_context) m_context->SetPlayBusy(false);
}

void PlayWindow::SetupWindow() {
    owl::TWindow::SetupWindow();
    if (GetParent()) {
        const owl::TRect parent = GetParent()->GetClientRect();
        SetWindowPos(HWND_TOP, 0, 30, std::max(parent.Width() - 10, 0), kWindowHeight, SWP_NOZORDER);
    }
    m_bar->SetRange(0, 0);
    // Connected only now because the handler posts to this window, which needs its handle first.
    // Posting also lets the notifier's call return before the range is refreshed, instead of
    // moving markers from inside a notification.
    if (m_notifier) {
        m_markerConnection = std::make_unique<boost::signals2::scoped_connection>(m_notifier->ConnectAction(
            [this](zt::ActionType action, const std::shared_ptr<const zt::IPersistable>& object) {
                if ((action == zt::ActionType::Added || action == zt::ActionType::Changed) && IsSongMarker(object))
                    PostMessage(WMMarkerChanged, 0, LastTime());
            }));
    }
}

void PlayWindow::EvSize(UINT sizeType, const owl::TSize& size) {
    owl::TWindow::EvSize(sizeType, size);
    const int width = GetClientRect().Width();
    // The fallback stands unless the setting can be read: a failing read is swallowed below, so a
    // bad configuration cannot break the layout of the window.
    int barHeight = zt::setting::kPlayerBarScrollBarHeight.fallback;
    if (m_context) {
        try {
            barHeight = zt::setting::Get(*m_context->GetConfig(), zt::setting::kPlayerBarScrollBarHeight);
        } catch (const std::exception&) {}
    }
    // The bar and the strip share what the buttons and the readout leave over. At a width of 800
    // with m_controlsLeft at 175 that is 800 - 175 - 70 = 555 pixels, with the readout at 730. A
    // window too narrow for both gives 0, not a negative width.
    const int controlsWidth = std::max(width - m_controlsLeft - kReadoutWidth, 0);
    m_bar->SetWindowPos(HWND_TOP, m_controlsLeft, 0, controlsWidth, barHeight, SWP_NOZORDER);
    m_recordStrip->SetWindowPos(HWND_TOP, m_controlsLeft, barHeight, controlsWidth, kStripHeight, SWP_NOZORDER);
    m_readout->SetWindowPos(HWND_TOP, std::max(width - kReadoutWidth, 0), 0, kReadoutWidth, kWindowHeight,
                            SWP_NOZORDER);
}

void PlayWindow::PostMarkerChanged(int tick) {
    PostMessage(WMMarkerChanged, 0, tick);
}

zt::QRBBitButton* PlayWindow::GetButton(int id) const {
    return dynamic_cast<zt::QRBBitButton*>(ChildWithId(id));
}

bool PlayWindow::HasPlayer() const {
    return GetPlayer() != nullptr;
}

// Returns a copy of the shared pointer taken under the lock, so the player stays alive for the
// caller even if the slot is emptied meanwhile. Null when there is no player.
std::shared_ptr<IPlayer> PlayWindow::GetPlayer() const {
    const std::lock_guard lock(*m_slot.mutex);
    return m_slot.player;
}

int PlayWindow::LastTime() const {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    return song ? song->GetLastTime() : 0;
}

bool PlayWindow::SongHasNotes() const {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    if (!song) return false;
    // The first note answers; counting them all would walk a long song to its end.
    const NoteList& notes = *song->GetNoteList();
    return std::any_of(notes.begin(), notes.end(), [](const auto& entry) {
        return entry.second && entry.second->GetObjectType() == zt::NoteObjectType;
    });
}

// The context counts as busy while either flag is set, so ending the play does not clear it under
// a running recording. Change m_playing and m_recording through these two setters, or the context
// falls out of step.
void PlayWindow::SetPlaying(bool playing) {
    m_playing = playing;
    if (m_context) m_context->SetPlayBusy(m_playing || m_recording);
}

void PlayWindow::SetRecordingFlag(bool recording) {
    m_recording = recording;
    if (m_context) m_context->SetPlayBusy(m_playing || m_recording);
}

void PlayWindow::PostToMain(UINT message, WPARAM wParam, LPARAM lParam) {
    if (owl::TWindow* main = m_context ? m_context->GetMainWindowHandle() : nullptr)
        main->PostMessage(message, wParam, lParam);
}

// A button that is already up is left alone, so Stop can call this freely without needless
// repainting.
void PlayWindow::ReleaseButton(zt::QRBBitButton& button) {
    if (button.state == zt::QRBBitButton::kUp) return;
    button.state = zt::QRBBitButton::kUp;
    button.Invalidate(false);
}

void PlayWindow::ReleaseToolNotePlayer() {
    const auto tool = m_context ? m_context->GetMusicTool() : nullptr;
    if (tool && tool->GetNotePlayer()) tool->ReleaseNotePlayer();
}

void PlayWindow::SetPlayerPair(std::shared_ptr<IPlayer> player, std::shared_ptr<zt::IMidiEventPlayer> eventPlayer) {
    // The old pair is destroyed outside the lock: its timer is gone, no tick reaches it.
    std::shared_ptr<IPlayer> oldPlayer;
    std::shared_ptr<zt::IMidiEventPlayer> oldEventPlayer;
    {
        const std::lock_guard lock(*m_slot.mutex);
        oldPlayer = std::exchange(m_slot.player, std::move(player));
        oldEventPlayer = std::exchange(m_slot.eventPlayer, std::move(eventPlayer));
    }
}

// Callers must have checked m_context. A factory, if set, replaces the Windows device; with the
// debug setting on, a composite passes the events on to both the device and a log file.
std::shared_ptr<zt::IMidiEventPlayer> PlayWindow::MakeEventPlayer() {
    std::shared_ptr<zt::IMidiEventPlayer> device =
        m_eventPlayerFactory ? m_eventPlayerFactory() : std::make_shared<zt::WindowsMidiEventPlayer>();
    const auto config = m_context->GetConfig();
    if (!zt::setting::Get(*config, zt::setting::kDebugSavePlayerToFile)) return device;
    const std::string logName = zt::setting::Get(*config, zt::setting::kDebugSavePlayerToFileName);
    return std::make_shared<zt::CompositeMidiEventPlayer>(device, std::make_shared<zt::FileMidiEventPlayer>(logName));
}

// Does nothing while a player exists, so Play, Record and StartPlayerTimer can all call it. The
// time settings and the tempo map are read here, so a change to them takes effect with the next
// player, not the current one.
void PlayWindow::CreatePlayer() {
    if (m_playerCreated || !m_context) return;
    const auto config = m_context->GetConfig();
    m_timeDelay = zt::setting::Get(*config, zt::setting::kPlayTimeDelay);
    m_timeResolution = zt::setting::Get(*config, zt::setting::kPlayTimeResolution);
    auto eventPlayer = MakeEventPlayer();
    auto player = std::make_shared<Player>(eventPlayer, m_slot.mutex);
    // The callbacks run on the timer thread: they only post to the main window, captured now.
    owl::TWindow* main = m_context->GetMainWindowHandle();
    // Weak on purpose: the player is given the event player, which keeps this callback. A strong
    // pointer back to the player could close a cycle that never frees either.
    std::weak_ptr<Player> weakPlayer = player;
    eventPlayer->ConnectPositionUpdate([main](int a, int b) {
        if (main) main->PostMessage(WMPlayerTick, static_cast<WPARAM>(a), b);
    });
    eventPlayer->ConnectCountInEnd([main] {
        if (main) main->PostMessage(WMStartMidiIn);
    });
    eventPlayer->ConnectNotification([main, weakPlayer](int code, int value) {
        if (!main) return;
        // The pass's number rides with the end, so that a late one cannot end a newer pass.
        const auto owner = weakPlayer.lock();
        // Run 0 is posted when the player is already gone.
        const unsigned run = owner ? owner->GetRunNumber() : 0;
        main->PostMessage(WMPlayerNotify, static_cast<WPARAM>(code), value);
        main->PostMessage(WMPlayerFinished, static_cast<WPARAM>(run), 0);
    });
    SetPlayerPair(player, eventPlayer);
    m_playerCreated = true;
    const auto song = m_context->GetSong();
    // Without a song there is no map, and UpdatePlayPosition then shows no position.
    m_tempoMap = song ? std::make_unique<TempoMap>(m_context, song->GetGlobalList(), 0) : nullptr;
}

// Tells whether a run number, as posted with WMPlayerFinished, belongs to the player now in the
// slot. With no player the answer is false, so a late end is ignored.
bool PlayWindow::IsCurrentRun(unsigned run) const {
    const auto player = GetPlayer();
    return player && player->GetRunNumber() == run;
}

bool PlayWindow::StartPlayerTimer() {
    CreatePlayer();
    // One play timer at a time: a player that has one keeps it.
    if (!::StartPlayerTimer(m_slot, m_timeResolution)) return false;
    m_timerRunning = true;
    return true;
}

// An output that is already open is kept, so repeated calls cost nothing; null tells the caller
// that opening failed.
IPlayDevices::OutHandle PlayWindow::OpenPlayDevice() {
    if (!m_playOut) m_playOut = m_devices->OpenOutput(m_context->GetAppSettings()->playDevice);
    return m_playOut;
}

// May be called again while the devices are open, as StartMidiIn does: only what is missing gets
// opened. The result speaks for the input alone, not for the pass-through output.
IPlayDevices::InHandle PlayWindow::OpenRecordDevices() {
    const AppSettings& settings = *m_context->GetAppSettings();
    if (!m_recordIn) {
        m_recordIn = m_devices->OpenInput(settings.recordDevice);
        if (m_recordIn) {
            // What the input receives goes to the main window's recording handlers, in order.
            zt::midi::InputDelivery delivery;
            // The delivery is set up as soon as the input is open and before it is started, so
            // that nothing it receives lacks a destination.
            delivery.window = m_context->GetMainWindowHandle();
            delivery.timeMessage = WMRecordPosition;
            delivery.shortMessage = WMMidiInShortMsg;
            delivery.longDataMessage = WMMidiInLongData;
            zt::midi::SetInputDelivery(m_recordIn->GetHandle(), delivery);
        }
    }
    if (settings.midiThruOn && !m_passThroughOut)
        m_passThroughOut =
            m_devices->OpenOutput(settings.playOnAllMidiOutputs ? settings.playDevice : settings.midiThruDevice);
    return m_recordIn;
}

void PlayWindow::StartMetronome(bool withCountIn) {
    // The open output marks a metronome that is already set up; a second call would replace the
    // generator whose raw pointer the player was given.
    if (m_metronomeOut) return;
    m_metronome = std::make_unique<MetronomeClickGenerator>(m_context);
    m_metronome->Setup(withCountIn);
    const AppSettings& settings = *m_context->GetAppSettings();
    m_metronomeOut =
        m_devices->OpenOutput(settings.playOnAllMidiOutputs ? settings.playDevice : settings.metronomeDevice);
}

void PlayWindow::StopMetronome() {
    if (!m_metronomeOut) return;
    if (m_metronome) m_metronome->Reset();
    m_metronome.reset();
    m_metronomeOut.reset();
}

void PlayWindow::CachePatches() {
    const AppSettings& settings = *m_context->GetAppSettings();
    if (!(settings.usePatchCaches & kCachesOn) || !m_playOut || !m_devices->CanCachePatches(settings.playDevice))
        return;
    // The low 16 bits of drumPatch are a mask of the drum channels, bit 0 standing for channel 0.
    const auto drumChannels = static_cast<unsigned>(settings.drumPatch) & 0xFFFF;
    // One word per patch, with one bit for each channel that uses it. Tracks with patch 5 on
    // channels 0 and 2 set patches[5] to 1 + 4 = 5.
    WORD patches[128] = {};
    const auto mark = [&](int patch, int channel) {
        // Values outside the ranges are skipped: they would index past the 128 words or shift past
        // the 16 channel bits.
        if (patch < 0 || patch > 127 || channel < 0 || channel > 15) return;
        // Drum channels are left out because there the key, not the patch, selects the sound; the
        // key table below covers them.
        if (drumChannels & (1u << channel)) return;
        patches[patch] = static_cast<WORD>(patches[patch] | (1u << channel));
    };
    if (const auto song = m_context->GetSong()) {
        for (const auto& track : song->GetTrackList()->GetTracks()) mark(track->GetPatch(), track->GetChannel());
    }
    const auto config = m_context->GetConfig();
    mark(zt::setting::Get(*config, zt::setting::kMetronomeDownPatch),
         zt::setting::Get(*config, zt::setting::kMetronomeDownChannel));
    mark(zt::setting::Get(*config, zt::setting::kMetronomeUpPatch),
         zt::setting::Get(*config, zt::setting::kMetronomeUpChannel));
    m_devices->CachePatches(m_playOut->GetHandle(), static_cast<unsigned>(settings.patchBank), patches);
    if (!(settings.usePatchCaches & kCacheDrums)) return;
    WORD keys[128];
    // Every one of the 128 keys is requested on all drum channels, whichever keys the song really
    // uses.
    std::fill(std::begin(keys), std::end(keys), static_cast<WORD>(drumChannels));
    m_devices->CacheDrumPatches(m_playOut->GetHandle(), static_cast<unsigned>(settings.drumPatchBank), keys);
}

bool PlayWindow::Play(std::shared_ptr<TrackListEventGrabber> grabber, int fromTick, int toTick) {
    if (!m_context) return false;
    PlayRangeMarkers* range = RangeOf(m_context);
    if (zt::setting::Get(*m_context->GetConfig(), zt::setting::kPlayShowStartBeat) != 0 && range) {
        MessageBox("start tick " + std::to_string(fromTick) + " end tick " + std::to_string(toTick) +
                       " recorder play from " + std::to_string(range->GetPlayFrom()) + " to " +
                       std::to_string(range->GetPlayTo()),
                   "starting player in PlayWindow::Play", MB_OK);
    }
    // The tool's note player is released before this play opens its own output.
    ReleaseToolNotePlayer();
    if (!m_devices->HasOutput()) {
        ResMessageBox(nullptr, kNoOutputString, MB_OK | MB_ICONERROR);
        return false;
    }
    if (!IsIdle()) return false;
    // A count-in left from an earlier recording would otherwise be subtracted from every position
    // shown in UpdatePlayPosition.
    m_countInTicks = 0;
    if (!SongHasNotes()) {
        ResMessageBox(this, kNoDataString, MB_OK);
        return false;
    }
    CreatePlayer();
    if (!OpenPlayDevice()) return false;
    const AppSettings& settings = *m_context->GetAppSettings();
    if (settings.usePatchCaches & kCacheBeforePlay) CachePatches();
    if (settings.metronomeMode & kMetronomeWhilePlaying) StartMetronome(false);
    // A tick of -1 stands for the matching range marker, or for 0 if the song has no range. It is
    // resolved before the start time is worked out from it.
    if (fromTick == -1) fromTick = range ? range->GetPlayFrom() : 0;
    if (toTick == -1) toTick = range ? range->GetPlayTo() : 0;
    m_startTick = fromTick;
    const auto song = m_context->GetSong();
    TempoMap map(m_context, song->GetGlobalList(), 0);
    // UpdatePlayPosition adds this to the player's elapsed time, which counts from the start of
    // the pass and not of the song.
    m_startTime = map.TickToTime(fromTick);
    // The first flag is what RecordWithoutPlayback calls sendEvents; the second is true only in
    // the recording calls. The player gets the metronome as a raw pointer, so m_metronome must not
    // be reset while the player still uses it.
    GetPlayer()->StartPlay(m_context, std::move(grabber), m_playOut, m_metronomeOut, m_timeDelay, fromTick, toTick,
                           m_context->GetMidiFilter(MidiFilterKind::Play), true, false, m_metronome.get());
    return StartPlaying();
}

// Call after StartPlay, so that the first timer tick finds the player set up. The button and the
// play flag change only once the timer runs.
bool PlayWindow::StartPlaying() {
    if (!StartPlayerTimer()) {
        ResMessageBox(nullptr, kNoTimerString, MB_OK | MB_ICONERROR);
        return false;
    }
    m_playButton->SetPressed();
    SetPlaying(true);
    return true;
}

// While something runs this only stops it and returns true, without starting again. Callers that
// want a restart, such as Rewind and Seek, therefore call Stop first.
bool PlayWindow::PlaySong(int fromTick, int toTick) {
    if (!IsIdle()) {
        Stop();
        return true;
    }
    const auto song = m_context ? m_context->GetSong() : nullptr;
    if (!song) return false;
    return Play(std::make_shared<TrackListEventGrabber>(*song->GetNoteList()), fromTick, toTick);
}

bool PlayWindow::PlayTrack(int fromTick, int toTick) {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    if (!song) return false;
    auto track = song->GetTrackList()->GetCurrentTrack();
    return Play(std::make_shared<CTrkLstGetEventsOnTrack>(*song->GetNoteList(), track), fromTick, toTick);
}

bool PlayWindow::PlayStave(int fromTick, int toTick) {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    if (!song) return false;
    auto stave = song->GetStaveList()->GetCurrentStave();
    return Play(std::make_shared<CTrkLstGetEventsOnStave>(*song->GetNoteList(), stave), fromTick, toTick);
}

bool PlayWindow::PlaySelectedObjects(int toTick) {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    if (!song || !song->GetSelectList()) return false;
    auto grabber = std::make_shared<CSelLstGetEvents>(*song->GetNoteList(), *song->GetSelectList());
    // Read in a statement of its own: inside the call below, the grabber might already have been
    // moved from when the argument is evaluated.
    const int from = grabber->GetStartTick();
    return Play(std::move(grabber), from, toTick);
}

// Makes each play command a toggle. The range is refreshed before play() because a tick of -1 is
// resolved from its markers.
void PlayWindow::StopOrPlay(const std::function<bool()>& play) {
    if (!IsIdle()) {
        Stop();
        return;
    }
    UpdateSongRange();
    play();
}

void PlayWindow::CmPlay() {
    StopOrPlay([this] { return PlaySong(-1, -1); });
}

void PlayWindow::PlayCurrentTrack() {
    StopOrPlay([this] { return PlayTrack(-1, -1); });
}

void PlayWindow::PlayCurrentStave() {
    StopOrPlay([this] { return PlayStave(-1, -1); });
}

void PlayWindow::PlaySelection() {
    StopOrPlay([this] { return PlaySelectedObjects(-1); });
}

void PlayWindow::CmRecord() {
    // Cleared even if the command is then ignored because something is running.
    if (m_stepRecordFlag) *m_stepRecordFlag = false;
    if (!IsIdle()) return;
    UpdateSongRange();
    Record();
}

void PlayWindow::CmStepRecord() {
    if (!IsIdle()) return;
    UpdateSongRange();
    StepRecord();
}

bool PlayWindow::Record() {
    if (!m_context) return false;
    ReleaseToolNotePlayer();
    const bool hadPlayer = m_playerCreated;
    CreatePlayer();
    // A refused start leaves things as they were: a player made for it would stand in the way
    // of the next Step Record.
    const auto refused = [&] {
        if (!hadPlayer) ReleasePlayer();
        return false;
    };
    if (!m_devices->HasInput()) {
        ResMessageBox(nullptr, kNoInputString, MB_OK | MB_ICONERROR);
        return refused();
    }
    const AppSettings& settings = *m_context->GetAppSettings();
    // An output is required only if something will sound: MIDI thru, the metronome or notes of the
    // song. A silent recording into an empty song needs an input alone.
    const bool outputNeeded =
        settings.midiThruOn || (settings.metronomeMode & kMetronomeWhileRecording) || SongHasNotes();
    if (outputNeeded && !m_devices->HasOutput()) {
        ResMessageBox(nullptr, kNoOutputString, MB_OK | MB_ICONERROR);
        return refused();
    }
    if (!IsIdle()) return false;
    m_countInTicks = 0;
    const auto player = GetPlayer();
    player->SetRecording(false);
    player->SetRecordingStopped(false);
    if (!SongHasNotes()) {
        RecordWithoutPlayback();
        // RecordWithoutPlayback returns nothing, but it calls Stop on failure, which clears this
        // flag; a running timer therefore means that it started.
        return m_timerRunning;
    }
    return RecordWithPlayback();
}

namespace {

// The range of a recording: ticks of the record markers, its start (the earlier of Record From
// and Play From) and end (the later of Record To and Play To), and their times in ms after the
// song start.
struct RecordRange {
    int recordFrom = 0;
    int recordTo = 0;
    int start = 0;
    int end = 0;
    int recordFromTime = 0;
    int recordToTime = 0;
    int startTime = 0;
    int endTime = 0;
};

// Record markers 960 to 1920 and play markers 480 to 1440 give start 480 and end 1920. Without a
// range or a song every field stays 0.
RecordRange RangeForRecording(zt::IContext* context) {
    RecordRange r;
    const PlayRangeMarkers* range = RangeOf(context);
    const auto song = context->GetSong();
    if (!range || !song) return r;
    r.recordFrom = range->GetRecordFrom();
    r.recordTo = range->GetRecordTo();
    r.start = std::min(r.recordFrom, range->GetPlayFrom());
    r.end = std::max(r.recordTo, range->GetPlayTo());
    TempoMap map(context, song->GetGlobalList(), 0);
    r.startTime = map.TickToTime(r.start);
    r.recordFromTime = map.TickToTime(r.recordFrom);
    r.recordToTime = map.TickToTime(r.recordTo);
    r.endTime = map.TickToTime(r.end);
    return r;
}

}  // namespace

bool PlayWindow::RecordWithPlayback() {
    if (!IsIdle()) return false;
    ReleaseToolNotePlayer();
    const auto song = m_context->GetSong();
    const RecordRange r = RangeForRecording(m_context);
    m_startTick = r.start;
    m_startTime = r.startTime;
    const auto player = GetPlayer();
    player->SetTimeOffset(0);
    player->SetPlayEndTime(r.start < r.end ? r.endTime - r.startTime : 0);
    // The player's times count from the start of the pass. If 480 ticks last 500 ms, a start at
    // 480 and Record From at 960 give 1000 - 500 = 500: the music before Record From serves as the
    // count-in.
    player->SetCountInEndTime(r.recordFromTime - r.startTime);
    // An empty or reversed range gives 0 instead of a negative time.
    player->SetRecordEndTime(r.recordFrom < r.recordTo ? r.recordToTime - r.startTime : 0);
    if (!SongHasNotes()) {
        ResMessageBox(this, kNoDataString, MB_OK);
        return false;
    }
    OpenPlayDevice();
    const AppSettings& settings = *m_context->GetAppSettings();
    if (settings.usePatchCaches & kCacheBeforeRecordWithPlayback) CachePatches();
    if (settings.metronomeMode & kMetronomeWhileRecording) StartMetronome(false);
    player->StartPlay(m_context, std::make_shared<TrackListEventGrabber>(*song->GetNoteList()), m_playOut,
                      m_metronomeOut, m_timeDelay, r.start, r.end, m_context->GetMidiFilter(MidiFilterKind::Play), true,
                      true, m_metronome.get());
    if (!OpenRecordDevices()) {
        // Stop undoes the steps above: it releases the player, the play output and the metronome.
        Stop();
        return false;
    }
    return StartPlaying();
}

void PlayWindow::RecordWithoutPlayback() {
    const auto song = m_context->GetSong();
    const RecordRange r = RangeForRecording(m_context);
    m_startTick = r.start;
    m_startTime = r.startTime;
    const AppSettings& settings = *m_context->GetAppSettings();
    bool sendEvents = false;
    if (settings.metronomeMode & kMetronomeWhileRecording) {
        if (settings.usePatchCaches & kCacheBeforeRecordWithoutPlayback) CachePatches();
        // As start is the earlier of two markers, this asks for count-in bars only if recording
        // begins with the pass. If Play From lies earlier, the stretch up to Record From leads in
        // instead.
        StartMetronome(r.recordFrom <= r.start);
        sendEvents = true;
    }
    const auto player = GetPlayer();
    const MidiFilter* playFilter = m_context->GetMidiFilter(MidiFilterKind::Play);
    player->StartPlay(m_context, std::make_shared<TrackListEventGrabber>(*song->GetNoteList()), m_playOut,
                      m_metronomeOut, m_timeDelay, r.start, r.end, playFilter, sendEvents, true, m_metronome.get());
    if (!OpenRecordDevices()) {
        Stop();
        return;
    }
    int playEnd = 0;
    if (r.start < r.recordFrom) {
        player->SetCountInEndTime(r.recordFromTime - r.startTime);
        player->SetRecordEndTime(r.recordFrom < r.recordTo ? r.recordToTime - r.startTime : 0);
        player->SetTimeOffset(0);
        playEnd = r.start < r.end ? r.endTime - r.startTime : 0;
    } else {
        player->SetTimeOffset(0);
        player->SetCountInEndTime(0);
        if (m_metronome && m_metronome->GetCountInBars() > 0) {
            // The count-in comes before the song's own time. Two bars of 1920 ticks make 3840; at
            // 500 ms per 480 ticks that is 4000 ms. A recording from tick 0 to 1920 then ends at
            // 2000 - 0 + 4000 = 6000.
            m_countInTicks = song->GetGlobalList()->GetBarLengthAt(r.recordFrom, m_context->GetCrotchetDuration()) *
                             m_metronome->GetCountInBars();
            TempoMap map(m_context, song->GetGlobalList(), 0);
            player->SetCountInEndTime(map.TickToTime(m_countInTicks));
        }
        const int countInEnd = player->GetCountInEndTime();
        player->SetRecordEndTime(r.recordFrom < r.recordTo ? r.recordToTime - r.startTime + countInEnd : 0);
        playEnd = r.start < r.end ? r.endTime - r.startTime + countInEnd : 0;
    }
    // All limits are set before the timer starts below, so no tick sees the ones of an unfinished
    // setup.
    player->SetPlayEndTime(playEnd);
    // The player's timer is the only play timer: a count-in never starts a second one.
    if (!StartPlayerTimer()) Stop();
}

bool PlayWindow::StepRecord() {
    if (!IsIdle() || !m_context) return false;
    m_countInTicks = 0;
    // Step recording wants a player of its own: it has no position or count-in callbacks, no timer
    // and no tempo map. A player left by another pass therefore refuses the start.
    if (HasPlayer()) return false;
    auto eventPlayer = MakeEventPlayer();
    auto player = std::make_shared<Player>(eventPlayer, m_slot.mutex);
    SetPlayerPair(player, eventPlayer);
    // Set by hand, as CreatePlayer is bypassed; without it ReleasePlayer would leave this player
    // in the slot.
    m_playerCreated = true;
    player->StartStepRecord(m_context);
    // Without an input nothing can arrive: starting would only leave the window recording
    // nothing, refusing every command but Stop.
    if (!m_devices->HasInput()) {
        ResMessageBox(nullptr, kNoInputString, MB_OK | MB_ICONERROR);
        Stop();
        return false;
    }
    if (!OpenRecordDevices()) {
        Stop();
        return false;
    }
    // With no timer there is no count-in whose end could start the input, so it is started
    // directly.
    if (StartMidiIn() != MMSYSERR_NOERROR) return false;
    m_recordButton->SetPressed();
    return true;
}

// Can be called with nothing running, as each step checks its own state. The timer ends before the
// player is stopped, so that no tick works on a stopped player.
void PlayWindow::Stop() {
    if (m_paused) {
        ReleaseButton(*m_pauseButton);
        m_paused = false;
    }
    if (m_timerRunning) {
        if (const auto player = GetPlayer()) player->StopTimer();
        m_timerRunning = false;
    }
    if (m_playing) {
        if (const auto player = GetPlayer()) player->Stop();
        SetPlaying(false);
    }
    ReleaseEverything();
    ReleaseButton(*m_playButton);
    ReleaseButton(*m_recordButton);
}

// The order matters: the input stops while the player can still be told, and the player goes
// before the output and the metronome it was handed.
void PlayWindow::ReleaseEverything() {
    StopMidiIn();
    if (const auto player = GetPlayer()) player->Stop();
    ReleasePlayer();
    ClosePlayDevice();
    StopMetronome();
    CloseRecordDevices();
}

void PlayWindow::ReleasePlayer() {
    const auto player = GetPlayer();
    if (m_timerRunning && player) player->StopTimer();
    m_timerRunning = false;
    // Even a timer the flag no longer knows of is ended before the player goes.
    if (player && player->HasTimer()) player->StopTimer();
    if (!m_playerCreated) return;
    {
        // The local pointer still holds the player, so it is not destroyed under the lock but at
        // the earliest when this method returns. The event player stays in the slot until the next
        // SetPlayerPair.
        const std::lock_guard lock(*m_slot.mutex);
        m_slot.player.reset();
    }
    m_playerCreated = false;
    m_tempoMap.reset();
}

void PlayWindow::ClosePlayDevice() {
    // A player still marked as playing is stopped before its output goes away.
    if (m_playing) {
        if (const auto player = GetPlayer()) player->Stop();
        SetPlaying(false);
    }
    m_playOut.reset();
}

void PlayWindow::EndRecording() {
    // Sent, not posted: the main window has dealt with it before the caller goes on taking things
    // down.
    if (owl::TWindow* main = m_context ? m_context->GetMainWindowHandle() : nullptr) main->SendMessage(WMPlayerNotify);
}

void PlayWindow::CloseRecordDevices() {
    StopMidiIn();
    if (!m_recordIn) return;
    // Delivery is switched off before the input is released, so it posts nothing more to the main
    // window.
    zt::midi::SetInputDelivery(m_recordIn->GetHandle(), {});
    m_recordIn.reset();
    if (m_context && (m_context->GetAppSettings()->playerControl & kClosingRecordDevicesEndsRecording)) EndRecording();
    m_passThroughOut.reset();
}

// Hands the code back unchanged, so that a device call can be wrapped in it and its result still
// used.
MMRESULT PlayWindow::MidiErrorBox(MMRESULT code) {
    if (code == MMSYSERR_NOERROR) return code;
    char text[MAXERRORLENGTH] = {};
    midiInGetErrorTextA(code, text, sizeof text);
    ResMessageBoxText(nullptr, text, MB_OK);
    return code;
}

MMRESULT PlayWindow::StartMidiIn() {
    OpenRecordDevices();
    if (m_recording) return MMSYSERR_NOERROR;
    // The main window sets its recording up, and lends the input its buffers, before the
    // first message can arrive.
    if (m_recordIn) {
        // SendMessage returns only after the handler has finished; a posted message would let the
        // input start before the buffers are there.
        if (owl::TWindow* main = m_context ? m_context->GetMainWindowHandle() : nullptr)
            main->SendMessage(WMStartRecording);
    }
    const MMRESULT result = MidiErrorBox(m_devices->StartInput(m_recordIn ? m_recordIn->GetHandle() : nullptr));
    if (const auto player = GetPlayer()) player->SetRecording(true);
    SetRecordingFlag(true);
    return result;
}

void PlayWindow::StopMidiIn() {
    // ReleaseEverything gets here twice, the second time through CloseRecordDevices; this check
    // makes the second call do nothing.
    if (!m_recording) return;
    if (const auto player = GetPlayer()) player->SetRecordingStopped(true);
    MidiErrorBox(m_devices->StopInput(m_recordIn ? m_recordIn->GetHandle() : nullptr));
    if (m_context && (m_context->GetAppSettings()->playerControl & kStopMidiInEndsRecording)) EndRecording();
    SetRecordingFlag(false);
}

// Toggles. The pause takes only the timer away: the player, the devices and m_playing stay, so a
// new timer is enough to go on from the same place. Recordings cannot be paused.
void PlayWindow::Pause() {
    if (!m_playing || m_recording) return;
    if (m_paused) {
        StartPlayerTimer();
        ReleaseButton(*m_pauseButton);
        m_paused = false;
        return;
    }
    m_paused = true;
    const auto player = GetPlayer();
    if (m_timerRunning && player) {
        player->StopTimer();
        m_timerRunning = false;
    }
    // Without a timer nothing would end the notes now sounding, so they are silenced here.
    if (player) player->SilenceNotes();
    m_pauseButton->SetPressed();
}

void PlayWindow::Rewind() {
    if (m_recording || m_paused) return;
    PlayRangeMarkers* range = RangeOf(m_context);
    if (!range) return;
    const int playFrom = range->GetPlayFrom();
    // The first press goes back to Play From, and a press made there goes to the song start. With
    // Play From at 960 and the position at 2000, two presses give 960, then 0, and the second also
    // moves Play From to 0.
    if (range->GetCurrentPosition() == playFrom) {
        ShowPlayPosition(0);
        range->SetPlayFrom(0);
        range->SetCurrentPosition(0);
    } else {
        ShowPlayPosition(playFrom);
        range->SetCurrentPosition(playFrom);
    }
    if (m_playing) {
        // PlaySong on a running play would only stop it, so the stop comes first; the play then
        // resumes at the new position and runs to Play To.
        Stop();
        PlaySong(range->GetCurrentPosition(), -1);
    }
}

// Jumps by stopping and starting anew at the tick, up to Play To. Does nothing unless a play is
// running unpaused, and leaves recordings alone.
void PlayWindow::Seek(int tick) {
    if (!m_playing || m_paused || m_recording) return;
    Stop();
    if (PlayRangeMarkers* range = RangeOf(m_context)) range->SetCurrentPosition(tick);
    PlaySong(tick, -1);
}

void PlayWindow::ShowPlayPosition(int tick) {
    // The bar is left alone while the user drags it, or each tick would pull it out of their hand;
    // the readout still follows.
    if (!m_bar->IsDragging()) m_bar->ShowTick(tick);
    m_readout->ShowTick(tick);
}

void PlayWindow::UpdateSongRange() {
    // The markers are applied first, so that the bar, the strip and the readout all show the
    // refreshed range.
    if (const auto song = m_context ? m_context->GetSong() : nullptr) song->GetGlobalList()->ApplyPlayRangeMarkers();
    // Taken once for both: finding it walks every object of the song.
    const int lastTime = LastTime();
    m_bar->UpdateRange(lastTime);
    m_recordStrip->UpdateMarkers(lastTime);
    m_readout->ShowPlayFrom();
}

void PlayWindow::UpdatePlayPosition() {
    const auto player = GetPlayer();
    if (!player) return;
    // The song is read on this thread only: the buffer is written ahead here, as the play goes.
    player->WriteAhead();
    const int elapsed = player->GetElapsedTime();
    if (elapsed < player->GetMinUpdateTime() || elapsed > player->GetMaxUpdateTime()) return;
    if (!m_tempoMap) return;
    // At 500 ms per 480 ticks, a start at tick 0 and a count-in of 3840 ticks, 4500 ms elapsed is
    // tick 4320, shown as 480. During the count-in the result is negative.
    const int tick = m_tempoMap->TimeToTick(elapsed + m_startTime) - m_countInTicks;
    if (tick < player->GetMinUpdateBeat() || tick > player->GetMaxUpdateBeat()) return;
    ShowPlayPosition(tick);
    PostToMain(WMShowPlayPosition, 0, tick);
}

// Resets each open device before letting go of it. The player, its timer and the play and
// recording flags are not touched; ending the pass remains the work of Stop.
void PlayWindow::ResetDevices() {
    for (IPlayDevices::OutHandle* out : {&m_playOut, &m_metronomeOut, &m_passThroughOut}) {
        if (!*out) continue;
        m_devices->ResetOutput((*out)->GetHandle());
        out->reset();
    }
    if (m_recordIn) {
        m_devices->ResetInput(m_recordIn->GetHandle());
        // Switched off only after the reset, so that anything the reset hands back still has a
        // window to go to.
        zt::midi::SetInputDelivery(m_recordIn->GetHandle(), {});
        m_recordIn.reset();
    }
}
