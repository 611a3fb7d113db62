// The note and marker tools on a real page: the prototype follows the mouse snapped to the
// grid, each click adds one copy as its own "Add Note", a click off the page's lines adds
// nothing, a dragged note sounds its new pitch in the key in force, and a cancelled dialog
// adds nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/imusictool.h"
#include "core/inoteplayer.h"
#include "core/ipagesize.h"
#include "core/keyrecord.h"
#include "display/rulerlist.h"
#include "notation/clef.h"
#include "notation/highoctaveregion.h"
#include "notation/inotationeditor.h"
#include "notation/keysig.h"
#include "notation/lowoctaveregion.h"
#include "notation/ornament.h"
#include "notation/pedalregion.h"
#include "notes/event.h"
#include "platform/gdi/clientdc.h"
#include "song/keysiglist.h"
#include "support/message_boxes.h"
#include "support/score_window.h"
#include "support/user_dialogs.h"
#include "tools/musictool.h"

namespace zt::test {
namespace {

struct Sounded {
    int channel;
    int patch;
    int pitch;
    int velocity;
    int durationMs;
};

class RecordingNotePlayer : public INotePlayer {
public:
    explicit RecordingNotePlayer(std::vector<Sounded>& sounded) : m_sounded(sounded) {}
    void PlayNote(int channel, int patch, int pitch, int velocity, int durationMs) override {
        m_sounded.push_back({channel, patch, pitch, velocity, durationMs});
    }

private:
    std::vector<Sounded>& m_sounded;
};

// Answers every object's dialog with Cancel.
class CancellingEditor : public INotationEditor {
public:
    bool EditTempo(const std::shared_ptr<Tempo>&) override { return false; }
    bool EditTimeSig(const std::shared_ptr<TimeSig>&) override { return false; }
    bool EditKeySig(const std::shared_ptr<KeySig>&) override { return false; }
    bool EditClef(const std::shared_ptr<CClef>&) override { return false; }
    bool EditScaleRegion(const std::shared_ptr<ScaleRegion>&) override { return false; }
    bool EditMarker(const std::shared_ptr<Marker>&) override { return false; }
    EditByTypeResult EditObjectByType(const std::shared_ptr<MusicObjectImpl>&) override {
        ++asked;
        return {true, false};
    }
    int asked = 0;
};

// Answers OK after moving the object to another beat and track, as a person does in the dialog.
class MovingEditor : public CancellingEditor {
public:
    EditByTypeResult EditObjectByType(const std::shared_ptr<MusicObjectImpl>& object) override {
        object->SetTick(tick);
        object->SetTrack(track);
        return {true, true};
    }
    int tick = 0;
    std::shared_ptr<Track> track;
};

class NoteToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        stave = score.AddStave("Treble");
        score.EndAt(4 * 960);
        score.context.SetMusicToolFactory(CreateMusicTool);
        score.Show(1000, 400, 10);
        Choose(2);
    }
    void Choose(int type) {
        score.context.SetMusicTool(type);
        tool = score.context.GetMusicTool();
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(tool->GetType(), type);
        tool->SetDragObject(score.MakeNote(stave, 0, 35));
    }
    MusicToolBase& Base() { return dynamic_cast<MusicToolBase&>(*tool); }

    // The mouse at a page point, as the page window hands it on: the line under it current,
    // a context with the page's mapping.
    bool Move(owl::TPoint at) {
        score.context.GetPageLayout()->SetCurrentRuler(at.y);
        owl::TClientDC dc(*score.window);
        score.window->SetWorld(dc);
        return tool->OnMouseMove(dc, at.x, at.y, 0);
    }
    bool Click(owl::TPoint at) {
        Move(at);
        owl::TClientDC dc(*score.window);
        score.window->SetWorld(dc);
        return tool->OnLButtonDown(dc, at.x, at.y, 0);
    }
    owl::TPoint At(int tick, int pitch) const { return score.PointOf(tick, pitch, stave); }

    ScoreWindow score;
    std::shared_ptr<Stave> stave;
    std::shared_ptr<IMusicTool> tool;
};

