#pragma once
// The main window as the palettes see it: it records the current palette and announces its
// changes, and counts each palette toggle by the palette's layout name.

#include <map>
#include <string>

#include "core/inotifier.h"
#include "platform/kit/window.h"
#include "tools/paletteframe.h"

namespace zt::test {

class PaletteDesk : public owl::TWindow, public IPaletteFrame {
public:
    explicit PaletteDesk(INotifier& notifier) : owl::TWindow(nullptr, "Desk"), m_notifier(notifier) {}
    void SetCurrentPalette(owl::TWindow* palette) override {
        if (palette == m_current) return;
        m_current = palette;
        m_notifier.Notify("ZTBaseWnd.CurrentPalette", palette ? palette->GetText() : "");
    }
    owl::TWindow* GetCurrentPalette() const override { return m_current; }
    void CmToggleNotePalette() override { ++toggles["NotePalette"]; }
    void CmToggleRestPalette() override { ++toggles["RestPalette"]; }
    void CmToggleOrnamentPalette() override { ++toggles["OrnamentPalette"]; }
    void CmToggleDynamicPalette() override { ++toggles["DynamicPalette"]; }
    void CmToggleRegionPalette() override { ++toggles["RegionPalette"]; }
    void CmToggleSymbolPalette() override { ++toggles["SymbolPalette"]; }
    void CmToggleGuitarTabPalette() override { ++toggles["GuitarTabPalette"]; }

    std::map<std::string, int> toggles;

private:
    INotifier& m_notifier;
    owl::TWindow* m_current = nullptr;
};

}  // namespace zt::test
