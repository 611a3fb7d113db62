#pragma once
// What the model asks of the play window: whether a song plays (or records with playback)
// now, and the notice that a range marker moved. The play window implements it and the
// application installs it in the context; with none installed nothing plays.

namespace zt {

class IPlayState {
public:
    virtual ~IPlayState() = default;

    virtual bool IsPlaying() const = 0;
    // Posts the marker-changed message (wParam 0, lParam the tick): the play window takes its
    // song range from that time and moves its position to the "Play From" marker.
    virtual void PostMarkerChanged(int tick) = 0;
};

}  // namespace zt