TEST_F(NoteToolTest, EachClickAddsOneCopyAsItsOwnAddNote) {
    std::vector<std::string> dumps{score.Dump()};
    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        // Each note spaces its line again: the place of beat 480 is asked anew.
        score.Repaint();
        EXPECT_TRUE(Click(At(480, 41)));
        EXPECT_EQ(score.song->GetLastOperationText(), "Add Note");
        dumps.push_back(score.Dump());
    }
    EXPECT_EQ(dumps[1], "1 Note @480 tone 41 Treble Piano\n");
    EXPECT_EQ(dumps[3],
              "1 Note @480 tone 41 Treble Piano\n2 Note @480 tone 41 Treble Piano\n"
              "3 Note @480 tone 41 Treble Piano\n");
    EXPECT_EQ(tool->GetUserCursorObject()->GetTick(), 0) << "the prototype stays as it was";
    for (int click = 3; click >= 1; --click) {
        score.song->Undo();
        EXPECT_EQ(score.Dump(), dumps[click - 1]) << "undo " << 4 - click;
    }
}

// With no page line under the mouse there is no time to place at: nothing is added.
TEST_F(NoteToolTest, AClickWithNoPageLineAddsNothing) {
    ASSERT_TRUE(Click(At(480, 41)));
    const std::string before = score.Dump();
    const std::string operation = score.song->GetLastOperationText();
    const owl::TPoint at = At(480, 41);
    score.context.GetPageLayout()->Clear();

    EXPECT_FALSE(Click(at));

    EXPECT_EQ(score.Dump(), before);
    EXPECT_EQ(score.song->GetLastOperationText(), operation);
}

// Chosen from the tool bar before any palette gave it something to place, the tool says so at a
// click on the stave instead of doing nothing, and adds nothing.
TEST_F(NoteToolTest, WithNothingToPlaceAClickSaysWhatToChooseAndAddsNothing) {
    score.context.SetMusicTool(1);
    score.context.SetMusicTool(2);
    tool = score.context.GetMusicTool();
    ASSERT_EQ(tool->GetUserCursorObject(), nullptr);
    MessageBoxRecorder boxes;

    EXPECT_FALSE(Click(At(480, 41)));

    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find("Notes palette"), std::string::npos) << boxes.Shown()[0].text;
    EXPECT_EQ(boxes.Shown()[0].caption, "Zentavo");
    EXPECT_EQ(score.Dump(), "");
}

TEST_F(NoteToolTest, TheCursorMovesOnlyWhenTheSnappedPointChanges) {
    const auto empty = score.Pixels();
    ASSERT_TRUE(Move(At(480, 41)));
    EXPECT_TRUE(tool->IsActive());
    EXPECT_EQ(Base().GetTick(), 480);
    EXPECT_EQ(Base().GetPitch(), 41);
    const auto shown = score.Pixels();
    EXPECT_NE(shown, empty) << "the note is drawn under the mouse";
    // A few units aside stays in the same grid cell and on the same step.
    Move({At(480, 41).x + 3, At(480, 41).y + 3});
    EXPECT_EQ(score.Pixels(), shown);

    Move(At(720, 43));
    EXPECT_EQ(Base().GetTick(), 720);
    EXPECT_EQ(Base().GetPitch(), 43);

    owl::TClientDC dc(*score.window);
    score.window->SetWorld(dc);
    EXPECT_TRUE(tool->OnRButtonDown(dc, 0, 0, 0));
    EXPECT_FALSE(tool->IsActive()) << "a right click takes the cursor away";
}

// Far above the stave, where no note can sound, and off the paper, the cursor goes and a
// click adds nothing: no ghost with ledger lines across the lines above, none left on the
// paper's edge.
TEST_F(NoteToolTest, TheCursorGoesWhereNoNoteCanStand) {
    const auto empty = score.Pixels();
    const int paperWidth = score.context.GetPageSize()->GetPaperSize().cx;
    const owl::TPoint nowhere[] = {At(480, 90), At(480, -20), {paperWidth + 50, At(480, 41).y}};
    for (const auto& at : nowhere) {
        ASSERT_TRUE(Move(At(480, 41)));
        ASSERT_TRUE(tool->IsActive());
        Move(at);
        EXPECT_FALSE(tool->IsActive()) << at.x << ", " << at.y;
        EXPECT_EQ(score.Pixels(), empty) << at.x << ", " << at.y;
        EXPECT_FALSE(Click(at));
        EXPECT_EQ(score.Dump(), "");
    }
    // G9, the highest note there is, still stands.
    EXPECT_TRUE(Click(At(480, 74)));
    EXPECT_EQ(score.Dump(), "1 Note @480 tone 74 Treble Piano\n");
}

