#pragma once
// The object type codes that song objects carry and the song file stores in 16 bits, each
// named once, whether a class of its own answers it or the file only knows it.

namespace zt {

enum ObjectTypeCode : int {
    StaveObjectType = 0,
    KeySigObjectType = 1,
    TimeSigObjectType = 2,
    NoteEndObjectType = 3,
    TempoObjectType = 5,
    EventObjectType = 6,
    TieObjectType = 7,
    SlurObjectType = 8,
    BeamObjectType = 9,
    StaticObjectType = 10,
    TextObjectType = 11,
    LyricObjectType = 12,
    TrackObjectType = 13,
    OrnamentObjectType = 14,
    NoteObjectType = 15,
    MarkerObjectType = 16,
    GuitarTabObjectType = 17,
    ChannelPressureObjectType = 18,
    PitchWheelObjectType = 19,
    AfterTouchObjectType = 20,
    SysExObjectType = 21,
    TripletObjectType = 22,
    JumpObjectType = 30,  // files may hold it; nothing reads or writes one
    EndOfSongObjectType = 31,
    RepeatStartObjectType = 32,
    RepeatEndObjectType = 33,
    DoubleBarObjectType = 34,
    RegionObjectType = 40,  // the plain region of older files, never made
    PedalRegionObjectType = 41,
    CrescendoRegionObjectType = 42,
    DecrescendoRegionObjectType = 43,
    LowOctaveRegionObjectType = 44,
    HighOctaveRegionObjectType = 45,
    RepeatRegionObjectType = 46,
    RepeatContinueObjectType = 47,
    PedalUpRegionObjectType = 48,
    PadObjectType = 50,
    ScaleRegionObjectType = 60,
    SymbolObjectType = 70,
    ClefObjectType = 71,
    MultiBarRestRegionObjectType = 72,
    RestObjectType = 74,
    OrnamentMarkObjectType = 75,
};

}  // namespace zt
