// The work window: the palettes' layout restored and saved, lined up on request, and the
// current palette's and tool's names handed to every palette.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/iconfig.h"
#include "core/notifier.h"
#include "display/pagewindow.h"
#include "platform/kit/dialogtester.h"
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
    owl::TPoint At(const std::string& name) { return Palette(name)->GetWindowRect().TopLeft(); }
    // As the main window lays it out: the page fills the area.
    void FillWithPage() {
        const owl::TRect area = work->GetClientRect();
        work->GetPageWindow()->SetWindowPos(HWND_TOP, 0, 0, area.Width(), area.Height(), SWP_NOZORDER);
        owl::TDialogTester::Pump();
    }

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

// Cascading lines the shown palettes up from the top left, the button palettes first, with none
// covering another; a hidden one takes no room.
TEST_F(Palettes, CascadingLinesThePalettesUpWithoutOverlapAndSkipsHiddenOnes) {
    Make({"NotePalette", "TrackPalette", "StavePalette", "ClefPalette", "KeySignaturePalette"});
    FillWithPage();
    for (const char* name : {"NotePalette", "TrackPalette", "ClefPalette"}) {
        Palette(name)->Show(SW_SHOW);
        Palette(name)->SetWindowPos(HWND_TOP, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    work->CascadePalettes();
    EXPECT_EQ(At("NotePalette"), owl::TPoint(0, 0));
    // Clefs come after Notes and Key Signatures; the hidden key signatures take no room.
    EXPECT_EQ(At("ClefPalette"), owl::TPoint(62, 0));
    EXPECT_EQ(At("TrackPalette"), owl::TPoint(124, 0));
}

// A palette shown from the menu goes where it covers no other and none of the page's scroll
// bars, row by row; once the user moved it, it keeps the user's place.
TEST_F(Palettes, APaletteShowsWhereItCoversNoOtherAndNoScrollBarUnlessTheUserPlacedIt) {
    Make({"NotePalette", "RestPalette", "ClefPalette", "KeySignaturePalette"});
    work->SetWindowPos(HWND_TOP, 0, 0, 190, 300, SWP_NOMOVE | SWP_NOZORDER);
    owl::TDialogTester::Pump();
    FillWithPage();
    // Three palettes with their gaps fit in the area's width (184 pixels), not beside its scroll bar.
    const owl::TRect page = work->GetPageWindow()->GetClientRect();
    ASSERT_LT(page.Width(), 184);
    ASSERT_GE(work->GetClientRect().Width(), 184);
    for (const char* name : {"NotePalette", "RestPalette", "ClefPalette"}) work->ShowPalette(name);
    EXPECT_EQ(At("NotePalette"), owl::TPoint(0, 0));
    EXPECT_EQ(At("RestPalette"), owl::TPoint(62, 0));
    EXPECT_EQ(At("ClefPalette"), owl::TPoint(0, 42)) << "the next row, clear of the scroll bar";

    // One the program placed keeps its place while that is free, and moves when it is not.
    Palette("RestPalette")->Show(SW_HIDE);
    work->ShowPalette("RestPalette");
    EXPECT_EQ(At("RestPalette"), owl::TPoint(62, 0));
    Palette("RestPalette")->Show(SW_HIDE);
    work->ShowPalette("KeySignaturePalette");
    EXPECT_EQ(At("KeySignaturePalette"), owl::TPoint(62, 0));
    work->ShowPalette("RestPalette");
    EXPECT_EQ(At("RestPalette"), owl::TPoint(62, 42));

    // The user drags the clefs over the notes: hidden and shown again, they come back there.
    Palette("ClefPalette")->SetWindowPos(HWND_TOP, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    work->PaletteMovedByUser(*work->FindPalette("ClefPalette"));
    Palette("ClefPalette")->Show(SW_HIDE);
    work->ShowPalette("ClefPalette");
    EXPECT_EQ(At("ClefPalette"), owl::TPoint(10, 10));
}

// A layout saved when every palette opened at the corner is laid out anew; a place the user
// chose and that was saved comes back as it was.
TEST_F(Palettes, PalettesSavedAtTheCornerAreSpreadAndAPlaceOfTheUsersIsKept) {
    for (const char* name : {"NotePalette", "RestPalette", "ClefPalette"})
        world.config->SetBool(std::string("Layout.") + name + ".Visible", true);
    world.config->SetPoint("Layout.ClefPalette", owl::TPoint(30, 20));
    Make({"NotePalette", "RestPalette", "ClefPalette"});
    FillWithPage();
    work->RestorePaletteLayout();
    EXPECT_EQ(At("ClefPalette"), owl::TPoint(30, 20));
    const owl::TRect notes = Palette("NotePalette")->GetWindowRect();
    const owl::TRect rests = Palette("RestPalette")->GetWindowRect();
    const owl::TRect clefs = Palette("ClefPalette")->GetWindowRect();
    const auto apart = [](const owl::TRect& a, const owl::TRect& b) {
        return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
    };
    EXPECT_TRUE(apart(notes, rests));
    EXPECT_TRUE(apart(notes, clefs));
    EXPECT_TRUE(apart(rests, clefs));
}

TEST_F(Palettes, EveryPaletteHearsANewToolInThePalettesOrder) {
    Make({"TrackPalette", "NotePalette"});
    notifier.Notify("Context.MusicTool", "Note");
    // In the palettes' own order: Notes before Tracks.
    EXPECT_EQ(heard, (std::vector<std::string>{"NotePalette:Note", "TrackPalette:Note"}));
}

}  // namespace
