// The pointer and the connecting tools on a real page window: four quavers C D E F, a rest
// and a clef in the first bar of one stave, pressed, dragged and released at the page points where
// they show, with the song checked after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/commandids.h"
#include "core/imusictool.h"
#include "core/iselectlist.h"
#include "dlg/clefdlg.h"
#include "dlg/notationeditor.h"
#include "dlg/tupletdlg.h"
#include "notation/clef.h"
#include "notation/keysig.h"
#include "notation/ornament.h"
#include "notation/pedalregion.h"
#include "notes/beam.h"
#include "notes/slur.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/menu.h"
#include "platform/kit/windefs.h"
#include "platform/kit/windowtester.h"
#include "platform/shell/clipboard.h"
#include "song/keysiglist.h"
#include "support/dialog_person.h"
#include "support/list_objects.h"
#include "support/message_boxes.h"
#include "support/score_window.h"
#include "support/song_state.h"
#include "support/user_dialogs.h"
#include "tools/musictool.h"
#include "tools/pointertool.h"

namespace zt::test {
namespace {

using owl::TPoint;

constexpr int kPointer = 1;
constexpr int kTie = 4;
constexpr int kSlur = 5;
constexpr int kTuplet = 6;
constexpr int kBeam = 7;
constexpr int kRestGlyph = 113;

class ToolPage : public ::testing::Test {
protected:
    explicit ToolPage(int staveType = 0) {
        score.context.SetMusicToolFactory(&CreateMusicTool);
        stave = score.AddStave(staveType == 0 ? "Treble" : "Bass", staveType);
        for (int i = 0; i < 4; ++i) notes.push_back(score.AddNote(stave, i * 120, 35 + i, 120));
        rest = CreateOrnament(
            zt::ModelServices{&score.context, score.song, score.notifier, score.context.GetUndoManager()}, score.track,
            stave, 720, 35, kRestGlyph, 0);
        rest->AddToSongList(0);
        clef = CreateClef(zt::ModelServices{&score.context, score.song, score.notifier, score.context.GetUndoManager()},
                          stave, 1440, 2);
        score.song->GetKeySigList()->Attach(clef);
        score.EndAt(4 * 960);
        score.song->ClearUndoHistory();
        score.Show(900, 500, 12);
    }

    std::shared_ptr<IMusicTool> Tool() const { return score.context.GetMusicTool(); }
    void Choose(int type) {
        score.context.SetMusicTool(type);
        ASSERT_EQ(Tool()->GetType(), type);
    }

    // Where the object shows on the page.
    TPoint At(const std::shared_ptr<MusicObjectImpl>& object) const {
        const auto entry = score.WholeEntryOf(object);
        EXPECT_NE(entry, nullptr) << object->GetClassName() << " is not on the page";
        return entry ? entry->GetPosition() : TPoint();
    }
    // The page point that many screen pixels away.
    TPoint PixelsAway(TPoint page, int dx, int dy) const {
        owl::TClientDC dc(*score.window);
        score.window->SetWorld(dc);
        dc.LPtoDP(&page, 1);
        TPoint moved(page.x + dx, page.y + dy);
        dc.DPtoLP(&moved, 1);
        return moved;
    }
    // A point of the page clear of every object: below the stave.
    TPoint Paper() const {
        const TPoint first = At(notes[0]);
        return {first.x + 300, first.y + 10 * score.context.GetWidth()};
    }

    // A person's hand on the mouse over the page window, at page points.
    void Press(TPoint at, unsigned keys = 0) { Hand().ButtonDown(MK_LBUTTON, score.ToClient(at), keys); }
    void Move(TPoint at, unsigned keys = 0) { Hand().MoveMouse(score.ToClient(at), keys); }
    void Release(TPoint at, unsigned keys = 0) { Hand().ButtonUp(MK_LBUTTON, score.ToClient(at), keys); }
    void DoubleClick(TPoint at) { Hand().DoubleClick(MK_LBUTTON, score.ToClient(at)); }
    void RightClick(TPoint at) {
        Hand().ButtonDown(MK_RBUTTON, score.ToClient(at));
        Hand().ButtonUp(MK_RBUTTON, score.ToClient(at));
    }
    owl::TWindowTester& Hand() {
        if (!hand) hand = std::make_unique<owl::TWindowTester>(*score.window);
        return *hand;
    }
    void Drag(TPoint from, TPoint to, unsigned keys = 0) {
        Press(from, keys);
        Move({(from.x + to.x) / 2, (from.y + to.y) / 2}, keys);
        Move(to, keys);
        Release(to, keys);
    }
    void Click(TPoint at, unsigned keys = 0) {
        Press(at, keys);
        Release(at, keys);
    }