// The cursor over the page: the note where it would go, with the ledger lines it needs, and
// the page exactly as it was once it goes. Written to pictures/note_tool_cursor.png.
TEST_F(NoteToolTest, TheCursorLeavesThePageAsItWasWhenItGoes) {
    score.AddNote(stave, 240, 41);
    score.AddNote(stave, 480, 43);
    score.Repaint();
    const auto page = score.Pixels();
    Move(At(720, 49));
    EXPECT_EQ(Base().GetLedgerCount(), 2) << "C above the stave";
    score.Save("note_tool_cursor");
    EXPECT_NE(score.Pixels(), page);

    Move(At(480, 43));
    Move(At(960, 33));
    EXPECT_EQ(Base().GetLedgerCount(), -2) << "A below the stave";
    owl::TClientDC dc(*score.window);
    score.window->SetWorld(dc);
    tool->EraseUserCursor(dc);
    EXPECT_EQ(score.Pixels(), page) << "over a note and off again, nothing is left behind";
}

// A rest from the palette: its glyph follows the mouse without leaving a trail, and the click
// puts it where it was shown: a crotchet rest stands across the step under the pointer, stored
// two steps lower as songs store it. Written to pictures/note_tool_rest_cursor.png.
TEST_F(NoteToolTest, ARestCursorLeavesNoTrailAndIsPlacedWhereItShowed) {
    tool->SetDragObject(CreatePaletteOrnament(
        zt::ModelServices{&score.context, score.song, score.notifier, score.context.GetUndoManager()}, 116));
    score.AddNote(stave, 240, 41);
    score.Repaint();
    const auto page = score.Pixels();
    Move(At(480, 41));
    const int shownPitch = Base().GetPitch();
    score.Save("note_tool_rest_cursor");
    Move(At(240, 43));
    Move(At(720, 39));
    owl::TClientDC dc(*score.window);
    score.window->SetWorld(dc);
    tool->EraseUserCursor(dc);
    EXPECT_EQ(score.Pixels(), page) << "the rest was carried without a trail";

    // The rest spaces its line again as it is added, and the stave may move under the mouse
    // with the room it takes: the step it was placed on is the one the cursor showed.
    ASSERT_TRUE(Click(At(480, 41)));
    EXPECT_EQ(score.Dump(), "1 Note @240 tone 41 Treble Piano\n2 Ornament @480 tone " +
                                std::to_string(shownPitch - 4) + " Treble Piano\n")
        << "the rest stands across the step the cursor showed";
}

// A fermata is drawn centred on its point, turned below the middle line, and where its line
// puts it when the pointer lies far under the line: the saved copy of the screen is taken
// where the glyph is drawn, so each move leaves the page as it was.
TEST_F(NoteToolTest, AFermataCursorLeavesNoTrailAboveBelowOrOffItsLine) {
    tool->SetDragObject(CreatePaletteOrnament(
        zt::ModelServices{&score.context, score.song, score.notifier, score.context.GetUndoManager()},
        Ornament::kFermataGlyph));
    score.AddNote(stave, 480, 41);
    score.Repaint();
    const auto page = score.Pixels();
    const int paperHeight = score.context.GetPageSize()->GetPaperSize().cy;
    const owl::TPoint farUnder{At(960, 41).x, paperHeight - 20};
    const owl::TPoint points[] = {At(480, 47), At(480, 31), At(960, 27), farUnder, At(1440, 49)};
    for (const auto& at : points) {
        SCOPED_TRACE(::testing::Message() << at.x << ", " << at.y);
        Move(At(240, 49));
        Move(at);
        owl::TClientDC dc(*score.window);
        score.window->SetWorld(dc);
        tool->EraseUserCursor(dc);
        EXPECT_EQ(score.Pixels(), page);
    }
}

