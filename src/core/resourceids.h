#pragma once
// Every resource id in one place: the tables in resources/ and the code that loads or binds a
// resource use these names, so an id is written once. It sits in core/ so that every folder
// may include it.

namespace zt::ids {

// String table.
inline constexpr int kConfigFileFilterString = 14;      // "Settings Files (zt.config, *.INI)|...|Ini ...|All ...|"
inline constexpr int kConfigFileExtensionString = 15;   // "ini"
inline constexpr int kSupportFileFilterString = 16;     // "Lst (*.LST)|*.lst|All Files (*.*)|*.*|"
inline constexpr int kSupportFileExtensionString = 17;  // "lst"
inline constexpr int kMoveStaveString = 305;            // "Move Stave"
inline constexpr int kMoveMarkerString = 307;           // "Move Marker"
inline constexpr int kEditCustomSpaceString = 320;      // "Edit Custom Space"
inline constexpr int kUntitledTrackString = 339;        // "Untitled Track"
inline constexpr int kTrackCreatedString = 340;         // "New track \"%s\" created."
inline constexpr int kTrackSetCurrentString = 341;      // "Track \"%s\" set current."
inline constexpr int kTrackExistsString = 343;          // "track %s already exists"
inline constexpr int kDetachNoDeleteString = 358;       // "Attempt to detach - noDelete with undo on."
inline constexpr int kAddMarkerString = 370;            // "Add Marker"
inline constexpr int kMixedMapperString = 435;          // MIDI Mapper mixed with devices; continue?
inline constexpr int kProductNameString = 453;          // "Zentavo", the caption of message boxes
// Song files: the open and save dialogs' filters and default extension, and the load errors.
inline constexpr int kSaveSongFilterString = 1;    // "ZTW (*.ZTW)|*.ztw|MIDI ...|Dump ...|All ...|"
inline constexpr int kOpenSongFilterString = 2;    // "Music Files ...|ZTW (*.ZTW)|*.ztw|MIDI ...|All ...|"
inline constexpr int kSongExtensionString = 3;     // "ztw"
inline constexpr int kSysExFilterString = 483;     // "SysEx (*.SYX)|*.syx|All Files (*.*)|*.*|"
inline constexpr int kSysExExtensionString = 484;  // "syx"
inline constexpr int kNothingToPrintString =
    490;  // "There is no page to print: no stave is shown, or the song's end lies beyond the last page."
inline constexpr int kNothingToPlaceString = 491;    // "Choose what to place first: ..."
inline constexpr int kTransposeOutOfRangeString = 531;  // "Transposing ... beyond the pitch range ..."
inline constexpr int kNoteBeyondSongString = 532;       // "The note would move ... beyond the song ..."
inline constexpr int kTiedChainBeforeSongString = 533;  // "... the notes tied before it ... before the start ..."
inline constexpr int kFileErrorString = 437;         // "Error %s %s %s"
inline constexpr int kLoadFileString = 454;          // "Load File"
inline constexpr int kAllocatingClefsString = 217;   // "Allocating Clefs."
inline constexpr int kInvalidEventString = 222;      // "Invalid Event."
inline constexpr int kTieLeftNotStoredString = 257;  // "Note Tie Left Not Stored."
inline constexpr int kDuplicateTieString = 256;      // "Duplicate Tie."
inline constexpr int kDuplicateBeamString = 296;     // "Duplicate Beam."
inline constexpr int kNoteOutOfRangeString = 326;    // "Note out of range."
// What a load left out of a damaged song file: the kinds ("singular|plural"), the reasons and the
// sentence that joins them.
inline constexpr int kLostNoteString = 700;
inline constexpr int kLostBeamString = 701;
inline constexpr int kLostTieString = 702;
inline constexpr int kLostSlurString = 703;
inline constexpr int kLostTupletString = 704;
inline constexpr int kLostKeySigString = 705;
inline constexpr int kLostTimeSigString = 706;
inline constexpr int kLostTempoString = 707;
inline constexpr int kLostClefString = 708;
inline constexpr int kLostOrnamentString = 709;
inline constexpr int kLostRegionString = 710;
inline constexpr int kLostTextString = 711;
inline constexpr int kLostLyricString = 712;
inline constexpr int kLostGuitarChordString = 713;
inline constexpr int kLostSymbolString = 714;
inline constexpr int kLostEventString = 715;
inline constexpr int kLostRecordString = 716;
inline constexpr int kLostStaveString = 717;
inline constexpr int kLostTimeString = 718;
inline constexpr int kOutOfRangeReasonString = 720;
inline constexpr int kStaveMissingReasonString = 721;
inline constexpr int kTrackMissingReasonString = 722;
inline constexpr int kNoteMissingReasonString = 723;
inline constexpr int kNotInFileReasonString = 724;
inline constexpr int kIdTwiceReasonString = 725;
inline constexpr int kTempoZeroReasonString = 726;
inline constexpr int kUnknownKindReasonString = 727;
inline constexpr int kBeforeStartReasonString = 733;
inline constexpr int kCutShortReasonString = 734;
inline constexpr int kNoStatusReasonString = 735;
inline constexpr int kWrongCountReasonString = 736;
inline constexpr int kLeftOutString = 728;        // "%d %s left out: %s"
inline constexpr int kMendedString = 732;         // "%d %s mended: %s"
inline constexpr int kDamagedSongString = 729;    // the load report's opening when a song lost parts
inline constexpr int kSaveOverDamagedString = 730;  // Save's question before it writes over such a file
inline constexpr int kFileReadOnlyString = 731;     // a save refused for a write-protected file
// Ties, slurs, tuplets and beams: undo texts, and the bases of the joining results (base + code).
inline constexpr int kEditTieString = 36;
inline constexpr int kEditSlurString = 37;
inline constexpr int kEditTripletString = 38;
inline constexpr int kTieResultBase = 247;
inline constexpr int kSlurResultBase = 262;
inline constexpr int kBeamResultBase = 288;
inline constexpr int kFlipTieString = 375;
inline constexpr int kFlipBeamString = 376;
inline constexpr int kMoveBeamString = 377;
inline constexpr int kAdjustBeamString = 378;
// The connecting tools: a press or a drop on an object they cannot join, and their undo texts.
inline constexpr int kTieFromRefusedString = 244;     // "Can't tie from that object."
inline constexpr int kTieToRefusedString = 245;       // "Can't tie to that object."
inline constexpr int kTieNotesString = 246;           // "Tie Notes"
inline constexpr int kSlurFromRefusedString = 259;    // "Can't slur from that object."
inline constexpr int kSlurToRefusedString = 260;      // "Can't slur to that object."
inline constexpr int kTupletFromRefusedString = 272;  // "Can't tripletise from that object."
inline constexpr int kTupletToRefusedString = 273;    // "Can't tripletise to that object."
inline constexpr int kBeamFromRefusedString = 285;    // "Can't beam from that object."
inline constexpr int kBeamToRefusedString = 286;      // "Can't beam to that object."
inline constexpr int kBeamNotesString = 287;          // "Beam Notes"
// Undo-operation names of the notation objects' edit commands.
inline constexpr int kEditKeySigString = 41;     // "Edit Key Signature"
inline constexpr int kEditTimeSigString = 315;   // "Edit Time Signature"
inline constexpr int kEditLyricString = 317;     // "Edit Lyric"
inline constexpr int kEditTextString = 318;      // "Edit Text"
inline constexpr int kEditOrnamentString = 319;  // "Edit Ornament"
inline constexpr int kEditMarkerString = 322;    // "Edit Marker"
inline constexpr int kEditTempoString = 323;     // "Edit Tempo"
// Undo-operation names of the song-wide edits.
inline constexpr int kQuantiseString = 380;            // "Quantise"
inline constexpr int kEditSelectedString = 381;        // "Edit Selected"
inline constexpr int kTransposeString = 382;           // "Transpose"
inline constexpr int kShiftString = 384;               // "Shift"
inline constexpr int kBeamSelectedString = 385;        // "Beam Selected Notes"
inline constexpr int kTieSelectedString = 386;         // "Tie Selected Notes"
inline constexpr int kSlurSelectedString = 387;        // "Slur Selected Notes"
inline constexpr int kTripletiseSelectedString = 388;  // "Tripletise Selected Notes"
inline constexpr int kTranslatePatchesString = 389;    // "Translate Patches"
inline constexpr int kInsertRegionString = 390;        // "Insert Region"
inline constexpr int kDeleteRegionString = 391;        // "Delete Region"
inline constexpr int kEditTabString = 321;             // "Edit Tab"

// Dialog templates.
inline constexpr int kClefDialog = 4003;
inline constexpr int kCustomSpaceDialog = 4005;
inline constexpr int kSetFiltersDialog = 4033;
inline constexpr int kEditTrackDialog = 4049;
inline constexpr int kEndOfSongDialog = 4050;
inline constexpr int kProcessingDialog = 4052;
inline constexpr int kAutoLayoutDialog = 4002;
inline constexpr int kMarkerDialog = 4054;
inline constexpr int kMultiBarRestDialog = 4070;
inline constexpr int kRepeatRegionDialog = 4063;
inline constexpr int kGuitarTabDialog = 4064;
inline constexpr int kTupletDialog = 4072;
inline constexpr int kWarningDialog = 4071;
inline constexpr int kEditTempoDialog = 4065;
inline constexpr int kTimeSigDialog = 4066;
inline constexpr int kKeySigDialog = 5000;
inline constexpr int kLyricDialog = 4046;
inline constexpr int kOrnamentDialog = 4047;
inline constexpr int kTextDialog = 4048;

// The operation dialogs: Edit Selected Notes, Compress/Expand, Shift, Quantise, Transpose,
// Replicate.
inline constexpr int kCompressExpandString = 383;  // "Compress/Expand"
inline constexpr int kEditSelectedDialog = 4016;
inline constexpr int kCompressDialog = 4011;
inline constexpr int kShiftDialog = 4040;
inline constexpr int kQuantiseDialog = 4035;
inline constexpr int kTransposeDialog = 4008;
inline constexpr int kReplicateDialog = 4036;

// Controls of the Edit Selected Notes dialog.
inline constexpr int kSelectedDuration = 3255;
inline constexpr int kSelectedPatch = 3293;
inline constexpr int kSelectedTrack = 3333;
inline constexpr int kSelectedStave = 3338;
inline constexpr int kSelectedDrum = 3369;
inline constexpr int kSelectedAccent = 3256;
inline constexpr int kSelectedChannel = 3286;
inline constexpr int kSelectedBeat = 3300;
inline constexpr int kSelectedVelocity = 3281;
inline constexpr int kSelectedOctave = 3344;
inline constexpr int kSelectedMidi = 3368;
inline constexpr int kSelectedNote = 3342;
inline constexpr int kSelectedDetachBeam = 3261;
inline constexpr int kSelectedSelectAttached = 3362;
inline constexpr int kSelectedStemDown = 3373;
inline constexpr int kSelectedHeadFlipped = 3376;
inline constexpr int kSelectedDrumHead = 3381;
inline constexpr int kSelectedTripletNote = 3383;
inline constexpr int kSelectedGraceNote = 3386;
inline constexpr int kSelectedNone = 3353;  // the accidental group: None .. Double Flat, 3353..3358
inline constexpr int kSelectedDrumLabel = 3392;
inline constexpr int kSelectedBeatGroup = 3295;
inline constexpr int kSelectedVelocityGroup = 3280;
inline constexpr int kSelectedDurationGroup = 3253;
inline constexpr int kSelectedPatchGroup = 3291;
inline constexpr int kSelectedChannelGroup = 3285;
inline constexpr int kSelectedTrackGroup = 3330;
inline constexpr int kSelectedStaveGroup = 3335;
inline constexpr int kSelectedPitchGroup = 3359;
inline constexpr int kSelectedOctaveLabel = 3343;
inline constexpr int kSelectedNoteLabel = 3345;
inline constexpr int kSelectedMidiLabel = 3346;
inline constexpr int kSelectedAccentGroup = 3378;

// Controls of the Compress/Expand and Shift dialogs.
inline constexpr int kCompressBeatPercent = 3380;
inline constexpr int kCompressPitchPercent = 3381;
inline constexpr int kCompressAdjustStartBeat = 3382;
inline constexpr int kCompressAdjustLength = 3383;
inline constexpr int kCompressAdjustPitch = 3384;
inline constexpr int kShiftBars = 3350;
inline constexpr int kShiftBeats = 3351;

// Controls of the Quantise, Transpose and Replicate dialogs.
inline constexpr int kQuantiseValue = 3420;
inline constexpr int kQuantiseAdjustPosition = 3421;
inline constexpr int kQuantiseLeaveAlone = 3425;  // the note-length group: 3425, 3426, 3427
inline constexpr int kTransposeOctaves = 3400;
inline constexpr int kTransposeSemitones = 3401;
inline constexpr int kTransposeKeySignature = 3404;
inline constexpr int kTransposeDiatonic = 3405;
inline constexpr int kTransposeChromatic = 3406;
inline constexpr int kTransposeKeySignatures = 3408;
inline constexpr int kTransposeSharp = 3410;  // the accidental group: 3410 Sharp, 3411 Flat
inline constexpr int kTransposeFlat = 3411;
inline constexpr int kTransposeAccidentalCount = 3413;
inline constexpr int kReplicateBars = 3340;
inline constexpr int kReplicateBeats = 3341;
inline constexpr int kReplicateCount = 3342;

// Controls of the Edit Lyric dialog.
inline constexpr int kLyricText = 3150;
inline constexpr int kLyricYPosition = 3151;
inline constexpr int kLyricXOffset = 3152;
inline constexpr int kLyricFont = 3153;
inline constexpr int kLyricApplyToLine = 3154;
inline constexpr int kLyricUnits = 3155;
inline constexpr int kLyricTrack = 3156;
inline constexpr int kLyricAlignmentGroup = 3157;
inline constexpr int kLyricLeft = 3158;
inline constexpr int kLyricCentre = 3159;
inline constexpr int kLyricRight = 3160;
inline constexpr int kLyricStave = 3161;

// Controls of the Edit Ornament dialog (also Edit Rest and Edit Symbol).
inline constexpr int kOrnamentTrack = 3132;
inline constexpr int kOrnamentStave = 3133;
inline constexpr int kOrnamentXOffset = 3841;
inline constexpr int kOrnamentUnits = 1009;

// Controls of the Edit Text dialog.
inline constexpr int kTextText = 3170;
inline constexpr int kTextHorizontal = 3171;
inline constexpr int kTextVertical = 3172;
inline constexpr int kTextFont = 3173;
inline constexpr int kTextPage = 3174;
inline constexpr int kTextAllPages = 3175;
inline constexpr int kTextOddPages = 3176;
inline constexpr int kTextEvenPages = 3177;
inline constexpr int kTextAllButFirst = 3178;
inline constexpr int kTextPageNumber = 3179;
inline constexpr int kTextHorizontalUnits = 3180;
inline constexpr int kTextVerticalUnits = 3181;
inline constexpr int kTextTrack = 3182;
inline constexpr int kTextAlignmentGroup = 3183;
inline constexpr int kTextLeft = 3184;
inline constexpr int kTextCentre = 3185;
inline constexpr int kTextRight = 3186;
inline constexpr int kTextPlacementGroup = 3187;

// Controls of the Edit Tempo dialog.
inline constexpr int kTempoBeat = 3063;
inline constexpr int kTempoValue = 3066;

// Controls of the Time Signature dialog.
inline constexpr int kTimeSigNumerator = 3580;
inline constexpr int kTimeSigDenominator = 3581;

// Controls of the Edit Key Signature dialog.
inline constexpr int kKeySigKey = 1008;
inline constexpr int kKeySigStave = 1009;
inline constexpr int kKeySigPlayStartOffset = 3840;

// Controls of the Multi-bar Rest dialog.
inline constexpr int kMultiBarRestLabel = 103;
inline constexpr int kMultiBarRestNumber = 3000;

// The clipboard commands: the copy progress dialog, and the texts of copying and pasting.
inline constexpr int kCopyProgressDialog = 4004;
inline constexpr int kCopyProgressMessage = 3071;
inline constexpr int kPasteString = 302;            // "Paste"
inline constexpr int kClipboardMemoryString = 205;  // "insufficient memory to render clipboard data"

// The Configuration, Information and Song Statistics dialogs.
inline constexpr int kConfigurationDialog = 4012;
inline constexpr int kConfigurationMusicFolder = 3250;
inline constexpr int kConfigurationFile = 3251;
inline constexpr int kConfigurationSongFile = 3252;
inline constexpr int kInformationDialog = 4018;
inline constexpr int kInformationSongTitle = 3901;
inline constexpr int kInformationComposer = 3902;
inline constexpr int kInformationUserString1 = 3903;
inline constexpr int kInformationUserString2 = 3904;
inline constexpr int kInformationUserString3 = 3905;
inline constexpr int kInformationCopyright = 3906;
inline constexpr int kInformationStartPage = 3908;
inline constexpr int kStatisticsDialog = 4041;
inline constexpr int kStatisticsList = 3900;

// Controls of the Repeat Region dialog: the radio buttons None, 1, 2, 3 and 4 in a row.
inline constexpr int kRepeatRegionGroup = 102;
inline constexpr int kRepeatRegionNone = 3100;

// Controls of the Edit Guitar Tab dialog.
inline constexpr int kGuitarTabChord = 3030;
inline constexpr int kGuitarTabPosition = 3031;
inline constexpr int kGuitarTabFont = 3032;
inline constexpr int kGuitarTabBeat = 3036;
inline constexpr int kGuitarTabTrack = 3038;
inline constexpr int kGuitarTabShowMatrix = 3039;
inline constexpr int kGuitarTabShowName = 3040;

// Controls of the Tuplet dialog.
inline constexpr int kTupletNotes = 3390;
inline constexpr int kTupletSpan = 3391;

// Controls of the Clef dialog.
inline constexpr int kClefSizeLabel = 103;
inline constexpr int kClefPercentLabel = 104;
inline constexpr int kClefSize = 3000;

// Controls of the Custom Space dialog.
inline constexpr int kCustomSpaceToEndOfBar = 1018;
inline constexpr int kCustomSpaceToEndOfLine = 1019;
inline constexpr int kCustomSpaceToEndOfSong = 1020;
inline constexpr int kCustomSpaceBarLabel = 3051;
inline constexpr int kCustomSpacePosition = 3052;
inline constexpr int kCustomSpaceFactorLabel = 3055;
inline constexpr int kCustomSpaceFactor = 3056;
inline constexpr int kCustomSpaceRelative = 3057;

// Controls of the End of Song Marker dialog.
inline constexpr int kEndOfSongEndOfSong = 3000;
inline constexpr int kEndOfSongEndOfPart = 3001;
inline constexpr int kEndOfSongIgnore = 3002;
inline constexpr int kEndOfSongJustify = 3003;

// Controls of the Marker Position dialog.
inline constexpr int kMarkerBeat = 3083;

// Controls of the Processing dialog.
inline constexpr int kProcessingText = 3000;

// Controls of the Auto Layout dialog.
inline constexpr int kAutoLayoutAudioQuantise = 3000;
inline constexpr int kAutoLayoutVisualQuantise = 3001;
inline constexpr int kAutoLayoutPreferDotted = 3002;
inline constexpr int kAutoLayoutPreferTied = 3003;
inline constexpr int kAutoLayoutAutoRest = 3004;
inline constexpr int kAutoLayoutAutoOrient = 3005;
inline constexpr int kAutoLayoutAutoFlip = 3006;
inline constexpr int kAutoLayoutAutoAccident = 3007;
inline constexpr int kAutoLayoutAutoBeam = 3008;
inline constexpr int kAutoLayoutStaccatoNone = 3009;
inline constexpr int kAutoLayoutStaccatoMild = 3010;
inline constexpr int kAutoLayoutStaccatoHeavy = 3011;
inline constexpr int kAutoLayoutResolution = 3012;
inline constexpr int kAutoLayoutAutoResolution = 3013;
inline constexpr int kAutoLayoutQuantiseGroup = 3014;
inline constexpr int kAutoLayoutStaccatoGroup = 3015;
inline constexpr int kAutoLayoutResolutionGroup = 3016;
inline constexpr int kAutoLayoutSplittingGroup = 3017;
inline constexpr int kAutoLayoutConcatenate = 3018;
inline constexpr int kAutoLayoutAutoSplit = 3019;

// Controls of the warning dialog.
inline constexpr int kWarningText = 3832;
inline constexpr int kWarningDontShowAgain = 3833;

// Controls of the Edit Track dialog.
inline constexpr int kEditTrackTitle = 3530;
inline constexpr int kEditTrackInstrument = 3531;
inline constexpr int kEditTrackVisible = 3532;
inline constexpr int kEditTrackEditable = 3533;
inline constexpr int kEditTrackPrintable = 3534;
inline constexpr int kEditTrackSelected = 3535;
inline constexpr int kEditTrackChannel = 3536;
inline constexpr int kEditTrackPatch = 3537;
inline constexpr int kEditTrackPitchOffset = 3538;
inline constexpr int kEditTrackVelocity = 3539;
inline constexpr int kEditTrackColour = 3540;
inline constexpr int kEditTrackColourButton = 3541;
inline constexpr int kEditTrackSelectNotes = 3542;
inline constexpr int kEditTrackSelectNotesGroup = 3543;
inline constexpr int kEditTrackStatisticsGroup = 3544;
inline constexpr int kEditTrackNotes = 3545;
inline constexpr int kEditTrackBeams = 3546;
inline constexpr int kEditTrackTies = 3547;
inline constexpr int kEditTrackSlurs = 3548;

// Controls of the Set Filters dialog.
inline constexpr int kFiltersUseCurrentTrack = 3481;
inline constexpr int kFiltersTracks = 3482;
inline constexpr int kFiltersAdvanced = 3483;
inline constexpr int kFiltersUseCurrentStave = 3485;
inline constexpr int kFiltersStaves = 3486;
inline constexpr int kFiltersMidiEvents = 3487;
inline constexpr int kFiltersTimeSignatures = 3488;
inline constexpr int kFiltersKeySignatures = 3489;
inline constexpr int kFiltersTempo = 3490;
inline constexpr int kFiltersTrackName = 3491;
inline constexpr int kFiltersInstrumentName = 3492;
inline constexpr int kFiltersLyrics = 3493;
inline constexpr int kFiltersExtendedFlag = 3494;
inline constexpr int kFiltersSystemExclusive = 3495;
inline constexpr int kFiltersGuitarTab = 3496;
inline constexpr int kFiltersOrnament = 3497;
inline constexpr int kFiltersNoteOnOff = 3498;
inline constexpr int kFiltersPatch = 3499;
inline constexpr int kFiltersPitchBend = 3500;
inline constexpr int kFiltersAfterTouch = 3501;
inline constexpr int kFiltersChannelPressure = 3502;
inline constexpr int kFiltersDefeatControlChanges = 3504;
inline constexpr int kFiltersMidiEventsGroup = 3506;
inline constexpr int kFiltersControlChangesGroup = 3507;
inline constexpr int kFiltersControllerList = 3509;
inline constexpr int kFiltersRestore = 3510;
inline constexpr int kFiltersOn = 3511;
inline constexpr int kFiltersAllOn = 3512;
inline constexpr int kFiltersAllOff = 3513;
// The filter buttons Input .. Record, in filter-kind order.
inline constexpr int kFiltersInput = 3515;
inline constexpr int kFiltersOutput = 3516;
inline constexpr int kFiltersMerge = 3517;
inline constexpr int kFiltersPaste = 3518;
inline constexpr int kFiltersPasteSpecial = 3519;
inline constexpr int kFiltersPlay = 3520;
inline constexpr int kFiltersRecord = 3521;

// Undo-operation names and messages of the stave, track, note and accidental edits.
inline constexpr int kEditAccidentalString = 26;        // "Edit Accidental"
inline constexpr int kEditStaveString = 313;            // "Edit Stave"
inline constexpr int kEditTrackString = 314;            // "Edit Track"
inline constexpr int kEditNoteString = 324;             // "Edit Note"
inline constexpr int kMoveSelectedObjectsString = 325;  // "Move Selected Objects"
inline constexpr int kStaveExistsString = 334;          // "stave %s already exists"

// Dialog templates of the stave, note, accidental and channel pressure edits.
inline constexpr int kEditStaveDialog = 4001;
inline constexpr int kChannelPressureDialog = 4010;
inline constexpr int kEditNoteDialog = 4015;
inline constexpr int kEditAccidentalDialog = 4045;
inline constexpr int kStaveTitlesDialog = 4067;

// Controls of the Edit Stave dialog.
inline constexpr int kEditStaveTreble = 3691;  // the clef group: 3691, 3692, 3693, 3694, 3710
inline constexpr int kEditStaveBass = 3692;
inline constexpr int kEditStaveAlto = 3693;
inline constexpr int kEditStaveTenor = 3694;
inline constexpr int kEditStaveFifthClef = 3710;
inline constexpr int kEditStaveSpaceAbove = 3695;
inline constexpr int kEditStaveSpaceBelow = 3696;
inline constexpr int kEditStaveTitle = 3697;
inline constexpr int kEditStaveJoin = 3698;
inline constexpr int kEditStaveBrace = 3699;
inline constexpr int kEditStaveSelected = 3700;
inline constexpr int kEditStaveBraceStyle = 3701;  // brace 3701, bracket 3702
inline constexpr int kEditStaveBracket = 3702;
inline constexpr int kEditStaveSelectNotes = 3703;
inline constexpr int kEditStaveNotes = 3704;
inline constexpr int kEditStaveVisible = 3707;
inline constexpr int kEditStavePrintable = 3708;
inline constexpr int kEditStaveTitles = 3709;
inline constexpr int kEditStaveHideClef = 3711;
inline constexpr int kEditStaveHideBarLines = 3712;
inline constexpr int kEditStaveBufferGroup = 1001;
inline constexpr int kEditStaveSelectionGroup = 1002;
inline constexpr int kEditStaveStatisticsGroup = 3106;

// The stave, track and region commands: undo texts, and the Go To, Select Track, Insert
// Region and Delete Region dialogs with their controls.
inline constexpr int kAddTrackString = 25;      // "Add Track"
inline constexpr int kAddStaveString = 303;     // "Add Stave"
inline constexpr int kDeleteStaveString = 304;  // "Delete Stave"
inline constexpr int kDeleteTrackString = 306;  // "Delete Track"
inline constexpr int kChooseTrackDialog = 4006;
inline constexpr int kChooseTrackList = 3230;
inline constexpr int kDeleteRegionDialog = 4013;
inline constexpr int kDeleteRegionLength = 3370;
inline constexpr int kDeleteRegionCurrentStave = 3372;  // then 3373 "All Staves"
inline constexpr int kDeleteRegionAllStaves = 3373;
inline constexpr int kInsertRegionDialog = 4019;
inline constexpr int kInsertRegionLength = 3360;
inline constexpr int kInsertRegionCurrentStave = 3362;  // then 3363 "All Staves"
inline constexpr int kInsertRegionAllStaves = 3363;
inline constexpr int kGotoDialog = 4051;
inline constexpr int kGotoGroup = 3090;
inline constexpr int kGotoPage = 3091;
inline constexpr int kGotoBar = 3093;
inline constexpr int kGotoTarget = 3094;

// Controls of the Stave Titles dialog.
inline constexpr int kStaveTitlesLeft = 3110;
inline constexpr int kStaveTitlesAbove = 3111;
inline constexpr int kStaveTitlesDisable = 3112;
inline constexpr int kStaveTitlesBelow = 3113;
inline constexpr int kStaveTitlesTitle = 3114;
inline constexpr int kStaveTitlesFont = 3115;
inline constexpr int kStaveTitlesPositionGroup = 1006;

// Controls of the Edit Accidental dialog.
inline constexpr int kAccidentalOffset = 3140;
inline constexpr int kAccidentalUnits = 3141;
inline constexpr int kAccidentalShow = 3142;

// Controls of the Channel Pressure dialog.
inline constexpr int kPressureValue = 3850;
inline constexpr int kPressureBeat = 3851;
inline constexpr int kPressureBeatLabel = 3853;
inline constexpr int kPressureTrackLabel = 3854;
inline constexpr int kPressureTrack = 3856;

// Controls of the Edit Note dialog.
inline constexpr int kNoteStave = 1009;
inline constexpr int kNoteTrack = 1010;
inline constexpr int kNotePatch = 1011;
inline constexpr int kNoteDuration = 1012;
inline constexpr int kNoteAccent = 1013;
inline constexpr int kNoteDetachBeam = 3261;
inline constexpr int kNoteVelocity = 3281;
inline constexpr int kNoteChannel = 3286;
inline constexpr int kNoteBeat = 3300;
inline constexpr int kNotePlayStartOffset = 3320;
inline constexpr int kNoteHorizontalOffset = 3321;
inline constexpr int kNoteDurationOffset = 3327;
inline constexpr int kNoteLetter = 3342;
inline constexpr int kNoteOctave = 3344;
inline constexpr int kNoteMidiLabel = 3346;
inline constexpr int kNoteNone = 3353;  // the accidental group: None .. Double Flat, 3353..3358
inline constexpr int kNoteSharp = 3354;
inline constexpr int kNoteFlat = 3355;
inline constexpr int kNoteNatural = 3356;
inline constexpr int kNoteDoubleSharp = 3357;
inline constexpr int kNoteDoubleFlat = 3358;
inline constexpr int kNoteSelectAttached = 3362;
inline constexpr int kNoteMidi = 3368;
inline constexpr int kNoteDrum = 3369;
inline constexpr int kNoteStemDown = 3373;
inline constexpr int kNoteHeadFlipped = 3376;
inline constexpr int kNoteDrumHead = 3381;
inline constexpr int kNoteTripletNote = 3383;
inline constexpr int kNoteHideTail = 3385;
inline constexpr int kNoteGraceNote = 3386;
inline constexpr int kNoteAfterTouch = 3391;
inline constexpr int kNoteDrumLabel = 3392;

// Bitmaps, drawn by the program when it starts (dlg/stavepictures.h).
inline constexpr int kTrebleClefBitmap = 2267;
inline constexpr int kBassClefBitmap = 2015;
inline constexpr int kAltoClefBitmap = 2012;
inline constexpr int kTenorClefBitmap = 2255;
inline constexpr int kFifthClefBitmap = 3007;
inline constexpr int kBraceBitmap = 3004;
inline constexpr int kBracketBitmap = 3005;
inline constexpr int kStaveIconBitmap = 3008;

// The main window's file and player commands.
inline constexpr int kNoMidiDevicesString = 24;      // "No valid midi devices found"
inline constexpr int kSongString = 298;              // "Song"
inline constexpr int kCantUndoString = 300;          // "Can't undo": starts a clean undo history
inline constexpr int kSaveChangesString = 310;       // "%s has been changed. Save file now ?"
inline constexpr int kPrototypeMissingString = 311;  // "Unable to find file %s"
inline constexpr int kNoMidiOutputString = 432;      // "No valid MIDI output devices found"
inline constexpr int kNoMidiInputString = 438;       // "No valid midi input devices found"
inline constexpr int kNoDataToPlayString = 448;      // "There is no data to play"
inline constexpr int kUnableToSetTimerString = 344;  // "Unable to set timer"

// The About box.
inline constexpr int kAboutDialog = 4009;
inline constexpr int kAboutSiteLink = 1004;
inline constexpr int kAboutRightsLink = 1005;
inline constexpr int kAboutBuildText = 1007;
inline constexpr int kAboutBuildLabel = 1008;
inline constexpr int kAboutBitmap = 2265;  // drawn by the program (dlg/aboutdlg.h)

// MIDI File Preferences.
inline constexpr int kMidiFilePreferencesDialog = 4030;
inline constexpr int kMidiFileMultipleStaves = 3200;
inline constexpr int kMidiFilePatchesFromText = 3201;
inline constexpr int kMidiFileByTrackName = 3203;  // then 3204 by pitch, 3205 leave alone

// MIDI Devices.
inline constexpr int kMidiDevicesDialog = 4020;
inline constexpr int kMidiDevicesPlayer = 3720;
inline constexpr int kMidiDevicesSendAll = 3721;
inline constexpr int kMidiDevicesPassThroughGroup = 3722;
inline constexpr int kMidiDevicesPlayerGroup = 3723;
inline constexpr int kMidiDevicesPassThrough = 3724;
inline constexpr int kMidiDevicesEcho = 3725;
inline constexpr int kMidiDevicesMetronomeGroup = 3726;
inline constexpr int kMidiDevicesMetronome = 3727;
inline constexpr int kMidiDevicesMetronomeRecord = 3728;
inline constexpr int kMidiDevicesMetronomePlay = 3729;
inline constexpr int kMidiDevicesNotePlayerLabel = 3730;
inline constexpr int kMidiDevicesNotePlayer = 3731;
inline constexpr int kMidiDevicesRecorder = 3732;
inline constexpr int kMidiDevicesDefault = 3733;

// Metronome Configuration.
inline constexpr int kMetronomeDialog = 4024;
inline constexpr int kMetronomeDevice = 3734;
inline constexpr int kMetronomeGroup = 3750;
inline constexpr int kMetronomeDownGroup = 3751;
inline constexpr int kMetronomeOnPlay = 3752;
inline constexpr int kMetronomeOnRecord = 3753;
inline constexpr int kMetronomeDownPitch = 3754;
inline constexpr int kMetronomeDownVelocity = 3755;
inline constexpr int kMetronomeDownDuration = 3756;
inline constexpr int kMetronomeDownChannel = 3757;
inline constexpr int kMetronomeDownPatch = 3758;
inline constexpr int kMetronomeUpPitch = 3759;
inline constexpr int kMetronomeUpVelocity = 3760;
inline constexpr int kMetronomeUpDuration = 3761;
inline constexpr int kMetronomeUpChannel = 3762;
inline constexpr int kMetronomeUpPatch = 3763;
inline constexpr int kMetronomeDownNote = 3764;
inline constexpr int kMetronomeUpGroup = 3765;
inline constexpr int kMetronomeUpNote = 3766;
inline constexpr int kMetronomeTest = 3767;
inline constexpr int kMetronomeCountInLabel = 3775;
inline constexpr int kMetronomeCountIn = 3776;
inline constexpr int kMetronomeOnGroup = 3778;

// MIDI Event (control change), Pitch Wheel and System Exclusive.
inline constexpr int kMidiEventDialog = 4021;
inline constexpr int kMidiEventController = 3190;
inline constexpr int kMidiEventValue = 3191;
inline constexpr int kMidiEventTrack = 3193;
inline constexpr int kMidiEventBeat = 3196;
inline constexpr int kPitchWheelDialog = 4034;
inline constexpr int kPitchWheelData1 = 3860;
inline constexpr int kPitchWheelData2 = 3861;
inline constexpr int kPitchWheelTrack = 3862;
inline constexpr int kPitchWheelBeat = 3866;
inline constexpr int kSysExDialog = 4042;
inline constexpr int kSysExMessage = 3210;
inline constexpr int kSysExSave = 3211;
inline constexpr int kSysExLoad = 3212;
inline constexpr int kSysExChecksum = 3213;
inline constexpr int kSysExBeat = 3217;
inline constexpr int kSysExTrack = 3219;
// Select: the beat range, the two pitch sides (octave, letter, accidental buttons Fl, Sh,
// Nat, Dbl Fl, Dbl Sh from the first id, MIDI value), the note length, patch, track and stave.
inline constexpr int kSelectDialog = 4037;
inline constexpr int kSelectLowBeat = 3465;
inline constexpr int kSelectHighBeat = 3466;
inline constexpr int kSelectLowOctave = 3432;
inline constexpr int kSelectLowPitchLabel = 3433;
inline constexpr int kSelectLowPitch = 3434;
inline constexpr int kSelectLowFlat = 3436;
inline constexpr int kSelectLowMidi = 3441;
inline constexpr int kSelectHighOctave = 3445;
inline constexpr int kSelectHighPitchLabel = 3446;
inline constexpr int kSelectHighPitch = 3447;
inline constexpr int kSelectHighFlat = 3449;
inline constexpr int kSelectHighMidi = 3454;
inline constexpr int kSelectDuration = 3459;
inline constexpr int kSelectPatch = 3462;
inline constexpr int kSelectTracks = 3472;
inline constexpr int kSelectStaves = 3476;
inline constexpr int kSelectAddToSelection = 1001;

// Layout: the stave size, width and divisions rows, the switches and the division factor.
inline constexpr int kLayoutDialog = 4053;
inline constexpr int kLayoutStaveSizeBar = 3880;
inline constexpr int kLayoutStaveSize = 3881;
inline constexpr int kLayoutStaveSizeText = 3882;
inline constexpr int kLayoutWidthBar = 3883;
inline constexpr int kLayoutWidth = 3884;
inline constexpr int kLayoutPercentLabel = 3885;
inline constexpr int kLayoutDivisionsBar = 3886;
inline constexpr int kLayoutDivisionsIcon = 3887;
inline constexpr int kLayoutDivisionsText = 3888;
inline constexpr int kLayoutTriplets = 3889;
inline constexpr int kLayoutMatchNote = 3890;
inline constexpr int kLayoutDivisionFactor = 3603;
// Display Preferences.
inline constexpr int kDisplayPreferencesDialog = 4007;
inline constexpr int kDisplayBarLineThickness = 3634;
inline constexpr int kDisplayStaveLineThickness = 3633;
inline constexpr int kDisplayLedgerLineThickness = 3632;
inline constexpr int kDisplayStemLineThickness = 3631;
inline constexpr int kDisplaySpaceAfterBarLine = 3630;
inline constexpr int kDisplaySpaceBeforeBarLine = 3629;
inline constexpr int kDisplayDefaultBeamExtension = 3628;
inline constexpr int kDisplayMinBeamExtension = 3627;
inline constexpr int kDisplayMaxBeamExtension = 3626;
inline constexpr int kDisplayCurveAccuracy = 3625;
inline constexpr int kDisplayMinimumRegionSpan = 3624;
inline constexpr int kDisplayStartBarNumber = 3610;
inline constexpr int kDisplayNumberFromBar = 3611;
inline constexpr int kDisplayBarNumbersNone = 3621;
inline constexpr int kDisplayBarNumbersAll = 3620;
inline constexpr int kDisplayBarNumbersFirst = 3619;
inline constexpr int kDisplayBarNumbersEvery = 3623;
inline constexpr int kDisplayBarNumbersCustom = 3635;
inline constexpr int kDisplayBarNumberInterval = 3622;
inline constexpr int kDisplayCustomBarNumbers = 3636;
inline constexpr int kDisplayMidiEvents = 3618;
inline constexpr int kDisplayAllMidiEvents = 3617;
inline constexpr int kDisplaySingleMidiEvent = 3616;
inline constexpr int kDisplayMidiEventNumber = 3615;
inline constexpr int kDisplayLayoutMarks = 3614;
inline constexpr int kDisplaySquareTriplets = 3613;
inline constexpr int kDisplayCancelKeySignatures = 3612;
inline constexpr int kDisplayTabMatrix = 3270;

// User Preferences.
inline constexpr int kUserPreferencesDialog = 4059;
inline constexpr int kUserPrefsMillimetres = 3591;
inline constexpr int kUserPrefsZeroBasedPatches = 3647;
inline constexpr int kUserPrefsAmerican = 3650;
inline constexpr int kUserPrefsAudibleDrag = 3601;
inline constexpr int kUserPrefsSnap = 3642;
inline constexpr int kUserPrefsShowHandles = 3596;
inline constexpr int kUserPrefsShowWarnings = 3597;
inline constexpr int kUserPrefsOpenAtLastLocation = 3640;
inline constexpr int kUserPrefsForceBlack = 3641;
inline constexpr int kUserPrefsFollowPlayback = 3643;
inline constexpr int kUserPrefsDisplayWhileRecording = 3600;
inline constexpr int kUserPrefsRecentFiles = 3598;
inline constexpr int kUserPrefsUndoSize = 3602;
inline constexpr int kUserPrefsUndoSizeLabel = 3603;

}  // namespace zt::ids
