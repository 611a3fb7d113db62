// The work window: the palettes' layout restored and saved, lined up on request, and the
// current palette's and tool's names handed to every palette.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/iconfig.h"
#include "core/notifier.h"
#include "display/pagewindow.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/systemmetrics.h"
#include "support/song_world.h"
#include "tools/workwindow.h"

namespace {

// A palette of any window class, 60 by 40, that says which tool names it heard.
class TestPalette : public Palette {
public:
    TestPalette(owl::TWindow* parent, zt::IContext* context, std::string className, std::vector<std::string>& heard)
        : Palette(parent, className, context, nullptr), m_className(std::move(className)), m_heard(heard) {
        Attr.Style = WS_CHILD | WS_BORDER;
        Attr.W = 60;
        Attr.H = 40;
    }
    std::string GetClassName() const override { return m_className; }
    void ResetButtons() override {}
    void OnMusicToolSelected(const std::string& tool) override {
        m_heard.push_back(WorkWindow::LayoutNameOf(m_className) + ":" + tool);
    }

private:
    std::string m_className;
    std::vector<std::string>& m_heard;
};

class Palettes : public testing::Test {
protected:
    Palettes() {
        for (int key : {0, 1})
            connections.push_back(notifier.ConnectEvent(key, [this, key] { events.push_back(key); }));
    }
    ~Palettes() override {
        for (auto& connection : connections) connection.disconnect();
    }

    void Make(const std::vector<std::string>& names) {
        work = std::make_unique<WorkWindow>(nullptr, &world.context, &notifier);
        work->Attr.Style = WS_OVERLAPPEDWINDOW;
        work->Attr.W = 600;
        work->Attr.H = 400;
        for (const auto& name : names) {
            const std::string className = name == "KeySignaturePalette" ? "KeySigPalette" : name;
            std::function<void()> fill;
            if (name == "SymbolPalette") fill = [this] { heard.push_back("fill symbols"); };
            work->AddPalette(std::make_unique<TestPalette>(work.get(), &world.context, className, heard), fill);
        }
        ASSERT_TRUE(work->Create());
        // The program's own palettes that the test did not replace stay out of the way.
        for (const char* name :
             {"KeySignaturePalette", "ClefPalette", "NotePalette", "MidiEventPalette", "TimeSignaturePalette",
              "StavePalette", "OrnamentPalette", "RestPalette", "DynamicPalette", "RegionPalette", "TrackPalette",
              "SymbolPalette", "GuitarTabPalette", "PlayerPalette"})
            if (std::find(names.begin(), names.end(), name) == names.end() && Palette(name))
                Palette(name)->Show(SW_HIDE);
        work->Show(SW_SHOW);
        owl::TDialogTester::Pump();
    }
    owl::TWindow* Palette(const std::string& name) { return work->FindPalette(name); }