// A bar written by clicks, a crotchet on each beat: a click on the right half of the last head,
// to add a note to its chord, lands on that beat, not at the next bar's start, although the
// bar's room ends close after that head.
TEST_F(NoteToolTest, AClickOnTheRightOfABarsLastHeadLandsOnItsBeat) {
    score.context.SetTicksPerDivision(240);
    for (int tick = 0; tick < 960; tick += 240) {
        score.Repaint();
        ASSERT_TRUE(Click(At(tick, 35)));
    }
    score.Repaint();
    constexpr int kHalfHead = 60;
    const owl::TPoint last = At(720, 39);
    ASSERT_TRUE(Click({last.x + kHalfHead, last.y}));
    const std::string placed = score.Dump();
    EXPECT_NE(placed.find("5 Note @720 tone 39"), std::string::npos) << placed;
}

// Space places at the keyboard marker's own tick: a minim chosen with the marker on the second
// beat lands there, although the minims' grid has no mark on that beat.
TEST_F(NoteToolTest, SpacePlacesAtTheMarkersTickOffTheGridOfTheValue) {
    score.context.SetTicksPerDivision(240);
    score.Repaint();
    {
        owl::TClientDC dc(*score.window);
        score.window->SetWorld(dc);
        score.window->SetMarkerPos(dc, 240, 35, stave->GetNumber(), true);
    }
    tool->SetDragObject(score.MakeNote(stave, 0, 35, 480));
    score.context.SetTicksPerDivision(480);
    score.Repaint();
    score.window->ClickAtMarker();
    const std::string placed = score.Dump();
    EXPECT_NE(placed.find("Note @240 "), std::string::npos) << placed;
    EXPECT_EQ(score.context.GetMarkerTick(), 240) << "the marker stays where it was";
}

// Notes far off their stave, as low drums fall on a treble stave: their ledger lines run from
// the stave to the head, one a spacing, without a gap and never past the head.
TEST(LedgerLines, RunFromTheStaveToTheHeadAndNoFurther) {
    ScoreWindow score;
    auto stave = score.AddStave("Drums", 0, 2);
    score.EndAt(3 * 960);                       // one line: nothing else below or above the stave
    auto low = score.AddNote(stave, 240, 21);   // eight spacings below the bottom line
    auto high = score.AddNote(stave, 960, 55);  // five spacings above the top line
    score.Show(900, 600, 10);
    score.Save("ledger_lines_far_off_the_stave");
    const int s = score.context.GetWidth();
    const auto line = score.window->FindLine(240);
    ASSERT_TRUE(line);
    const int top = line->DisplayPitchToY(stave, 45, 240);
    const int bottom = line->DisplayPitchToY(stave, 37, 240);
    const auto picture = score.Shown();
    // Ink across a ledger line's height at the page y, beside the head's left edge.
    const auto inked = [&](int x, int y) {
        const owl::TPoint at = score.ToClient({x, y});
        bool ink = false;
        for (int dy = -1; dy <= 1; ++dy) {
            const auto colour = picture.GetPixel(at.x, at.y + dy);
            ink = ink || (colour.Red() < 128 && colour.Green() < 128 && colour.Blue() < 128);
        }
        return ink;
    };
    const auto lowHead = score.WholeEntryOf(low);
    const auto highHead = score.WholeEntryOf(high);
    ASSERT_TRUE(lowHead && highHead);
    const int lowX = lowHead->GetPosition().x - s / 2;
    const int highX = highHead->GetPosition().x - s / 2;
    EXPECT_EQ(lowHead->GetPosition().y, bottom + 8 * s);
    for (int k = 1; k <= 8; ++k) EXPECT_TRUE(inked(lowX, bottom + k * s)) << "ledger line " << k << " below";
    EXPECT_FALSE(inked(lowX, bottom + 9 * s)) << "none below the head";
    EXPECT_EQ(highHead->GetPosition().y, top - 5 * s);
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(inked(highX, top - k * s)) << "ledger line " << k << " above";
    EXPECT_FALSE(inked(highX, top - 6 * s)) << "none above the head";
}

// Under a bass clef a region is shown on the step it is placed on: both read no clef.
TEST_F(NoteToolTest, UnderABassClefARegionIsShownOnTheStepWhereItIsPlaced) {
    score.song->GetKeySigList()->Attach(CreateClef(
        zt::ModelServices{&score.context, score.song, score.notifier, score.context.GetUndoManager()}, stave, 0, 1));
    tool->SetDragObject(
        CreatePedalRegion(zt::ModelServices{&score.context, score.song, score.notifier, score.context.GetUndoManager()},
                          {}, {}, 0, 240, 0));
    const owl::TPoint at = At(480, 41);
    Move(at);
    const int shown = Base().GetPitch();
    ASSERT_TRUE(Click(at));
    EXPECT_NE(score.Dump().find("PedalRegion @480 tone " + std::to_string(shown) + " "), std::string::npos)
        << score.Dump() << "shown on step " << shown;
}

