#pragma once
// The main window as the palettes see it: it records the current palette and announces its
// changes as the frame does, and writes down which palette toggles were asked for. A fixture
// over a song in a real page window and note tool, with the tool properties, which hands the
// current palette's and the tool's names to the palettes it is given, as the work window does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/imusictool.h"
#include "platform/kit/window.h"
#include "support/score_window.h"
#include "tools/musictool.h"
#include "tools/palette.h"
#include "tools/paletteframe.h"
#include "tools/toolproperties.h"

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
    void CmToggleNotePalette() override { toggles.emplace_back("Notes"); }
    void CmToggleRestPalette() override { toggles.emplace_back("Rests"); }
    void CmToggleKeySignaturePalette() override { toggles.emplace_back("Key Sigs"); }
    void ToggleClefPalette() override { toggles.emplace_back("Clefs"); }
    void CmToggleMidiEventPalette() override { toggles.emplace_back("Midi"); }
    void CmToggleTimeSignaturePalette() override { toggles.emplace_back("Time Signatures"); }
    void CmTogglePlayerPalette() override { toggles.emplace_back("Play Marks"); }
    void CmToggleOrnamentPalette() override { toggles.emplace_back("Ornaments"); }
    void CmToggleDynamicPalette() override { toggles.emplace_back("Dyn."); }
    void CmToggleRegionPalette() override { toggles.emplace_back("Regions"); }
    void CmToggleSymbolPalette() override { toggles.emplace_back("Symbols"); }
    void CmToggleGuitarTabPalette() override { toggles.emplace_back("Guitar Chords"); }

    // The captions of the palettes whose toggles were asked for, in order.
    std::vector<std::string> toggles;

private:
    INotifier& m_notifier;
    owl::TWindow* m_current = nullptr;
};

class PaletteDeskTest : public ::testing::Test {
protected:
    PaletteDeskTest() {
        stave = score.AddStave("Treble");
        score.EndAt(4 * 960);
        score.context.SetMusicToolFactory(CreateMusicTool);
        score.context.SetToolProperties(std::make_shared<ToolProperties>(score.context, *score.notifier));
        score.context.SetMainWindowHandle(&desk);
        forwards.emplace_back(
            score.notifier->Subscribe("ZTBaseWnd.CurrentPalette", false, [this](const std::string& v) {
                for (Palette* palette : palettes) palette->OnCurrentPaletteChanged(v);
            }));
        forwards.emplace_back(score.notifier->Subscribe("Context.MusicTool", false, [this](const std::string& v) {
            for (Palette* palette : palettes) palette->OnMusicToolSelected(v);
        }));
    }
    ~PaletteDeskTest() override {
        forwards.clear();
        palettes.clear();
        owned.clear();
        score.context.SetMusicTool(0);
        score.context.SetMainWindowHandle(nullptr);
    }

    // A palette of the kind on the desk, told of the current palette and tool from now on.
    template <class P>
    P* Add() {
        auto palette = std::make_unique<P>(&desk, &score.context, score.notifier);
        P* held = palette.get();
        palettes.push_back(held);
        owned.push_back(std::move(palette));
        return held;
    }

    // What the note tool would place now.
    std::shared_ptr<MusicObjectImpl> Carried() const {
        auto tool = score.context.GetMusicTool();
        return tool ? tool->GetUserCursorObject() : nullptr;
    }
    int ToolType() const {
        auto tool = score.context.GetMusicTool();
        return tool ? tool->GetType() : 0;
    }
    ToolProperties& Properties() { return *score.context.GetToolProperties(); }

    // The ids of the lit buttons, in the order asked.
    template <class P>
    static std::vector<int> Lit(const P& palette, const std::vector<int>& ids) {
        std::vector<int> lit;
        for (int id : ids)
            if (palette.GetButton(id)->state != 0) lit.push_back(id);
        return lit;
    }

    ScoreWindow score;
    std::shared_ptr<Stave> stave;
    PaletteDesk desk{*score.notifier};
    std::vector<Palette*> palettes;
    std::vector<std::unique_ptr<Palette>> owned;
    std::vector<boost::signals2::scoped_connection> forwards;
};

}  // namespace zt::test
