#pragma once
// A tool's note player: an open output device on which single notes sound while the tool
// drags a note. The play window makes the tools let go of it before a song plays.

namespace zt {

class INotePlayer {
public:
    virtual ~INotePlayer() = default;
    // Sounds one note and returns when its note off has been sent.
    virtual void PlayNote(int channel, int patch, int pitch, int velocity, int durationMs) = 0;
};

}  // namespace zt