TEST_F(NoteToolTest, ChoosingAnotherToolTakesTheCursorOffThePage) {
    const auto page = score.Pixels();
    Move(At(720, 43));
    ASSERT_NE(score.Pixels(), page);
    tool.reset();  // the context holds the only reference, as in the program
    score.context.SetMusicTool(1);
    EXPECT_EQ(score.Pixels(), page);
}

// In G major every F sounds F sharp; the note sounds the key's pitch once per new step.
TEST_F(NoteToolTest, ADraggedNoteSoundsEachNewStepInTheKeyInForce) {
    score.song->GetKeySigList()->Attach(
        CreateKeySig(zt::ModelServices{&score.context, score.song, score.notifier, score.context.GetUndoManager()},
                     stave, 0, KeyRecord{1, 0, 0}));
    score.Repaint();
    score.context.SetPlayNoteWhenDragging(true);
    std::vector<Sounded> sounded;
    tool->SetNotePlayer(std::make_unique<RecordingNotePlayer>(sounded));

    Move(At(240, 38));
    Move({At(240, 38).x + 2, At(240, 38).y + 2});
    Move(At(240, 39));

    ASSERT_EQ(sounded.size(), 2u);
    EXPECT_EQ(sounded[0].pitch, 66) << "the F above middle C, sharpened by the key";
    EXPECT_EQ(sounded[1].pitch, 67) << "the G above it";
    EXPECT_EQ(sounded[1].velocity, score.track->GetVolume());
    EXPECT_EQ(sounded[1].durationMs, score.context.GetDragNotePlayDuration());
}

// Under an octave line the note sounds as playback plays it: an octave above its step under
// the 8va, below it under the 8vb, and as written past them.
TEST_F(NoteToolTest, ADraggedNoteUnderAnOctaveLineSoundsTheOctaveItPlays) {
    const zt::ModelServices services{&score.context, score.song, score.notifier, score.context.GetUndoManager()};
    CreateHighOctaveRegion(services, score.track, stave, 0, 960, 45)->AddToSongList(0);
    CreateLowOctaveRegion(services, score.track, stave, 960, 1920, 28)->AddToSongList(0);
    score.Repaint();
    score.context.SetPlayNoteWhenDragging(true);
    std::vector<Sounded> sounded;
    tool->SetNotePlayer(std::make_unique<RecordingNotePlayer>(sounded));

    for (const int tick : {240, 1200, 2160}) Move(At(tick, 35));

    ASSERT_EQ(sounded.size(), 3u);
    EXPECT_EQ(sounded[0].pitch, 72) << "middle C written under the 8va";
    EXPECT_EQ(sounded[1].pitch, 48) << "middle C written under the 8vb";
    EXPECT_EQ(sounded[2].pitch, 60) << "middle C past the lines";
}

// Picking a current track warns; the cursor moving onto the warning makes the page let the
// note player go, and the note whose move asked for the track must not sound on it afterwards.
TEST_F(NoteToolTest, ANotePlayerLetGoDuringTheCurrentTrackWarningIsNotUsed) {
    class ReleasingDialogs : public RecordingUserDialogs {
    public:
        explicit ReleasingDialogs(IMusicTool& tool) : m_tool(tool) {}
        bool ShowWarning(const std::string& message, const std::optional<std::string>& caption,
                         bool& dontShowAgain) override {
            m_tool.ReleaseNotePlayer();
            return RecordingUserDialogs::ShowWarning(message, caption, dontShowAgain);
        }

    private:
        IMusicTool& m_tool;
    };
    auto* tracks = score.song->GetTrackList();
    tracks->RemoveTrack(score.track);
    tracks->AddTrack(score.track);
    score.context.SetPlayNoteWhenDragging(true);
    std::vector<Sounded> sounded;
    tool->SetNotePlayer(std::make_unique<RecordingNotePlayer>(sounded));
    ReleasingDialogs dialogs(*tool);

    Move(At(240, 38));

    ASSERT_EQ(dialogs.Requests().size(), 1u) << "the warning that the track was made current";
    EXPECT_TRUE(sounded.empty());
}

