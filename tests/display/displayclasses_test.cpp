// The drawing classes of notes, beams, ties, tuplets, MIDI events and guitar chords: which one
// the factory makes for a kind once they are installed, that they draw through their objects in
// the track's colour, and the drag feedback of beams and ties.
#include <gtest/gtest.h>

#include <typeinfo>

#include "display/displaybeam.h"
#include "display/displayclasses.h"
#include "display/displayevent.h"
#include "display/displayguitartab.h"
#include "display/displaynote.h"
#include "display/displaytie.h"
#include "notes/beam.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/tie.h"
#include "song/displayobjecttype.h"
#include "support/canvas.h"
#include "support/notation_canvas.h"
#include "support/note_world.h"
#include "support/page_view.h"

namespace zt::test::display_classes {

using Kind = DisplayObjectType;

// Each case builds its model objects in world, wraps one of them with Made and drives the
// resulting drawing object directly. What was drawn is then read back in one of two ways: as
// pixels on a Canvas or NotationCanvas, or as the text entries the page view collects in
// page.calls. The installed drawing classes outlast a single case, so the fixture sets them up
// again when it is torn down.
class DisplayClasses : public ::testing::Test {
protected:
    DisplayClasses() {
        page.lineEnd = 3840;
        world.context.SetPageView(&page);
    }
    ~DisplayClasses() override {
        // Members die in reverse order, so page goes before world. Clearing the pointer here keeps
        // the context from holding the address of a dead page while world is torn down.
        world.context.SetPageView(nullptr);
        // A case may take them away; the cases after it have them as the program does.
        InstallDisplayClasses();
    }
    // Position and rectangle are fixed, so a case varies only the kind and the object. Without an
    // object the result serves to check the type made and its position.
    std::shared_ptr<IDisplayable> Made(int kind, const std::shared_ptr<MusicObjectImpl>& object = nullptr) {
        return CreateDisplayObject({100, 200}, {0, 0, 300, 400}, object, kind, nullptr, -1);
    }

