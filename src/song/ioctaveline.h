#pragma once
// What playback and export read of an octave line: the notes of its stave that start under it
// are written an octave nearer the stave than they sound.

namespace zt {

class IOctaveLine {
public:
    virtual ~IOctaveLine() = default;

    // Semitones from a written step under the line to its sound: 12 under an 8va line, -12
    // under an 8vb line.
    virtual int SoundingShift() const = 0;
    // The tick where the line stops covering notes: it covers those starting from its own tick
    // up to, and not at, this one.
    virtual int CoveredEnd() const = 0;
};

}  // namespace zt
