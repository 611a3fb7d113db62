// The lyric, text and zoom tools on a real page window: the mouse goes down where things
// show, the words arrive as the status line's text field announces them, and its keys reach
// the tool as the field hands them over. Checked are the song, the undo names and the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/imusictool.h"
#include "core/iundo.h"
#include "core/musictooltype.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "notation/lyric.h"
#include "notation/text.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windowtester.h"
#include "song/stavelist.h"
#include "support/list_objects.h"
#include "support/score_window.h"
#include "tools/lyrictool.h"
#include "tools/musictool.h"

namespace zt::test {
namespace {

constexpr int kCrotchet = 240;
// The words' baseline lies this many spaces below the stave's middle line: three below the
// bottom line, room for a line of words under the notes.
constexpr int kLyricSpaces = 5;

class TextTools : public ::testing::Test {
protected:
    TextTools() {
        score.context.SetMusicToolFactory(&CreateMusicTool);
        stave = score.AddStave("Treble", 0, 4);
        score.EndAt(4 * 960);
        for (int i = 0; i < 4; ++i) score.AddNote(stave, i * kCrotchet, 36 + i);
        score.song->ClearUndoHistory();
        score.context.SetTicksPerDivision(kCrotchet);
        score.Show(900, 400, 12);
        tester = std::make_unique<owl::TWindowTester>(*score.window);
        announced = score.notifier->Subscribe("LyricTool.EditText", false,
                                              [this](const std::string& value) { editTexts.push_back(value); });
    }
    ~TextTools() override {
        announced.disconnect();
        tester.reset();
        score.context.SetMusicTool(0);
    }

    owl::TPoint Pixel(int tick, int pitch) const { return score.ToClient(score.PointOf(tick, pitch, stave)); }
    int Spacing() const { return score.context.GetWidth(); }
    // The stave's middle line on the first line of the page.
    int MiddleLineY() const {
        auto* lines = score.context.GetPageLayout();
        lines->SetCurrentRuler(lines->GetLines().at(0)->GetTop() + 1);
        return score.song->GetStaveList()->GetStaveMiddleLineY(stave);
    }
    int NoteX(int tick) const { return score.PointOf(tick, 35, stave).x; }
    owl::TPoint LyricPixel(int tick) const {
        return score.ToClient({NoteX(tick), MiddleLineY() + kLyricSpaces * Spacing()});
    }
    void Click(owl::TPoint at) {
        tester->MoveMouse(at);
        tester->ButtonDown(MK_LBUTTON, at);
        tester->ButtonUp(MK_LBUTTON, at);
        owl::TDialogTester::Pump();
    }
    // Under the note at the tick: the hand comes down from above the stave, so that the page
    // takes the room below it for this line's and not the next one's.
    void ClickUnder(int tick) {
        tester->MoveMouse(score.ToClient({NoteX(tick), MiddleLineY() - 3 * Spacing()}));
        const owl::TPoint at = LyricPixel(tick);
        tester->MoveMouse(at);
        tester->ButtonDown(MK_LBUTTON, at);
        tester->ButtonUp(MK_LBUTTON, at);
        owl::TDialogTester::Pump();
    }
    // What the status line's field announces after each key typed into it.
    void Type(const std::string& word) {
        for (std::size_t n = 1; n <= word.size(); ++n) score.notifier->Notify("StatusEdit.Char", word.substr(0, n));
    }
    void Field(const std::string& text) { score.notifier->Notify("StatusEdit.Char", text); }
    std::shared_ptr<IMusicTool> Tool() const { return score.context.GetMusicTool(); }
    std::string UndoName() const { return score.context.GetUndoManager()->GetUndo().GetUndoDescription(); }
    void Settle() {
        owl::TDialogTester::Pump();
        score.window->UpdateWindow();
    }

    // The lyrics of the song as "tick:text" in list order, each checked to show at the height
    // where the first syllable was clicked.
    std::vector<std::string> Lyrics() const {
        std::vector<std::string> found;
        for (const auto& [key, entry] : *score.song->GetNoteList()) {
            const auto lyric = std::dynamic_pointer_cast<Lyric>(entry);
            if (!lyric) continue;
            found.push_back(std::to_string(lyric->GetTick()) + ":" + lyric->GetText());
            const auto shown = score.WholeEntryOf(lyric);
            if (!shown) continue;
            EXPECT_EQ(score.ToClient(shown->GetPosition()).y, LyricPixel(0).y) << lyric->GetText();
        }
        return found;
    }
    std::vector<std::shared_ptr<Text>> Texts() const { return ObjectsOf<Text>(*score.song->GetTextList()); }

