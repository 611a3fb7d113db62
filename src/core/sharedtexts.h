#pragma once
// Texts that several windows, dialogs and lists show and compare, defined once.

// Menu texts of the play and pause commands, which change while a song plays.
inline constexpr char kPlayMenuText[] = "&Play\tCtrl+L";
inline constexpr char kStopMenuText[] = "&Stop\tCtrl+L";
// Ctrl+U pauses and resumes; Ctrl+R records.
inline constexpr char kPauseMenuText[] = "&Pause\tCtrl+U";
inline constexpr char kResumeMenuText[] = "&Resume\tCtrl+U";

// The patch and channel choices that mean the track's own (stored as 0xFFFF and 255).
inline constexpr char kUsePatchFromLayerText[] = "[Use Patch from Layer]";
inline constexpr char kUseChannelFromLayerText[] = "[Use Channel from Layer]";

// Shown where the selected objects disagree; a field still showing it is left unchanged.
inline constexpr char kMultipleText[] = "[multiple]";
// The choice of every track or stave.
inline constexpr char kAllText[] = "[all]";

inline constexpr char kProductName[] = "Zentavo";