TEST_F(NoteToolTest, ACancelledDialogAddsNothing) {
    CancellingEditor editor;
    score.context.SetNotationEditor(&editor);
    EXPECT_FALSE(Click(At(480, 41)));
    score.context.SetNotationEditor(nullptr);
    EXPECT_EQ(editor.asked, 1);
    EXPECT_EQ(score.Dump(), "");
}

// The beat and track chosen in the dialog that opens as a MIDI event is placed are where it lands.
TEST_F(NoteToolTest, AnEventLandsOnTheBeatAndTrackItsDialogChose) {
    const zt::ModelServices services{&score.context, score.song, score.notifier, score.context.GetUndoManager()};
    MovingEditor editor;
    editor.tick = 1440;
    editor.track = MakeTrack(services, "Strings", 1, 48, "Strings", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    score.song->GetTrackList()->AddTrack(editor.track);
    tool->SetDragObject(CreatePaletteEvent(services));
    score.context.SetNotationEditor(&editor);
    const bool placed = Click(At(480, 41));
    score.context.SetNotationEditor(nullptr);

    ASSERT_TRUE(placed);
    ASSERT_EQ(score.song->GetNoteList()->size(), 1);
    const auto event = std::dynamic_pointer_cast<Event>(score.song->GetNoteList()->begin()->second);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetTick(), 1440);
    EXPECT_EQ(event->GetTrack(), editor.track);
    EXPECT_EQ(tool->GetUserCursorObject()->GetTick(), -1) << "the prototype stays as it was";
}

// Any palette's prototype goes through the same tool: a fermata lands where its cursor showed.
TEST_F(NoteToolTest, AnOrnamentLandsWhereItsCursorShowed) {
    constexpr int kFermata = 148;
    tool->SetDragObject(
        CreateOrnament(zt::ModelServices{&score.context, score.song, score.notifier, score.context.GetUndoManager()},
                       score.track, stave, 0, 35, kFermata, 0));
    Move(At(480, 43));
    const owl::TPoint shown = Base().GetCurrentPoint();

    ASSERT_TRUE(Click(At(480, 43)));

    ASSERT_EQ(score.song->GetNoteList()->size(), 1);
    const auto placed = std::dynamic_pointer_cast<MusicObjectImpl>(score.song->GetNoteList()->begin()->second);
    EXPECT_EQ(placed->GetTick(), 480);
    const auto entry = score.WholeEntryOf(placed);
    ASSERT_NE(entry, nullptr);
    // The fermata is centred on the point the cursor showed: its origin lies half its width left.
    EXPECT_EQ(entry->GetPosition().y, shown.y);
    EXPECT_EQ(entry->GetPosition().x, shown.x - 266 * score.context.GetWidth() / 200);
}

// Space presses the tool at the keyboard marker: the object goes on the marker's stave, also
// when the mouse never came over the page or was last over another stave.
TEST_F(NoteToolTest, SpacePlacesOnTheMarkersStaveWhereverTheMouseWas) {
    const auto lower = score.AddStave("Lower");
    score.Repaint();
    const auto placeAtMarker = [&](const std::shared_ptr<Stave>& on) {
        {
            owl::TClientDC dc(*score.window);
            score.window->SetWorld(dc);
            score.window->SetMarkerPos(dc, 480, 37, on->GetNumber(), true);
        }
        score.window->ClickAtMarker();
    };
    placeAtMarker(stave);
    EXPECT_EQ(score.Dump(), "1 Note @480 tone 37 Treble Piano\n") << "the mouse has not been over the page";

    Move(At(720, 35));
    placeAtMarker(lower);
    EXPECT_EQ(score.Dump(), "1 Note @480 tone 37 Treble Piano\n2 Note @480 tone 37 Lower Piano\n")
        << "the mouse was last over the upper stave";
}

TEST_F(NoteToolTest, TheMarkerToolShowsTheCursorButPlacesNothing) {
    Choose(3);
    EXPECT_TRUE(Click(At(480, 41)));
    EXPECT_EQ(score.Dump(), "");
    EXPECT_FALSE(tool->IsActive()) << "a note cursor goes with the click";
}

}  // namespace
}  // namespace zt::test