    ScoreWindow score;
    std::shared_ptr<Stave> stave;
    std::unique_ptr<owl::TWindowTester> tester;
    INotifier::Connection announced;
    std::vector<std::string> editTexts;
};

TEST_F(TextTools, AVerseIsTypedWithTabAndEachSyllableIsItsOwnEdit) {
    score.context.SetMusicTool(kLyricToolType);
    ASSERT_EQ(Tool()->GetType(), kLyricToolType);
    ClickUnder(0);
    EXPECT_EQ(editTexts, std::vector<std::string>{"begin"});

    Type("la");
    Tool()->OnTabKey();
    // Nothing typed for the second beat: Tab past it adds nothing.
    Tool()->OnTabKey();
    Type("di");
    Tool()->OnShiftTabKey();
    Type("da");
    Tool()->OnEnterKey();
    Settle();
    EXPECT_EQ(Lyrics(), (std::vector<std::string>{"0:la", "240:da", "480:di"}));
    EXPECT_EQ(editTexts, (std::vector<std::string>{"begin", "end"}));

    // The field closed: what it still announces goes nowhere.
    Field("lost");
    EXPECT_EQ(Lyrics().size(), 3u);

    for (const char* last : {"da", "di", "la"}) {
        EXPECT_EQ(UndoName(), "Add Lyric") << last;
        score.song->Undo();
    }
    EXPECT_TRUE(Lyrics().empty());
}

// A syllable clicked a step off the verse's row joins the row, as the stave moves while the
// verse grows under it; one clicked farther off starts a row of its own.
TEST_F(TextTools, ASyllableClickedAStepOffTheVerseJoinsItsRow) {
    score.context.SetMusicTool(kLyricToolType);
    const auto typedAt = [&](int tick, int stepsDown, const std::string& word) -> int {
        const owl::TPoint at =
            score.ToClient({NoteX(tick), MiddleLineY() + kLyricSpaces * Spacing() + stepsDown * Spacing() / 2});
        tester->MoveMouse(score.ToClient({NoteX(tick), MiddleLineY() - 3 * Spacing()}));
        Click(at);
        Type(word);
        Tool()->OnEnterKey();
        Settle();
        for (const auto& [key, entry] : *score.song->GetNoteList()) {
            const auto lyric = std::dynamic_pointer_cast<Lyric>(entry);
            if (lyric && lyric->GetText() == word) return lyric->GetTone();
        }
        return -1000;
    };
    const int row = typedAt(0, 0, "la");
    EXPECT_EQ(typedAt(kCrotchet, 1, "di"), row) << "a step below";
    EXPECT_EQ(typedAt(2 * kCrotchet, -1, "da"), row) << "a step above";
    EXPECT_EQ(typedAt(3 * kCrotchet, 4, "dum"), row - 4) << "a row of its own";
}

TEST_F(TextTools, TheLyricAndTextShowWhereTheyWereTyped) {
    score.context.SetMusicTool(kLyricToolType);
    const std::vector<std::string> words = {"Ky", "ri", "e", "e"};
    ClickUnder(0);
    for (const auto& word : words) {
        Type(word);
        Tool()->OnTabKey();
    }
    Tool()->OnEnterKey();

    score.context.SetMusicTool(kTextToolType);
    ASSERT_EQ(Tool()->GetType(), kTextToolType);
    const owl::TPoint title = Pixel(480, 48);
    Click(title);
    Type("Kyrie eleison");
    Tool()->OnEnterKey();
    EXPECT_EQ(UndoName(), "Add Text");
    Settle();

    ASSERT_EQ(Texts().size(), 1u);
    const auto text = Texts().front();
    EXPECT_EQ(text->GetText(), "Kyrie eleison");
    EXPECT_EQ(text->GetPlacement(), 1) << "the page it was typed on";
    EXPECT_EQ(score.ToClient({text->GetX(), text->GetY()}), title);
    EXPECT_EQ(Lyrics(), (std::vector<std::string>{"0:Ky", "240:ri", "480:e", "720:e"}));

    // Each lyric starts at its note's x and lies wholly below the stave's bottom line.
    const int bottomLine = MiddleLineY() + 2 * Spacing();
    const int nextLine = score.context.GetPageLayout()->GetLines().at(0)->GetBottom();
    for (const auto& [key, entry] : *score.song->GetNoteList()) {
        const auto lyric = std::dynamic_pointer_cast<Lyric>(entry);
        if (!lyric) continue;
        const auto shown = score.WholeEntryOf(lyric);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetPosition().x, score.PointOf(lyric->GetTick(), 36, stave).x) << lyric->GetText();
        EXPECT_GT(shown->GetRect().top, bottomLine) << lyric->GetText();
        EXPECT_LE(shown->GetRect().bottom, nextLine) << lyric->GetText();
    }
    score.Save("lyric_and_text_typed");
}

TEST_F(TextTools, EscapeAndDeletingLeaveNoRemainsOnThePage) {
    score.context.SetMusicTool(kTextToolType);
    const owl::TPoint at = Pixel(240, 47);
    // The page with the keyboard marker where the click puts it.
    Click(at);
    Tool()->OnEscapeKey();
    Settle();
    const auto before = score.Pixels();
    editTexts.clear();

    Click(at);
    Type("Allegro");
    EXPECT_NE(score.Pixels(), before) << "the entry shows as it is typed";
    Tool()->OnEscapeKey();
    Settle();
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(editTexts, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(score.Pixels(), before);

    // Backspacing to a shorter word shows just what typing the shorter word shows.
    Click(at);
    Type("Alle");
    const auto shorter = score.Pixels();
    Tool()->OnEscapeKey();
    Settle();
    Click(at);
    Type("Allegro");
    Field("Alle");
    EXPECT_EQ(score.Pixels(), shorter);
    Field("");
    Tool()->OnEnterKey();
    Settle();
    EXPECT_TRUE(Texts().empty()) << "an empty entry adds nothing";
    EXPECT_EQ(score.Pixels(), before);
}

TEST_F(TextTools, ARightClickFinishesTheLyricAndTheToolChangeEndsTyping) {
    score.context.SetMusicTool(kLyricToolType);
    ClickUnder(240);
    Type("Glo");
    tester->ButtonDown(MK_RBUTTON, Pixel(960, 40));
    tester->ButtonUp(MK_RBUTTON, Pixel(960, 40));
    EXPECT_EQ(Tool()->GetType(), kPointerToolType);
    EXPECT_EQ(Lyrics(), std::vector<std::string>{"240:Glo"});
    EXPECT_EQ(editTexts, (std::vector<std::string>{"begin", "end"}));

    // Another tool chosen mid-entry: the entry goes, and so does the field.
    score.context.SetMusicTool(kLyricToolType);
    ClickUnder(480);
    Type("ri");
    score.context.SetMusicTool(kZoomInToolType);
    EXPECT_EQ(Lyrics().size(), 1u);
    EXPECT_EQ(editTexts, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

TEST_F(TextTools, TheZoomToolFillsTheWindowWithTheBand) {
    score.context.SetMusicTool(kZoomInToolType);
    ASSERT_EQ(Tool()->GetType(), kZoomInToolType);
    const double before = score.context.GetZoom();

    // A band without height zooms nothing.
    const auto drag = [this](owl::TPoint from, owl::TPoint to) {
        tester->MoveMouse(from);
        tester->ButtonDown(MK_LBUTTON, from);
        for (int step = 1; step <= 3; ++step) {
            tester->MoveMouse({from.x + (to.x - from.x) * step / 3, from.y + (to.y - from.y) * step / 3});
        }
        EXPECT_TRUE(Tool()->IsDragging());
        tester->ButtonUp(MK_LBUTTON, to);
        EXPECT_FALSE(Tool()->IsDragging());
        Settle();
    };
    drag(Pixel(0, 40), Pixel(480, 40));
    EXPECT_EQ(score.context.GetZoom(), before);

    // The first two beats of the stave and the room about it fill the 900 by 400 window: the
    // band's longer side, for the window's shape, meets the window's edges.
    const owl::TPoint from = Pixel(0, 50);
    const owl::TPoint to = Pixel(480, 32);
    const auto centre = score.PointOf(240, 41, stave);
    drag(from, to);
    const double fitted = std::max(to.x - from.x, (to.y - from.y) * 900 / 400);
    const double factor = score.context.GetZoom() / before;
    EXPECT_GT(factor, 2.0);
    EXPECT_NEAR(factor, 900.0 / fitted, 0.03 * factor);
    const owl::TPoint shown = score.ToClient(centre);
    EXPECT_NEAR(shown.x, 450, 20);
    EXPECT_NEAR(shown.y, 200, 20);
    score.Save("zoomed_to_band");

    // A right click mid-drag drops the band, zooms nothing and makes the pointer current.
    const double zoomed = score.context.GetZoom();
    const auto band = score.Pixels();
    tester->MoveMouse({100, 100});
    tester->ButtonDown(MK_LBUTTON, {100, 100});
    tester->MoveMouse({300, 250});
    EXPECT_NE(score.Pixels(), band) << "the band shows";
    tester->ButtonDown(MK_RBUTTON, {300, 250});
    EXPECT_EQ(score.Pixels(), band) << "and goes";
    tester->ButtonUp(MK_RBUTTON, {300, 250});
    tester->ButtonUp(MK_LBUTTON, {300, 250});
    Settle();
    EXPECT_EQ(score.context.GetZoom(), zoomed);
    EXPECT_EQ(Tool()->GetType(), kPointerToolType);
}

}  // namespace
}  // namespace zt::test