    std::vector<std::shared_ptr<MusicObjectImpl>> Selected() const {
        std::vector<std::shared_ptr<MusicObjectImpl>> selected;
        for (const auto& entry : *score.song->GetSelectList()) {
            selected.push_back(std::dynamic_pointer_cast<MusicObjectImpl>(entry));
        }
        std::sort(selected.begin(), selected.end(),
                  [](const auto& a, const auto& b) { return a->GetTick() < b->GetTick(); });
        return selected;
    }
    std::vector<std::shared_ptr<MusicObjectImpl>> NotesAt(std::initializer_list<int> indexes) const {
        std::vector<std::shared_ptr<MusicObjectImpl>> picked;
        for (int i : indexes) picked.push_back(notes[static_cast<std::size_t>(i)]);
        return picked;
    }
    std::string Dump() const { return DumpSongState(*score.song); }
    // Undo gives the song back as it was before the step, and redo as it is now.
    void ExpectUndoAndRedo(const std::string& before) {
        const std::string after = Dump();
        ASSERT_NE(after, before);
        score.song->Undo();
        EXPECT_EQ(Dump(), before);
        score.song->Redo();
        EXPECT_EQ(Dump(), after);
    }
    std::string UndoName() const { return score.context.GetUndoManager()->GetUndo().GetUndoDescription(); }
    // The display object of a region's end handle on the page, or none.
    DisplayList::Entry EndHandleOf(const std::shared_ptr<MusicObjectImpl>& region) const {
        for (const auto& entry : score.window->GetDisplayList()->GetObjects()) {
            if (entry->GetMusicObject() == region && entry->GetKind() == RegionImpl::kEndPointKind) return entry;
        }
        return nullptr;
    }

