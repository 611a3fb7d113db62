#pragma once
// A gtest fixture over ScoreWindow for the tests of the page window's mouse routing and the
// tool base: one track and one treble stave with wide buffer spaces, four bars of 4/4 on a page
// of lines, a stave spacing of 8 pixels, and helpers at page points.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/ruler.h"
#include "platform/kit/windowtester.h"
#include "support/score_window.h"

namespace zt::test {

class ToolPage : public ::testing::Test {
protected:
    // The zoom of a stave spacing of 8 pixels at 96 dots per inch.
    static constexpr double kZoom = 8.0 * 2540 / (2 * 96 * 100);

    explicit ToolPage(const std::string& settings = "") : score(settings) {
        stave = score.AddStave("Treble", 0, 6);
        score.EndAt(4 * 960);
        score.MakeWindow();
    }
    ~ToolPage() override {
        tester.reset();
        score.window.reset();
        score.context.SetMusicTool(0);
    }

    // Shows the window with this client size and paints the page.
    void Show(int width = 600, int height = 400) { score.Show(width, height, 8.0); }
    void Repaint() { score.Repaint(); }

    // The client pixel that shows the page point.
    owl::TPoint ClientOf(int x, int y) const { return score.ToClient({x, y}); }
    void MoveTo(int x, int y, UINT keys = 0) { Input().MoveMouse(ClientOf(x, y), keys); }

    // What the window's client area holds now.
    owl::TBitmap Shown() const { return score.Shown(); }
    static void SavePicture(const owl::TBitmap& picture, const std::string& name) {
        ScoreWindow::SavePicture(picture, name);
    }

    // The first line of the page and the stave's middle line on it.
    std::shared_ptr<Ruler> FirstLine() const { return score.context.GetPageLayout()->GetLines().at(0); }
    int MiddleLineY() const {
        score.context.GetPageLayout()->SetCurrentRuler(FirstLine()->GetTop() + 1);
        return score.song->GetStaveList()->GetStaveMiddleLineY(stave);
    }
    int Spacing() const { return score.context.GetWidth(); }

    owl::TWindowTester& Input() {
        if (!tester) tester = std::make_unique<owl::TWindowTester>(*window);
        return *tester;
    }

    // The names the tests of the tool base and the mouse routing read.
    struct World {
        ScoreWindow& score;
        Context& context;
        INotifier& notifier;
        std::shared_ptr<Song> song;
        IUndoManager& Manager() { return *context.GetUndoManager(); }
        ModelServices Services() const { return song->GetServices(); }
    };

    ScoreWindow score;
    World world{score, score.context, *score.notifier, score.song};
    std::shared_ptr<Track>& track = score.track;
    std::shared_ptr<Stave> stave;
    std::unique_ptr<PageWindow>& window = score.window;
    std::unique_ptr<owl::TWindowTester> tester;
};

}  // namespace zt::test
