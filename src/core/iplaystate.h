#pragma once
// What the model tells the play window: that a range marker moved. The play window
// implements it and the application installs it in the context. Whether a song plays is the
// context's play-busy flag.

namespace zt {

class IPlayState {
public:
    virtual ~IPlayState() = default;

    // Posts the marker-changed message (wParam 0, lParam the tick): the play window takes its
    // song range from that time and moves its position to the "Play From" marker.
    virtual void PostMarkerChanged(int tick) = 0;
};

}  // namespace zt