    ScoreWindow score;
    std::shared_ptr<Stave> stave;
    std::vector<std::shared_ptr<MusicObjectImpl>> notes;
    std::shared_ptr<Ornament> rest;
    std::shared_ptr<CClef> clef;
    std::unique_ptr<owl::TWindowTester> hand;
};

// ---------------------------------------------------------------- selecting

TEST_F(ToolPage, AClickSelectsTheNoteAloneAndShiftClickTogglesItKeepingTheRest) {
    Choose(kPointer);
    Click(At(notes[0]));
    EXPECT_EQ(Selected(), NotesAt({0}));
    Click(At(notes[2]));
    EXPECT_EQ(Selected(), NotesAt({2})) << "a plain click replaces the selection";
    Click(At(notes[3]), MK_SHIFT);
    Click(At(notes[1]), MK_CONTROL);
    EXPECT_EQ(Selected(), NotesAt({1, 2, 3}));
    Click(At(notes[2]), MK_SHIFT);
    EXPECT_EQ(Selected(), NotesAt({1, 3})) << "Shift on a selected note takes it out";
    EXPECT_FALSE(notes[2]->IsSelected());
}

TEST_F(ToolPage, AMoveWithinTheToleranceIsStillAClickAndMovesNothing) {
    Choose(kPointer);
    const std::string before = Dump();
    const TPoint at = At(notes[1]);
    Press(at);
    Move(PixelsAway(at, 2, -2));
    EXPECT_FALSE(Tool()->IsDragging());
    Release(PixelsAway(at, 2, -2));
    EXPECT_EQ(Selected(), NotesAt({1}));
    EXPECT_EQ(Dump(), before);
}

TEST_F(ToolPage, SpaceClicksAtTheKeyboardMarkerAndLeavesTheButtonUp) {
    Choose(kPointer);
    score.window->SetMarkerPoint(At(notes[2]));
    score.window->ClickAtMarker();
    EXPECT_EQ(Selected(), NotesAt({2})) << "a whole click selects the note under the marker";
    Move(Paper());
    EXPECT_FALSE(Tool()->IsDragging()) << "no button is held after the key";
    EXPECT_EQ(notes[2]->GetTick(), 240);
}

TEST_F(ToolPage, APlainBandReplacesTheSelectionAndAShiftBandAddsToIt) {
    Choose(kPointer);
    const int space = score.context.GetWidth();
    // A band about the first two notes' heads, from below right of the second to above left
    // of the first.
    const auto band = [&](int first, int last) {
        const TPoint a = At(notes[static_cast<std::size_t>(first)]);
        const TPoint b = At(notes[static_cast<std::size_t>(last)]);
        return std::pair{TPoint(b.x + space, b.y + 2 * space), TPoint(a.x - space, a.y - 2 * space)};
    };
    Click(At(notes[3]));
    const auto [from, to] = band(0, 1);
    Drag(from, to);
    EXPECT_EQ(Selected(), NotesAt({0, 1})) << "the plain band replaced the click's note";
    Click(At(notes[3]), MK_SHIFT);
    const auto [from2, to2] = band(2, 2);
    Press(from2, MK_SHIFT);
    Move(to2, MK_SHIFT);
    score.Save("pointer_band");
    Release(to2, MK_SHIFT);
    EXPECT_EQ(Selected(), NotesAt({0, 1, 2, 3}));
}

TEST_F(ToolPage, AClickOnPaperPlacesTheMarkerButTheUpOfADoubleClickDoesNot) {
    Choose(kPointer);
    Click(At(notes[0]));
    const TPoint before = score.window->GetMarkerPoint();
    Click(Paper());
    const TPoint placed = score.window->GetMarkerPoint();
    EXPECT_NE(placed, before);
    EXPECT_TRUE(score.window->IsMarkerShown());
    EXPECT_EQ(Selected(), NotesAt({0})) << "a click on paper draws no band and keeps the selection";

    // The keyboard moves the marker on between the two clicks of a double click; the up that
    // ends the double click leaves it there.
    Click(placed);
    score.window->Right();
    const TPoint stepped = score.window->GetMarkerPoint();
    ASSERT_NE(stepped, placed);
    Press(placed);
    score.window->EvLButtonDblClk(0, score.ToClient(placed));
    Release(placed);
    EXPECT_EQ(score.window->GetMarkerPoint(), stepped);
    Click(placed);
    EXPECT_EQ(score.window->GetMarkerPoint(), placed) << "the next click counts again";
}

// ---------------------------------------------------------------- moving

TEST_F(ToolPage, DraggingAnUnselectedNoteMovesItAloneAndUndoPutsItBack) {
    Choose(kPointer);
    Click(At(notes[3]));
    const std::string before = Dump();
    // Onto the rest's beat, two steps up.
    const TPoint from = At(notes[0]);
    const TPoint to{At(rest).x, from.y - score.context.GetWidth()};
    Drag(from, to);
    EXPECT_EQ(notes[0]->GetTick(), 720);
    EXPECT_EQ(notes[0]->GetTone(), 37);
    EXPECT_EQ(notes[3]->GetTick(), 360) << "the other selected note stays";
    EXPECT_FALSE(notes[0]->IsSelected());
    EXPECT_EQ(UndoName(), "Edit Note");
    ExpectUndoAndRedo(before);
}

TEST_F(ToolPage, DraggingASelectedNoteMovesTheWholeSelectionAsOneStep) {
    Choose(kPointer);
    Click(At(notes[0]));
    Click(At(notes[1]), MK_SHIFT);
    const std::string before = Dump();
    const TPoint from = At(notes[1]);
    const TPoint to{At(rest).x, from.y - score.context.GetWidth()};
    Press(from);
    Move(PixelsAway(from, 10, -10));
    Move(to);
    EXPECT_TRUE(Tool()->IsDragging());
    score.Save("pointer_drag_selection");
    Release(to);
    // The grabbed note lands on the rest's beat two steps up, and the other keeps its distance.
    EXPECT_EQ(notes[1]->GetTick(), 720);
    EXPECT_EQ(notes[1]->GetTone(), 38);
    EXPECT_EQ(notes[0]->GetTick(), 600);
    EXPECT_EQ(notes[0]->GetTone(), 37);
    EXPECT_EQ(Selected(), NotesAt({0, 1})) << "the moved notes stay selected";
    EXPECT_EQ(UndoName(), "Move Selected Objects");
    ExpectUndoAndRedo(before);
}

// A dragged note's outline is drawn over the page as it goes: once the note is dropped, the page
// shows exactly what a full repaint shows, with nothing left where the note stood, at every zoom.
// A hand grabs the head off its centre, and the note may be selected already; the handle the
// press shows goes too, also when the press is a mere click that repaints nothing of its own.
TEST_F(ToolPage, ADroppedNoteLeavesNoMarkWhereItStood) {
    Choose(kPointer);
    const std::shared_ptr<MusicObjectImpl> crotchet = score.AddNote(stave, 1920, 37, 480);
    const struct {
        const char* name;
        int dx, dy;  // screen pixels from the note's centre
        bool selected;
        bool dragged;
    } grabs[] = {{"dragged from the centre", 0, 0, false, true},
                 {"dragged from up and left of the centre", -4, -3, false, true},
                 {"dragged from up and left of the centre, selected", -4, -3, true, true},
                 {"clicked up and left of the centre", -4, -3, false, false}};
    for (const double pixelsPerSpace : {7.0, 12.0, 19.0, 31.0}) {
        for (const auto& note : {notes[0], crotchet}) {
            for (const auto& grab : grabs) {
                SCOPED_TRACE(testing::Message() << pixelsPerSpace << " pixels a space, "
                                                << (note == crotchet ? "crotchet, " : "quaver, ") << grab.name);
                score.context.SetZoom(pixelsPerSpace * 2540 / (2 * 96 * score.context.GetWidth()));
                if (grab.selected) Click(At(note));
                score.Repaint();
                const TPoint centre = At(note);
                const int tone = note->GetTone();
                const TPoint from = PixelsAway(centre, grab.dx, grab.dy);
                const TPoint to = grab.dragged ? TPoint(from.x, from.y - score.context.GetWidth()) : from;
                Drag(from, to);
                owl::TDialogTester::Pump();
                // The line is spaced again after the drop, and its stave may move with the room
                // the note now takes: the note's step tells whether it moved.
                ASSERT_EQ(note->GetTone() != tone, grab.dragged);
                const auto dropped = score.Pixels();
                score.Save("pointer_drop");
                score.Repaint();
                EXPECT_TRUE(dropped == score.Pixels());
                if (grab.dragged) score.song->Undo();
                score.song->DeselectAll();
            }
        }
    }
}

// The rest is drawn without a clef: dragged on a treble or a bass stave, alone or selected, it
// lands on the step it was dropped on, as one undo step.
class RestOnEveryClef : public ToolPage, public ::testing::WithParamInterface<int> {
protected:
    RestOnEveryClef() : ToolPage(GetParam()) {}
};

TEST_P(RestOnEveryClef, ADraggedRestLandsOnTheStepOfTheDrop) {
    Choose(kPointer);
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "alone");
        if (selected) Click(At(rest));
        const std::string before = Dump();
        const int tone = rest->GetTone();
        const TPoint from = At(rest);
        // To another beat, two steps up.
        const int tick = selected ? 480 : 960;
        const TPoint to{from.x + score.window->TickToX(tick, 1) - score.window->TickToX(rest->GetTick(), 1),
                        from.y - score.context.GetWidth()};
        Drag(from, to);
        EXPECT_EQ(rest->GetTick(), tick);
        EXPECT_EQ(rest->GetTone(), tone + 2);
        EXPECT_EQ(At(rest).y, to.y) << "drawn where it was dropped";
        if (selected) score.Save(GetParam() == 0 ? "pointer_rest_drop_treble" : "pointer_rest_drop_bass");
        ExpectUndoAndRedo(before);
    }
}

