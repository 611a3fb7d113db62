#pragma once
// What a palette asks of the main window: which palette the user works in (the current
// palette), and the show/hide toggles of the palettes. The main window implements it; a
// palette finds it as the context's main window.

namespace owl {
class TWindow;
}

class IPaletteFrame {
public:
    virtual ~IPaletteFrame() = default;

    // The only way the current palette changes; announced as "ZTBaseWnd.CurrentPalette" with
    // the palette's caption (empty for none) when it differs from the recorded one.
    virtual void SetCurrentPalette(owl::TWindow* palette) = 0;
    [[nodiscard]] virtual owl::TWindow* GetCurrentPalette() const = 0;

    // Show a hidden palette or hide a shown one, remembered under its layout key.
    virtual void CmToggleNotePalette() = 0;
    virtual void CmToggleRestPalette() = 0;
    // The key signature, clef, MIDI, time signature and play mark palettes' toggles; a frame
    // that does not hold these palettes has nothing to show or hide.
    virtual void CmToggleKeySignaturePalette() {}
    virtual void ToggleClefPalette() {}
    virtual void CmToggleMidiEventPalette() {}
    virtual void CmToggleTimeSignaturePalette() {}
    virtual void CmTogglePlayerPalette() {}
    // The ornament, dynamics, region, symbol and guitar chord palettes' toggles, likewise.
    virtual void CmToggleOrnamentPalette() {}
    virtual void CmToggleDynamicPalette() {}
    virtual void CmToggleRegionPalette() {}
    virtual void CmToggleSymbolPalette() {}
    virtual void CmToggleGuitarTabPalette() {}
};