    zt::test::SongWorld world;
    // The work window's own notifier: the song world's only records.
    zt::Notifier notifier;
    std::vector<zt::INotifier::Connection> connections;
    std::vector<int> events;
    std::unique_ptr<WorkWindow> work;
    std::vector<std::string> heard;
};

TEST_F(Palettes, OnTheFirstRunEveryPaletteStartsHiddenAndTheListsAreToldToFill) {
    Make({"NotePalette", "TrackPalette", "SymbolPalette"});
    ASSERT_TRUE(work->GetPageWindow());
    Palette("NotePalette")->Show(SW_SHOW);
    work->RestorePaletteLayout();
    for (const char* name : {"NotePalette", "TrackPalette", "SymbolPalette"})
        EXPECT_FALSE(Palette(name)->IsWindowVisible());
    // The stave list's event, then the symbol list filled, then the track list's event.
    EXPECT_EQ(events, (std::vector<int>{0, 1}));
    EXPECT_NE(std::find(heard.begin(), heard.end(), "fill symbols"), heard.end());
}

TEST_F(Palettes, SavedPlacesComeBackAndAHiddenPaletteKeepsItsOldPlace) {
    Make({"NotePalette", "RestPalette"});
    Palette("NotePalette")->Show(SW_SHOW);
    Palette("NotePalette")->SetWindowPos(HWND_TOP, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    world.config->SetPoint("Layout.RestPalette", owl::TPoint(7, 8));
    world.config->SetBool("Layout.RestPalette.Visible", true);
    work->SavePaletteLayout();
    EXPECT_TRUE(world.config->GetBool("Layout.NotePalette.Visible", false));
    EXPECT_EQ(world.config->GetPoint("Layout.NotePalette", {}), owl::TPoint(30, 40));
    EXPECT_FALSE(world.config->GetBool("Layout.RestPalette.Visible", true));
    EXPECT_EQ(world.config->GetPoint("Layout.RestPalette", {}), owl::TPoint(7, 8));

    Palette("NotePalette")->Show(SW_HIDE);
    Palette("NotePalette")->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    work->RestorePaletteLayout();
    EXPECT_TRUE(Palette("NotePalette")->IsWindowVisible());
    EXPECT_EQ(Palette("NotePalette")->GetWindowRect(), owl::TRect(30, 40, 90, 80));
    EXPECT_FALSE(Palette("RestPalette")->IsWindowVisible());
}

TEST_F(Palettes, APaletteBeyondTheAreaComesIntoViewAndBackToItsPlaceWhenTheAreaGrows) {
    world.config->SetBool("Layout.RestPalette.Visible", true);
    world.config->SetPoint("Layout.RestPalette", owl::TPoint(1000, 700));  // saved in a larger window
    world.config->SetBool("Layout.NotePalette.Visible", true);
    world.config->SetPoint("Layout.NotePalette", owl::TPoint(30, 40));
    Make({"NotePalette", "RestPalette"});
    const auto resize = [&](int width, int height) {
        work->SetWindowPos(HWND_TOP, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        owl::TDialogTester::Pump();
        return work->GetClientRect();
    };
    const auto at = [&](const char* name) { return Palette(name)->GetWindowRect().TopLeft(); };
    work->RestorePaletteLayout();
    owl::TRect area = work->GetClientRect();
    EXPECT_EQ(at("RestPalette"), owl::TPoint(area.Width() - 60, area.Height() - 40)) << "in the corner, whole";
    EXPECT_EQ(at("NotePalette"), owl::TPoint(30, 40)) << "one that fits stays";
    work->SavePaletteLayout();
    EXPECT_EQ(world.config->GetPoint("Layout.RestPalette", {}), at("RestPalette")) << "saved where it is seen";

    resize(1200, 900);
    EXPECT_EQ(at("RestPalette"), owl::TPoint(1000, 700));
    area = resize(300, 200);
    EXPECT_EQ(at("RestPalette"), owl::TPoint(area.Width() - 60, area.Height() - 40));
    EXPECT_EQ(at("NotePalette"), owl::TPoint(30, 40));
    // Narrower than a palette: its top left, where it is grabbed, stays in view.
    resize(40, 30);
    EXPECT_EQ(at("RestPalette"), owl::TPoint(0, 0));
    EXPECT_EQ(at("NotePalette"), owl::TPoint(0, 0));

    // Moved by the user while pushed in: it stays where the user put it.
    resize(300, 200);
    Palette("RestPalette")->SetWindowPos(HWND_TOP, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    resize(1200, 900);
    EXPECT_EQ(at("RestPalette"), owl::TPoint(10, 20));
    EXPECT_EQ(at("NotePalette"), owl::TPoint(30, 40));
}

TEST_F(Palettes, CascadingMakesTwoStaircasesAndSkipsHiddenPalettes) {
    Make({"NotePalette", "TrackPalette", "StavePalette", "ClefPalette", "KeySignaturePalette"});
    for (const char* name : {"NotePalette", "TrackPalette", "ClefPalette"}) {
        Palette(name)->Show(SW_SHOW);
        Palette(name)->SetWindowPos(HWND_TOP, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    work->CascadePalettes();
    const int step = owl::GetSystemMetrics(owl::SM_CYCAPTION);
    EXPECT_EQ(Palette("TrackPalette")->GetWindowRect().TopLeft(), owl::TPoint(50, 0));
    EXPECT_EQ(Palette("NotePalette")->GetWindowRect().TopLeft(), owl::TPoint(0, 0));
    // Clefs come after Notes and Key Signatures; the hidden key signatures take no step.
    EXPECT_EQ(Palette("ClefPalette")->GetWindowRect().TopLeft(), owl::TPoint(step, step));
}

TEST_F(Palettes, EveryPaletteHearsANewToolInThePalettesOrder) {
    Make({"TrackPalette", "NotePalette"});
    notifier.Notify("Context.MusicTool", "Note");
    // In the palettes' own order: Notes before Tracks.
    EXPECT_EQ(heard, (std::vector<std::string>{"NotePalette:Note", "TrackPalette:Note"}));
}

}  // namespace