INSTANTIATE_TEST_SUITE_P(TrebleAndBass, RestOnEveryClef, ::testing::Values(0, 1));

// The marker stands nowhere until it is placed: a drag draws none at the page's origin.
TEST_F(ToolPage, ADragBeforeTheMarkerIsPlacedDrawsNoMarker) {
    Choose(kPointer);
    const auto corner = [&] {
        const TPoint origin = score.ToClient({0, 0});
        const auto pixels = score.Pixels();
        const int width = score.window->GetClientRect().Width();
        std::vector<owl::TColor> square;
        for (int y = std::max(origin.y, 0); y < origin.y + 12; ++y) {
            for (int x = std::max(origin.x, 0); x < origin.x + 12; ++x) square.push_back(pixels[y * width + x]);
        }
        return square;
    };
    ASSERT_FALSE(score.window->IsMarkerShown());
    const auto before = corner();
    const TPoint from = At(notes[3]);
    Press(from);
    Move(PixelsAway(from, 40, 0));
    EXPECT_EQ(corner(), before);
    Release(PixelsAway(from, 40, 0));
    EXPECT_EQ(corner(), before);
}

TEST_F(ToolPage, DraggingAnUnselectedClefMovesOnlyTheClef) {
    Choose(kPointer);
    Click(At(notes[1]));
    const TPoint from = At(clef);
    // A bar on: the x of tick 1920 lies as far from 1440's as the rest's from the first note's.
    const TPoint to{from.x + score.window->TickToX(1920, 1) - score.window->TickToX(1440, 1), from.y};
    Drag(from, to);
    EXPECT_EQ(clef->GetTick(), 1920);
    EXPECT_EQ(clef->GetStave(), stave);
    EXPECT_EQ(notes[1]->GetTick(), 120);
    EXPECT_TRUE(Selected().empty()) << "pressing an unselected object lets the selection go";
    EXPECT_EQ(UndoName(), "Move Clef");
    score.song->Undo();
    EXPECT_EQ(clef->GetTick(), 1440) << "one undo step takes the whole move back";
    score.song->Redo();
    EXPECT_EQ(clef->GetTick(), 1920);
}

// The end of a region is a part of it: dragging it moves the end alone, also while the region
// is selected with other objects, which stay where they are.
TEST_F(ToolPage, DraggingTheEndOfASelectedRegionMovesOnlyItsEnd) {
    auto pedal = CreatePedalRegion(
        zt::ModelServices{&score.context, score.song, score.notifier, score.context.GetUndoManager()}, score.track,
        stave, 0, 240, 30);
    pedal->AddToSongList(0);
    score.window->RebuildPage();
    score.Repaint();
    Choose(kPointer);
    Click(At(pedal));
    Click(At(notes[3]), MK_SHIFT);
    ASSERT_EQ(Selected().size(), 2u);
    const auto end = EndHandleOf(pedal);
    ASSERT_NE(end, nullptr);
    const TPoint from = end->GetPosition();
    Drag(from, {At(rest).x, from.y});
    EXPECT_EQ(pedal->GetTick(), 0);
    EXPECT_EQ(pedal->GetEnd(), 720);
    EXPECT_EQ(notes[3]->GetTick(), 360) << "the rest of the selection stays";
    EXPECT_EQ(UndoName(), "Move RegionImpl");
}

// With the region's palette tool still in hand, a drag of the region's end handle lengthens the
// region as the pointer's does; it used to add a second region under the press.
TEST_F(ToolPage, TheNoteToolDragsARegionsEndInsteadOfAddingARegion) {
    const ModelServices services{&score.context, score.song, score.notifier, score.context.GetUndoManager()};
    auto pedal = CreatePedalRegion(services, score.track, stave, 0, 240, 30);
    pedal->AddToSongList(0);
    score.window->RebuildPage();
    score.Repaint();
    Choose(2);
    Tool()->SetCurrentStave(stave);
    Tool()->SetDragObject(CreatePedalRegion(services, {}, {}, 0, 0, 0));
    const auto end = EndHandleOf(pedal);
    ASSERT_NE(end, nullptr);
    const TPoint from = end->GetPosition();
    Drag(from, {At(rest).x, from.y});
    EXPECT_EQ(pedal->GetTick(), 0);
    EXPECT_EQ(pedal->GetEnd(), 720);
    EXPECT_EQ(ObjectsOf<PedalRegion>(*score.song->GetNoteList()).size(), 1u) << "no second region";
    EXPECT_EQ(UndoName(), "Move RegionImpl");
    EXPECT_EQ(Tool()->GetType(), 2) << "the tool stays in hand for the next region";
}