    NoteWorld world;
    TestPageView page;
};

TEST_F(DisplayClasses, EachKindGetsItsDrawingClass) {
    // The type is held by reference because std::type_info cannot be copied. typeid compares the
    // exact dynamic type, so a base class in place of the expected one fails; the last two rows
    // are kinds that get the plain DisplayObject.
    const struct {
        int kind;
        const std::type_info& made;
    } cases[] = {
        {Kind::Note, typeid(DisplayNote)},
        {Kind::NoteAccident, typeid(DisplayNote)},
        {Kind::NoteLedgerLines, typeid(DisplayNote)},
        {Kind::Tie, typeid(DisplayTie)},
        {Kind::TieLeft, typeid(DisplayTie)},
        {Kind::Triplet, typeid(DisplayTriplet)},
        {Kind::Beam, typeid(DisplayBeam)},
        {Kind::BeamRight, typeid(DisplayBeam)},
        {Kind::MidiEvent, typeid(DisplayEvent)},
        {132, typeid(DisplayChannelPressure)},
        {133, typeid(DisplayPitchWheel)},
        {134, typeid(DisplaySysEx)},
        {Kind::GuitarTab, typeid(DisplayGuitarTab)},
        {Kind::GuitarTabName, typeid(DisplayGuitarTab)},
        {Kind::Slur, typeid(DisplayObject)},
        {Kind::Clef, typeid(DisplayObject)},
    };
    for (const auto& c : cases) {
        const auto object = Made(c.kind);
        // Stops the case before the next lines dereference a null result.
        ASSERT_TRUE(object) << c.kind;
        EXPECT_EQ(typeid(*object), c.made) << c.kind;
        EXPECT_EQ(object->GetPosition(), owl::TPoint(100, 200)) << c.kind;
    }
    // With the classes taken away even a note kind falls back to the plain DisplayObject.
    UninstallDisplayClasses();
    EXPECT_EQ(typeid(*Made(Kind::Note)), typeid(DisplayObject));
}

TEST_F(DisplayClasses, ANoteHeadDrawsThroughItsNoteInTheTracksColour) {
    world.track->SetColor(RGB(200, 0, 0));
    auto note = world.Listed({.tick = 480, .tone = 41});
    const auto head = Made(Kind::Note, note);
    Canvas canvas(60, 60);
    auto& dc = canvas.Dc();
    // The mode must be set first, because Windows ignores extents set in the default mode. Ten
    // logical units then make one pixel, which brings the head's position (100, 200) to pixel (10,
    // 20), inside the 60 by 60 canvas.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt({10, 10});
    dc.SetViewportExt({1, 1});
    const owl::TFont music(MusicFontFor(100));
    dc.SelectObject(static_cast<HFONT>(music));
    dc.SetTextAlign(TA_BASELINE);
    head->Draw(dc);
    // The limits leave room for shades blended at the glyph's edge: the full colour (200, 0, 0)
    // passes, black fails on red and white fails on green.
    EXPECT_GT(canvas.CountPixels([](owl::TColor c) { return c.Red() > 150 && c.Green() < 80; }), 20)
        << "the head in the track's red";
    EXPECT_EQ(dc.GetTextColor(), owl::TColor::Black) << "the caller's colour is put back";

    // A hidden note draws nothing.
    Canvas hidden(60, 60);
    NoteFlags flags = note->GetFlags();
    flags.m_visible = false;
    note->SetFlagsUnrecorded(flags);
    head->Draw(hidden.Dc());
    EXPECT_EQ(hidden.CountInk(), 0);
}

TEST_F(DisplayClasses, EventLabelsComeFromTheirEvents) {
    auto controller = CreateEvent(world.Services(), world.track, world.stave, 0, 0, 0xB0, {7, 100});
    auto pressure = CreateChannelPressure(world.Services(), world.track, world.stave, 0, 0, 0xD0, {99});
    auto empty = CreateEvent(world.Services(), world.track, world.stave, 0, 0, 0xB0, {});
    // The reference cast throws if the factory made a class not derived from DisplayEvent. The
    // label is the first data byte, 7, and not the second, 100.
    EXPECT_EQ(dynamic_cast<DisplayEvent&>(*Made(Kind::MidiEvent, controller)).GetLabel(), "7");
    // This label is a fixed text; the data byte 99 does not appear in it.
    EXPECT_EQ(dynamic_cast<DisplayEvent&>(*Made(132, pressure)).GetLabel(), "CP");
    EXPECT_EQ(dynamic_cast<DisplayEvent&>(*Made(Kind::MidiEvent, empty)).GetLabel(), "") << "no data, no number";
}

TEST_F(DisplayClasses, DraggingATieHandleShowsTheCurvesGuideLinesAndATieHasNoOutline) {
    auto from = world.Listed({.tick = 480, .tone = 41});
    auto to = world.Listed({.tick = 960, .tone = 41});
    auto tie = CreateTie(world.Services(), world.track, world.stave, from, to, 0, 0, 0, 10);
    const auto shown = Made(Kind::Tie, tie);
    Canvas canvas(10, 10);
    page.calls.clear();
    // The part being dragged is named by the last argument, TieRight, although the object was made
    // with kind Tie.
    shown->DrawPart(canvas.Dc(), {700, 600}, 600, 30, world.stave, Kind::TieRight);
    // The expected curve comes from the tie itself, for the same pointer and part. The first
    // recorded call must contain the x of its start control point and the second that of its end
    // control point.
    const auto guide = tie->ComputeCurve(700, 600, Kind::TieRight, true);
    ASSERT_EQ(page.calls.size(), 2u);
    EXPECT_NE(page.calls[0].find(std::to_string(guide.startControl.x)), std::string::npos) << page.calls[0];
    EXPECT_NE(page.calls[1].find(std::to_string(guide.endControl.x)), std::string::npos) << page.calls[1];
    page.calls.clear();
    shown->DrawOutline(canvas.Dc(), {700, 600}, 600, 30, world.stave, Kind::Tie);
    EXPECT_TRUE(page.calls.empty());
}

TEST_F(DisplayClasses, DraggingABeamEndMovesThatEndAlone) {
    auto first = world.Listed({.tick = 480, .tone = 41, .duration = 120});
    auto last = world.Listed({.tick = 720, .tone = 41, .duration = 120});
    auto beam = CreateBeam(world.Services(), world.track, world.stave, 0, 0, Note::kStemUp);
    first->JoinBeam(beam);
    last->JoinBeam(beam);
    // The direction and geometry are computed after both notes have joined, so that the end
    // heights read below belong to the complete beam before the drag.
    beam->SetStemDirection(Note::kStemUp);
    beam->ComputeGeometry();
    const int yFirst = beam->StepToY(world.stave, 480, beam->GetLeftEnd());
    const int yLast = beam->StepToY(world.stave, 720, beam->GetRightEnd());
    const auto shown = Made(Kind::BeamLeft, beam);
    Canvas canvas(10, 10);
    page.calls.clear();
    shown->DrawPart(canvas.Dc(), {480, 0}, 480, 50, world.stave, Kind::BeamLeft);
    ASSERT_EQ(page.calls.size(), 4u) << "four dotted edges";
    // The height follows from the display pitch argument, 50, and not from the y of the point
    // passed, which is 0: 1000 - 50 * 50 = -1500.
    const int yPointer = 1000 - 50 * 50;
    // Both ends are shifted by the same 65 units, giving 545 and 785. The first edge must run from
    // (545, -1500) to (785, yLast).
    const int x1 = 480 + 65;
    const int x2 = 720 + 65;
    EXPECT_NE(page.calls[0].find(std::to_string(x1) + "," + std::to_string(yPointer)), std::string::npos)
        << page.calls[0];
    EXPECT_NE(page.calls[0].find(std::to_string(x2) + "," + std::to_string(yLast)), std::string::npos)
        << page.calls[0] << " keeps the right end at " << yLast << " (left was " << yFirst << ")";
}

TEST_F(DisplayClasses, TheDraggedNoteShowsDoubleSignsTwiceAndAWholeNoteWithoutAStem) {
    // A semibreve with a double flat, dragged to display pitch 10 (y 500) at tick 480.
    auto note = world.Listed({.tick = 480, .tone = 41, .sharpOrFlat = 5, .duration = 960});
    const auto shown = Made(Kind::Note, note);
    NotationCanvas drawn(2000, 1000, 100);
    shown->DrawPart(drawn.Dc(), {480, 500}, 480, 10, world.stave, Kind::Note);
    NotationCanvas expected(2000, 1000, 100);
    // The head lands at 480 - 65 - 75 = 340, and the two flats at 240 and 140, each 100 further
    // left. All stand at y 550, 50 more than the dragged position. No stem is put on the expected
    // canvas, so one drawn by DrawPart would make the pictures differ.
    const int headX = 480 - 65 - 75;
    expected.Glyph(97, headX, 550);
    expected.Glyph(110, headX - 100, 550);
    expected.Glyph(110, headX - 200, 550);
    EXPECT_TRUE(drawn.SameAs(expected));

    // The part itself shows one flat.
    NotationCanvas part(2000, 1000, 100);
    part.Draw(*note, {.kind = Kind::NoteAccident, .position = {480, 500}});
    NotationCanvas one(2000, 1000, 100);
    // Drawn as a part, the sign stands 50 left of the given position, 480 - 50 = 430, with the
    // same 50 added to y.
    one.Glyph(110, 430, 550);
    EXPECT_TRUE(part.SameAs(one));
}

}  // namespace zt::test::display_classes
