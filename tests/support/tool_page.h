#pragma once
// The real page window offscreen over a song of one track and one treble stave, four bars of
// 4/4 laid out on a page of lines, with mouse input at page points: a press at a page point
// arrives at the window as the client pixel the page's mapping puts it on.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/font.h"
#include "display/displayclasses.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "notation/endofsong.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windowtester.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/canvas.h"
#include "core/context.h"
#include "core/notifier.h"
#include "song/song.h"
#include "support/config_text.h"

namespace zt::test {

// A song in a context whose notifier delivers what it is told: the tools and the page window
// talk through it.
struct ToolWorld {
    explicit ToolWorld(const std::string& settings)
        : notifierOwned(std::make_unique<Notifier>()),
          notifier(*notifierOwned),
          config(ConfigFromText(settings)),
          context(std::move(notifierOwned), config) {
        InstallNotationClasses();
        song = MakeSong(&context, &notifier, context.GetUndoManager(), config.get(), 240);
        context.SetSong(song);
    }
    ~ToolWorld() { context.SetSong(nullptr); }
    IUndoManager& Manager() { return *context.GetUndoManager(); }

    std::unique_ptr<Notifier> notifierOwned;
    INotifier& notifier;
    std::shared_ptr<IConfig> config;
    Context context;
    std::shared_ptr<Song> song;
};

class ToolPage : public ::testing::Test {
protected:
    // A stave spacing of 8 pixels at 96 dots per inch.
    static constexpr double kZoom = 8.0 * 2540 / (2 * 96 * 100);

    explicit ToolPage(const std::string& settings = "") : world(settings) {
        InstallNotationClasses();
        InstallConnectorClasses();
        InstallDisplayClasses();
        world.context.SetPageLayout(std::make_shared<RulerList>(&world.context));
        world.context.SetBarLayoutTable(std::make_shared<PageTable>(&world.context));
        LOGFONTA title{};
        title.lfHeight = 12;
        std::strncpy(title.lfFaceName, "Arial", LF_FACESIZE - 1);
        titleFont = std::make_unique<Font>(title);
        world.context.SetStaveTitleFont(titleFont.get());
        track = MakeTrack(&world.context, &world.notifier, &world.Manager(), "Piano", 3, 0, "Grand Piano", 0, 0, 100,
                          0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
        Stave::Layout layout;
        layout.spaceAbove = layout.spaceBelow = 6;
        stave = ::MakeStave(&world.context, world.song, &world.notifier, &world.Manager(), layout, "Treble", 0);
        world.song->GetStaveList()->AppendStave(stave);
        world.song->AddToList(
            CreateEndOfSong(&world.context, world.song, &world.notifier, &world.Manager(), 4 * 960));
        world.context.SetPageCount(1);
        window = std::make_unique<PageWindow>(nullptr, &world.context, &world.notifier);
    }
    ~ToolPage() override {
        tester.reset();
        window.reset();
        world.context.SetMusicTool(0);
        world.context.SetStaveTitleFont(nullptr);
        world.context.SetBarLayoutTable(nullptr);
        world.context.SetPageLayout(nullptr);
    }

    // Shows the window with this client size and paints the page.
    void Show(int width = 600, int height = 400) {
        ASSERT_TRUE(window->Create());
        window->Show(SW_SHOW);
        window->MoveWindow(owl::TRect(0, 0, width, height));
        const owl::TRect client = window->GetClientRect();
        window->MoveWindow(owl::TRect(0, 0, 2 * width - client.Width(), 2 * height - client.Height()));
        world.context.SetZoom(kZoom);
        Repaint();
    }
    void Repaint() {
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }

    // The client pixel that shows the page point.
    owl::TPoint ClientOf(int x, int y) {
        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        owl::TPoint point(x, y);
        dc.LPtoDP(&point, 1);
        return point;
    }
    void MoveTo(int x, int y, UINT keys = 0) { Input().MoveMouse(ClientOf(x, y), keys); }

    // What the window's client area holds now.
    owl::TBitmap Shown() {
        const owl::TRect client = window->GetClientRect();
        owl::TBitmap copy(client.Width(), client.Height());
        owl::TMemoryDC memory(copy);
        owl::TClientDC dc(*window);
        memory.BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
        return copy;
    }
    static void SavePicture(const owl::TBitmap& picture, const std::string& name) {
        std::filesystem::create_directories("pictures");
        EXPECT_TRUE(picture.SaveAsPng("pictures/" + name + ".png"));
    }

    // The first line of the page and the stave's middle line on it.
    std::shared_ptr<Ruler> FirstLine() const { return world.context.GetPageLayout()->GetLines().at(0); }
    int MiddleLineY() const {
        world.context.GetPageLayout()->SetCurrentRuler(FirstLine()->GetTop() + 1);
        return world.song->GetStaveList()->GetStaveMiddleLineY(stave);
    }
    int Spacing() const { return world.context.GetWidth(); }

    owl::TWindowTester& Input() {
        if (!tester) tester = std::make_unique<owl::TWindowTester>(*window);
        return *tester;
    }

    ToolWorld world;
    std::unique_ptr<Font> titleFont;
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
    std::unique_ptr<PageWindow> window;
    std::unique_ptr<owl::TWindowTester> tester;
};

}  // namespace zt::test