// A person clicks a stave before dragging it, so it is selected: the drag still re-orders the
// staves, with or without notes selected beside it.
TEST_F(ToolPage, DraggingASelectedStaveAboveAnotherPutsItFirst) {
    const auto bass = score.AddStave("Bass", 1);
    const auto layOut = [this] {
        score.window->RebuildPage();
        score.Repaint();
    };
    layOut();
    Choose(kPointer);
    for (const bool withNote : {false, true}) {
        SCOPED_TRACE(withNote ? "a note selected too" : "the stave alone");
        const std::string before = Dump();
        Click(At(bass));
        if (withNote) Click(At(notes[0]), MK_SHIFT);
        ASSERT_TRUE(bass->IsSelected());
        const TPoint from = At(bass);
        Drag(from, {from.x, At(stave).y - 4 * score.context.GetWidth()}, withNote ? MK_SHIFT : 0);
        EXPECT_EQ(score.song->GetStaveList()->GetStaves().front()->GetName(), "Bass");
        EXPECT_EQ(bass->GetNumber(), 0);
        EXPECT_EQ(stave->GetNumber(), 1);
        EXPECT_EQ(notes[0]->GetTick(), 0) << "the selected note stays where it was";
        EXPECT_EQ(UndoName(), "Move Stave");
        score.song->Undo();
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(score.song->GetStaveList()->GetStaves().front()->GetName(), "Treble");
        layOut();
    }
}

TEST_F(ToolPage, ADoubleClickOrARightClickOnAnObjectOpensItsDialog) {
    dlg::NotationEditor editor{score.context};
    score.context.SetNotationEditor(&editor);
    Choose(kPointer);
    int shown = 0;
    bool menu = false;
    {
        auto person = AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) { t.Press(IDCANCEL); }},
                                    dlg::ClefDlg::kResourceId);
        owl::TDriverScope<owl::TPopupMenuDriver> driver([&](const owl::TMenu&, const TPoint&) {
            menu = true;
            return 0u;
        });
        DoubleClick(At(clef));
        EXPECT_EQ(shown, 1);
        RightClick(At(clef));
        EXPECT_EQ(shown, 2);
    }
    score.context.SetNotationEditor(nullptr);
    EXPECT_FALSE(menu) << "an object under the right button is edited, not offered a menu";
}

// Pressing an object opens its move operation; a click or a double click whose dialog is
// cancelled moves nothing, and the song must not count as changed.
TEST_F(ToolPage, AClickOrACancelledDoubleClickLeavesTheSongUnchanged) {
    dlg::NotationEditor editor{score.context};
    score.context.SetNotationEditor(&editor);
    Choose(kPointer);
    auto* undo = score.context.GetUndoManager();
    const int depth = undo->GetGroupDepth();
    const std::string operation = score.song->GetLastOperationText();
    int shown = 0;
    {
        auto person = AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) { t.Press(IDCANCEL); }},
                                    dlg::ClefDlg::kResourceId);
        DoubleClick(At(clef));
        Click(At(clef));
    }
    score.context.SetNotationEditor(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(undo->GetGroupDepth(), depth);
    EXPECT_EQ(score.song->GetLastOperationText(), operation);
    EXPECT_TRUE(clef->IsSelected()) << "the click still selects";
}

// The marker stands at a tick and step: when an edit widens what stands before it and the page
// is laid out again, the cross moves with its place.
TEST_F(ToolPage, TheKeyboardMarkerFollowsItsPlaceWhenThePageIsLaidOutAgain) {
    Choose(kPointer);
    Click(score.PointOf(1200, 35, stave));
    const int tick = score.context.GetMarkerTick();
    const TPoint before = score.window->GetMarkerPoint();
    ASSERT_EQ(before.x, score.window->TickToX(tick, 1));
    // Seven sharps at the start take room before every bar of the line.
    auto key = CreateKeySig(zt::ModelServices{&score.context, score.song, score.notifier, score.context.GetUndoManager()},
                            stave, 0, KeyRecord{7, 0, 0});
    score.song->GetKeySigList()->Attach(key);
    score.window->RebuildPage();
    score.Repaint();
    const TPoint after = score.window->GetMarkerPoint();
    EXPECT_NE(after.x, before.x) << "the line's bars moved";
    EXPECT_EQ(after.x, score.window->TickToX(tick, 1));
    EXPECT_EQ(score.context.GetMarkerTick(), tick);
}

// ---------------------------------------------------------------- the context menu

struct ShownMenu {
    std::vector<std::string> enabled;
    TPoint at;
};

