#pragma once
// The main window's command ids and private window messages: the menus, the accelerator
// tables, the tool bar, the status line and the palettes send these, and the main window's
// command table answers them. Each is written once, here.

namespace zt::cmd {

// File menu.
inline constexpr int kFileNew = 24331;
inline constexpr int kFileOpen = 24332;
inline constexpr int kFileOpenSpecial = 116;
inline constexpr int kFileMerge = 110;
inline constexpr int kFileSave = 24333;
inline constexpr int kFileSaveAs = 24334;
inline constexpr int kFileSaveAsSpecial = 117;
inline constexpr int kFilePrint = 24337;
inline constexpr int kFilePrintOther = 2005;
inline constexpr int kPrinterSetup = 115;
inline constexpr int kPageSetup = 114;
inline constexpr int kExit = 24310;
// The recent files: kRecentFileFirst + n - 1 for entry n; the command table knows eight.
inline constexpr int kRecentFileFirst = 120;
inline constexpr int kRecentFileCommands = 8;

// Edit menu.
inline constexpr int kEditUndo = 24321;
inline constexpr int kEditRedo = 24329;
inline constexpr int kEditCut = 24322;
inline constexpr int kEditCopy = 24323;
inline constexpr int kCopyPage = 218;
inline constexpr int kEditPaste = 24324;
inline constexpr int kPasteSpecial = 213;
inline constexpr int kEditSelectedNotes = 216;
inline constexpr int kSelectAll = 210;
inline constexpr int kSelect = 212;
inline constexpr int kDeselectAll = 211;
inline constexpr int kHideSelected = 220;
inline constexpr int kShowSelected = 221;
inline constexpr int kEditClear = 24326;

// View menu.
inline constexpr int kPageUp = 527;
inline constexpr int kPageDown = 528;
inline constexpr int kGotoStart = 541;
inline constexpr int kGotoEnd = 542;
inline constexpr int kGoto = 540;
inline constexpr int kRefresh = 662;
inline constexpr int kZoomIn = 512;
inline constexpr int kZoomOut = 513;
inline constexpr int kZoomPageWidth = 514;
inline constexpr int kZoomPage = 515;
inline constexpr int kTogglePlayer = 520;
inline constexpr int kToggleRuler = 521;
inline constexpr int kToggleToolBar = 522;

// Settings menu.
inline constexpr int kMidiDevices = 463;
inline constexpr int kMidiFilters = 345;
inline constexpr int kMidiImport = 140;
inline constexpr int kMetronome = 343;
inline constexpr int kUserPreferences = 511;
inline constexpr int kLayout = 510;
inline constexpr int kDisplayPreferences = 136;
inline constexpr int kCompositionInfo = 517;
inline constexpr int kCurrentFont = 516;
inline constexpr int kShowDirectories = 518;
inline constexpr int kShowStatistics = 519;

// Palette menu.
inline constexpr int kCascadePalettes = 410;
inline constexpr int kDynamicPalette = 420;
inline constexpr int kGuitarTabPalette = 419;
inline constexpr int kKeySignaturePalette = 415;
inline constexpr int kMidiEventPalette = 412;
inline constexpr int kNotePalette = 411;
inline constexpr int kOrnamentPalette = 413;
inline constexpr int kPlayerPalette = 425;
inline constexpr int kRegionPalette = 422;
inline constexpr int kRestPalette = 414;
inline constexpr int kStavePalette = 417;
inline constexpr int kSymbolPalette = 428;
inline constexpr int kTimeSignaturePalette = 416;
inline constexpr int kTrackPalette = 418;
inline constexpr int kClefPalette = 429;

// Tools menu.
inline constexpr int kQuantise = 310;
inline constexpr int kTranspose = 311;
inline constexpr int kShift = 316;
inline constexpr int kInsertRegion = 319;
inline constexpr int kDeleteRegion = 320;
inline constexpr int kAutoLayout = 356;
inline constexpr int kReplicate = 313;
inline constexpr int kCompressExpand = 317;
inline constexpr int kPointerTool = 364;
inline constexpr int kNoteTool = 583;
inline constexpr int kBeamTool = 314;
inline constexpr int kTieTool = 315;
inline constexpr int kSlurTool = 355;
inline constexpr int kTupletTool = 333;
inline constexpr int kLyricTool = 660;
inline constexpr int kTextTool = 365;
inline constexpr int kAddStave = 424;
inline constexpr int kAddTrack = 460;

// Player menu.
inline constexpr int kPlay = 322;
inline constexpr int kPlayCurrentTrack = 330;
inline constexpr int kPlayCurrentStave = 331;
inline constexpr int kPlaySelection = 332;
inline constexpr int kPause = 326;
inline constexpr int kRecord = 323;
inline constexpr int kStepRecord = 324;
inline constexpr int kRewind = 327;
inline constexpr int kAutoRewind = 328;
inline constexpr int kAutoRepeat = 329;
inline constexpr int kResetDevices = 462;

// Help menu.
inline constexpr int kViewHelp = 914;
inline constexpr int kHelpAbout = 915;
inline constexpr int kWhatsNew = 32805;

// Commands without a menu item.
inline constexpr int kRedraw = 661;
inline constexpr int kLeft = 523;
inline constexpr int kRight = 524;
inline constexpr int kUp = 525;
inline constexpr int kDown = 526;
inline constexpr int kToggleTriplets = 543;
inline constexpr int kDoubleDivisionFactor = 545;
inline constexpr int kHalveDivisionFactor = 546;
inline constexpr int kNarrower = 547;
inline constexpr int kWider = 548;
inline constexpr int kPreviousPage = 6074;
inline constexpr int kNextPage = 6075;
inline constexpr int kWriteMetaFile = 217;
inline constexpr int kReloadConfig = 32804;
inline constexpr int kToggleShowHandles = 32773;
inline constexpr int kToggleDivisionsMatchNote = 32774;
inline constexpr int kTogglePlayNoteWhenDragging = 32775;
inline constexpr int kToggleSnap = 32776;
inline constexpr int kFlipStem = 32780;
inline constexpr int kNextNoteValue = 2312;
inline constexpr int kNextNoteValueOther = 32792;
inline constexpr int kCycleDot = 32777;
inline constexpr int kCycleSharpOrFlat = 32778;
inline constexpr int kCycleAccent = 32779;
inline constexpr int kCycleHeadType = 32781;
inline constexpr int kNextOrnament = 32793;
inline constexpr int kBreve = 32782;
inline constexpr int kMinim = 32784;
inline constexpr int kCrotchet = 32786;
inline constexpr int kQuaver = 32788;
inline constexpr int kSemiQuaver = 32790;
inline constexpr int kSpaceKey = 32794;
inline constexpr int kTabKey = 32795;
inline constexpr int kShiftTabKey = 32796;
inline constexpr int kEnterKey = 32797;
inline constexpr int kEscapeKey = 32798;
inline constexpr int kMergeCurrentTrack = 352;
inline constexpr int kDeleteCurrentTrack = 353;
// The Staves palette's add buttons send 357 + the stave kind (0 to 4); its Tracks twin 363.
inline constexpr int kAddStaveOfKindFirst = 357;
inline constexpr int kAddStaveOfKindLast = 361;
inline constexpr int kPaletteAddTrack = 363;
inline constexpr int kReservedSongOperation = 312;
inline constexpr int kTranslatePatches = 347;
inline constexpr int kDumpContext = 917;
inline constexpr int kDumpTrackList = 918;
// Ids that nothing sends yet; they keep the not-busy rule for a menu that may come to offer them.
inline constexpr int kSpareNotBusyCommands[] = {318, 354, 427};

// Accelerator tables: the frame's, and the one while the status line's text field is open.
inline constexpr int kMainAccelerators = 1000;
inline constexpr int kTypingAccelerators = 133;
// The menu resource the frame installs.
inline constexpr const char* kMainMenuName = "ZTW_MENU";
// Items of the File menu resource, separators included; the recent files follow them.
inline constexpr int kFileMenuItems = 13;
// The Player menu's place on the menu bar.
inline constexpr int kPlayerMenuPosition = 6;

}  // namespace zt::cmd

namespace zt::msg {

// Private messages of the main window (WM_USER is 0x400).
inline constexpr unsigned kShowPlayPosition = 0x401;
inline constexpr unsigned kMidiInShortMsg = 0x40A;
inline constexpr unsigned kMidiInLongData = 0x40B;
inline constexpr unsigned kRecordPosition = 0x40C;
inline constexpr unsigned kStartRecording = 0x40D;
inline constexpr unsigned kPlayerNotify = 0x40E;
inline constexpr unsigned kAbortPrint = 0x414;
inline constexpr unsigned kPlayerFinished = 0x41A;
inline constexpr unsigned kStopPlayer = 0x41B;
inline constexpr unsigned kStartMidiIn = 0x41E;
inline constexpr unsigned kStopMidiIn = 0x41F;
inline constexpr unsigned kPlayerTick = 0x423;
inline constexpr unsigned kRefreshDisplayed = 0x432;
inline constexpr unsigned kRemoveFromDisplay = 0x433;
inline constexpr unsigned kAddToDisplay = 0x434;
// Takes every model change reported since it was posted to the page at once.
inline constexpr unsigned kDisplayChanges = 0x435;
inline constexpr unsigned kDeleteCurrentStave = 0x162;

}  // namespace zt::msg
