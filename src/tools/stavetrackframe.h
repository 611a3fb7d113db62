#pragma once
// What the Staves and Tracks palettes ask of the main window: their show/hide toggles, and the
// stave and track operations behind their buttons. The main window implements it; a palette
// finds it as the context's main window.

#include <memory>

class Stave;
class Track;

class IStaveTrackFrame {
public:
    virtual ~IStaveTrackFrame() = default;

    // Show a hidden palette or hide a shown one, remembered under its layout key.
    virtual void CmToggleStavePalette() = 0;
    virtual void ToggleTrackPalette() = 0;

    // The edit launchers answer whether their dialog ended with OK and was applied.
    virtual bool EditStave(const std::shared_ptr<Stave>& stave) = 0;
    virtual void DeleteStave(const std::shared_ptr<Stave>& stave) = 0;
    virtual bool EditTrack(const std::shared_ptr<Track>& track) = 0;
    // Asks for the track to merge into; always false.
    virtual bool MergeTrack(const std::shared_ptr<Track>& track) = 0;
    virtual void DeleteTrack(const std::shared_ptr<Track>& track) = 0;
};