ShownMenu OpenedMenu(const std::function<void()>& act) {
    ShownMenu shown;
    owl::TDriverScope<owl::TPopupMenuDriver> driver([&](const owl::TMenu& menu, const TPoint& point) {
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            const auto position = static_cast<UINT>(i);
            const UINT state = menu.GetMenuState(position, MF_BYPOSITION);
            if ((state & (MF_SEPARATOR | MF_GRAYED)) == 0)
                shown.enabled.push_back(menu.GetMenuString(position, MF_BYPOSITION));
        }
        shown.at = point;
        return 0u;
    });
    act();
    return shown;
}

TEST_F(ToolPage, ARightClickOnEmptyPaperOffersOnlyWhatNeedsNoSelection) {
    score.context.SetClipboardFormat(RegisterClipboardFormatA("ztw"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    // The connecting tools have no menu; the right button still ends with the pointer.
    Choose(kTie);
    EXPECT_TRUE(OpenedMenu([&] { RightClick(Paper()); }).enabled.empty());
    EXPECT_EQ(Tool()->GetType(), kPointer);

    const auto empty = OpenedMenu([&] { RightClick(Paper()); });
    EXPECT_EQ(empty.enabled, (std::vector<std::string>{"Select All", "Select..."}));
    TPoint screen = score.ToClient(Paper());
    score.window->ClientToScreen(screen);
    EXPECT_EQ(empty.at, screen) << "the menu opens where the mouse is";

    // With our data on the clipboard, pasting is offered too.
    ASSERT_TRUE(OpenClipboard(nullptr));
    const char path[] = "/tmp/copied.ztw";
    HGLOBAL block = GlobalAlloc(0, sizeof path);
    std::copy(std::begin(path), std::end(path), static_cast<char*>(GlobalLock(block)));
    GlobalUnlock(block);
    ASSERT_NE(SetClipboardData(score.context.GetClipboardFormat(), block), nullptr);
    CloseClipboard();
    const auto pasting = OpenedMenu([&] { RightClick(Paper()); });
    EXPECT_EQ(pasting.enabled, (std::vector<std::string>{"Paste", "Paste Special", "Select All", "Select..."}));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();

    // With a selection every command but pasting is there.
    notes[1]->Select();
    const auto selected = OpenedMenu([&] { RightClick(Paper()); });
    EXPECT_EQ(selected.enabled.size(), 17u);
    EXPECT_EQ(selected.enabled.front(), "Cut");
    EXPECT_EQ(selected.enabled.back(), "Play Selected");
}

TEST(PointerContextMenu, ItemsInOrderWithTheirCommands) {
    const auto menu = PointerTool::MakeContextMenu(false, true);
    std::vector<std::pair<UINT, std::string>> items;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const auto position = static_cast<UINT>(i);
        items.emplace_back(menu.GetMenuItemID(i), menu.GetMenuString(position, MF_BYPOSITION));
    }
    using namespace zt::cmd;
    const std::vector<std::pair<UINT, std::string>> expected{{kEditCut, "Cut"},
                                                             {kEditCopy, "Copy"},
                                                             {kEditPaste, "Paste"},
                                                             {kPasteSpecial, "Paste Special"},
                                                             {kEditClear, "Clear"},
                                                             {0, ""},
                                                             {kSelectAll, "Select All"},
                                                             {kSelect, "Select..."},
                                                             {kDeselectAll, "Deselect All"},
                                                             {0, ""},
                                                             {kEditSelectedNotes, "Edit Selected"},
                                                             {0, ""},
                                                             {kBeamTool, "Beam"},
                                                             {kTieTool, "Tie"},
                                                             {kSlurTool, "Slur"},
                                                             {kTupletTool, "Tuplet"},
                                                             {0, ""},
                                                             {kQuantise, "Quantise"},
                                                             {kTranspose, "Transpose"},
                                                             {kShift, "Shift"},
                                                             {kCompressExpand, "Compress/Expand"},
                                                             {kAutoLayout, "Auto Layout"},
                                                             {0, ""},
                                                             {kPlaySelection, "Play Selected"}};
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (expected[i].first == 0) {
            EXPECT_EQ(menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR) << i;
        } else {
            EXPECT_EQ(items[i], expected[i]) << i;
        }
    }
}

// ---------------------------------------------------------------- connecting

TEST_F(ToolPage, ATieDraggedFromALaterNoteToAnEarlierOneTiesTheEarlierToTheLater) {
    // Same pitch, one after the other: the tie asks nothing.
    notes[1]->SetTone(35);
    score.song->ClearUndoHistory();
    Choose(kTie);
    const std::string before = Dump();
    MessageBoxRecorder boxes;
    Press(At(notes[1]));
    Move(At(notes[0]));
    score.Save("tie_dragged");
    Release(At(notes[0]));
    EXPECT_EQ(boxes.Count(), 0u);
    owl::TDialogTester::Pump();
    score.Save("tie_made");
    const auto tie = std::dynamic_pointer_cast<Tie>(notes[0]->GetTieRight());
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(notes[1]->GetTieLeft(), tie);
    EXPECT_EQ(tie->GetFromNote(), notes[0]);
    EXPECT_EQ(tie->GetToNote(), notes[1]);
    EXPECT_EQ(UndoName(), "Tie Notes");
    EXPECT_NE(Dump().find("Tie id"), std::string::npos);
    ExpectUndoAndRedo(before);
}

