#pragma once
// The private window messages of playback and recording. The player's callbacks post most of
// them to the main window from the timer thread; the main window's handlers turn them into
// work on the user-interface thread.

#include "platform/kit/windefs.h"

namespace zt::play {

// To the main window: lParam the tick the play position has reached.
inline constexpr UINT WMShowPlayPosition = WM_USER + 1;
// To the play window: a range marker was added or moved; lParam the song's last time.
inline constexpr UINT WMMarkerChanged = WM_USER + 6;
// To the main window from the record input: lParam a packed short message.
inline constexpr UINT WMMidiInShortMsg = WM_USER + 10;
// lParam the address of a returned input buffer's MIDIHDR.
inline constexpr UINT WMMidiInLongData = WM_USER + 11;
// lParam the time in milliseconds of the message that follows.
inline constexpr UINT WMRecordPosition = WM_USER + 12;
inline constexpr UINT WMStartRecording = WM_USER + 13;
// wParam the PlayerNotification code, lParam its value.
inline constexpr UINT WMPlayerNotify = WM_USER + 14;
// Right after WMPlayerNotify: the play window is to stop.
inline constexpr UINT WMPlayerFinished = WM_USER + 26;
inline constexpr UINT WMStopPlayer = WM_USER + 27;
// The count-in has ended: MIDI input is to start.
inline constexpr UINT WMStartMidiIn = WM_USER + 30;
inline constexpr UINT WMStopMidiIn = WM_USER + 31;
// A position signal of the player: the play window is to update the position shown.
inline constexpr UINT WMPlayerTick = WM_USER + 35;
// From the time readout to a record strip: lParam the typed value times 1000.
inline constexpr UINT WMSetPosition = WM_USER + 88;

}  // namespace zt::play