TEST_F(ToolPage, ASlurJoinsTheNotesInTimeOrderAndUndoesAsOneStep) {
    Choose(kSlur);
    const std::string before = Dump();
    Drag(At(notes[3]), At(notes[1]));
    const auto slur = std::dynamic_pointer_cast<Slur>(notes[1]->GetSlurRight());
    ASSERT_NE(slur, nullptr);
    EXPECT_EQ(slur->GetToNote(), notes[3]);
    EXPECT_EQ(UndoName(), "Slur Selected Notes");
    ExpectUndoAndRedo(before);
}

TEST_F(ToolPage, ABeamJoinsTwoQuaversAndUndoesAsOneStep) {
    Choose(kBeam);
    const std::string before = Dump();
    Drag(At(notes[0]), At(notes[1]));
    const auto beam = std::dynamic_pointer_cast<Beam>(notes[0]->GetBeam());
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(notes[1]->GetBeam(), beam);
    EXPECT_EQ(UndoName(), "Beam Notes");
    ExpectUndoAndRedo(before);
}

TEST_F(ToolPage, RefusedPressesAndDropsSayWhyAndChangeNothing) {
    struct Case {
        int tool;
        bool fromRest;  // pressed on the rest, else dropped on it
        const char* text;
    };
    const Case cases[] = {
        {kBeam, false, "Can't beam to that object."},
        {kBeam, true, "Can't beam from that object."},
    };
    const std::string before = Dump();
    for (const auto& c : cases) {
        Choose(c.tool);
        const auto pixels = score.Pixels();
        MessageBoxRecorder boxes;
        if (c.fromRest) {
            // On to empty paper: the refused press is a press on paper, and this band holds nothing
            // (above the rest lies the room the first line gives the stave's title).
            Drag(At(rest), PixelsAway(At(rest), 30, 30));
        } else {
            Drag(At(notes[3]), At(rest));
        }
        ASSERT_EQ(boxes.Count(), 1u) << c.text;
        EXPECT_EQ(boxes.Shown()[0].text, c.text);
        EXPECT_EQ(boxes.Shown()[0].caption, "Zentavo");
        EXPECT_NE(boxes.Shown()[0].style & MB_ICONWARNING, 0u);
        EXPECT_EQ(Dump(), before) << c.text;
        owl::TDialogTester::Pump();
        EXPECT_EQ(score.Pixels(), pixels) << c.text << ": no line or handle is left behind";
    }
    // The curves start only at objects placed by pitch.
    for (const auto& [tool, text] :
         {std::pair{kTie, "Can't tie from that object."}, std::pair{kSlur, "Can't slur from that object."},
          std::pair{kTuplet, "Can't tripletise from that object."}}) {
        Choose(tool);
        MessageBoxRecorder boxes;
        Drag(At(clef), PixelsAway(At(clef), 30, -30));
        ASSERT_EQ(boxes.Count(), 1u) << text;
        EXPECT_EQ(boxes.Shown()[0].text, text);
        EXPECT_EQ(Dump(), before) << text;
    }
}

TEST_F(ToolPage, ADragBackOntoThePressIsAClickAndLeavesNoLineBehind) {
    Choose(kTie);
    const auto before = score.Pixels();
    const TPoint at = At(notes[2]);
    Press(at);
    Move(PixelsAway(at, 30, 0));
    EXPECT_TRUE(Tool()->IsDragging());
    EXPECT_NE(score.Pixels(), before) << "the dotted line shows";
    Release(at);
    owl::TDialogTester::Pump();  // the press's handle goes with a repaint of its square
    EXPECT_EQ(score.Pixels(), before);
    EXPECT_EQ(notes[2]->GetTieRight(), nullptr);
}

TEST_F(ToolPage, ARefusedJoinShowsItsOwnMessageInsideItsUndoOperation) {
    auto other = MakeTrack(zt::ModelServices{&score.context, {}, score.notifier, score.context.GetUndoManager()},
                           "Flute", 1, 0, "Flute", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    score.song->GetTrackList()->AddTrack(other);
    notes[0]->SetTrack(other);
    notes[1]->SetTone(35);
    score.song->ClearUndoHistory();
    Choose(kTie);
    const std::string before = Dump();
    MessageBoxRecorder boxes;
    Drag(At(notes[1]), At(notes[0]));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Notes are on different tracks.");
    EXPECT_EQ(UndoName(), "Tie Notes");
    EXPECT_EQ(Dump(), before);
}

TEST_F(ToolPage, DecliningTheTiesQuestionSaysItCannotTieToThatObject) {
    Choose(kTie);
    const std::string before = Dump();
    RecordingUserDialogs person;
    person.warningOk = false;
    MessageBoxRecorder boxes;
    Drag(At(notes[1]), At(notes[2]));  // D to E: different pitches
    EXPECT_EQ(person.Texts(), std::vector<std::string>{"Notes have different pitches. Tie anyway?"});
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Can't tie to that object.");
    EXPECT_EQ(Dump(), before);
}

TEST_F(ToolPage, ATupletDraggedOverThreeQuaversFitsThemIntoTheDialogsCount) {
    // A current track, so that none has to be chosen with a warning.
    score.song->GetTrackList()->SetCurrentTrackByName("Piano");
    Choose(kTuplet);
    const std::string before = Dump();
    int shown = 0;
    std::string offered;
    auto person = AnswerDialogs(shown, {[&](owl::TDialog&, owl::TDialogTester& t) {
                                    offered = t.Text(dlg::TupletDlg::kNotesId) + "/" + t.Text(dlg::TupletDlg::kSpanId);
                                    t.Press(IDOK);
                                }},
                                dlg::TupletDlg::kResourceId);
    Drag(At(notes[2]), At(notes[0]));
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(offered, "3/2") << "three quavers counted from the first to the last";
    const auto tuplet = std::dynamic_pointer_cast<Triplet>(notes[0]->GetTripletRight());
    ASSERT_NE(tuplet, nullptr);
    EXPECT_EQ(notes[2]->GetTripletLeft(), tuplet);
    // Every note of the run is fitted, the middle one too; the one after stays.
    EXPECT_NE(notes[0]->GetDurationOffset(), 0);
    EXPECT_EQ(notes[1]->GetDurationOffset(), notes[0]->GetDurationOffset());
    EXPECT_EQ(notes[2]->GetDurationOffset(), notes[0]->GetDurationOffset());
    EXPECT_EQ(notes[3]->GetDurationOffset(), 0);
    EXPECT_EQ(notes[3]->GetTick(), 360);
    EXPECT_EQ(UndoName(), "Tripletise Selected Notes");
    ExpectUndoAndRedo(before);
}

// Quavers placed on the triplet grid (80 ticks apart) are a triplet already: the dialog
// counts three in the time of two, and OK shortens them where they stand.
TEST_F(ToolPage, ATupletOverNotesOnTheTripletGridCountsAndFitsThemOnce) {
    score.song->GetTrackList()->SetCurrentTrackByName("Piano");
    notes[1]->SetTick(80);
    notes[2]->SetTick(160);
    score.song->ClearUndoHistory();
    score.window->RebuildPage();
    score.Repaint();
    Choose(kTuplet);
    int shown = 0;
    std::string offered;
    auto person = AnswerDialogs(shown, {[&](owl::TDialog&, owl::TDialogTester& t) {
                                    offered = t.Text(dlg::TupletDlg::kNotesId) + "/" + t.Text(dlg::TupletDlg::kSpanId);
                                    t.Press(IDOK);
                                }},
                                dlg::TupletDlg::kResourceId);
    Drag(At(notes[0]), At(notes[2]));
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(offered, "3/2");
    for (const auto& [index, tick] : {std::pair{0, 0}, {1, 80}, {2, 160}}) {
        EXPECT_EQ(notes[index]->GetTick(), tick) << index;
        EXPECT_EQ(notes[index]->GetDurationOffset(), -40) << index;
    }
    EXPECT_EQ(notes[3]->GetDurationOffset(), 0);
}

TEST_F(ToolPage, ABandWithAConnectingToolJoinsTheNotesItSelects) {
    for (const auto& note : notes) note->SetTone(35);
    score.song->ClearUndoHistory();
    score.song->GetTrackList()->SetCurrentTrackByName("Piano");
    const int space = score.context.GetWidth();
    const TPoint first = At(notes[0]);
    const TPoint third = At(notes[2]);
    struct Case {
        int tool;
        const char* operation;
        std::function<bool()> joined;  // the first three notes joined, the fourth not
    };
    const auto chain = [&](auto link) {
        return link(notes[0]) && link(notes[1]) && !link(notes[2]) && !link(notes[3]);
    };
    const Case cases[] = {
        {kTie, "Tie Selected Notes", [&] { return chain([](const auto& n) { return n->GetTieRight() != nullptr; }); }},
        {kSlur, "Slur Selected Notes",
         [&] { return notes[0]->GetSlurRight() && notes[0]->GetSlurRight() == notes[2]->GetSlurLeft(); }},
        {kBeam, "Beam Selected Notes",
         [&] { return notes[0]->GetBeam() && notes[2]->GetBeam() == notes[0]->GetBeam() && !notes[3]->GetBeam(); }},
        {kTuplet, "Tripletise Selected Notes",
         [&] { return notes[0]->GetTripletRight() && notes[0]->GetTripletRight() == notes[2]->GetTripletLeft(); }},
    };
    const std::string before = Dump();
    for (const auto& c : cases) {
        Choose(c.tool);
        int shown = 0;
        auto person = AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) { t.Press(IDOK); }},
                                    dlg::TupletDlg::kResourceId);
        Drag({first.x - space, first.y - 2 * space}, {third.x + space, third.y + 2 * space});
        EXPECT_TRUE(c.joined()) << c.operation;
        EXPECT_EQ(UndoName(), c.operation);
        EXPECT_EQ(shown, c.tool == kTuplet ? 1 : 0) << c.operation;
        score.song->Undo();
        EXPECT_EQ(Dump(), before) << c.operation;
        score.song->GetSelectList()->Clear();
    }
}

}  // namespace
}  // namespace zt::test
