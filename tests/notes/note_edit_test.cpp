// Editing a note: the velocity, duration and after-touch texts, flips, moves that keep or
// break ties and beams, the Edit Note and Edit Selected records, and selecting by criteria.
// Undo of every edit gives back each touched object exactly.
#include <gtest/gtest.h>

#include <sstream>

#include <boost/lexical_cast.hpp>

#include "core/appsettings.h"
#include "core/editnoteargs.h"
#include "core/editselectedargs.h"
#include "core/enumnames.h"
#include "core/iselectlist.h"
#include "notation/highoctaveregion.h"
#include "notation/lowoctaveregion.h"
#include "notes/beam.h"
#include "notes/eventimpl.h"
#include "notes/inoteeditor.h"
#include "song/connectorfactory.h"
#include "support/log_capture.h"
#include "support/note_world.h"
#include "support/page_view.h"

namespace zt::test {
namespace {

// Answers as told and records which dialog was asked for.
struct FakeNoteEditor : INoteEditor {
    bool EditNote(const std::shared_ptr<Note>&) override { return Record("note"); }
    bool EditAccidental(const std::shared_ptr<Note>&) override { return Record("accidental"); }
    bool EditEvent(const std::shared_ptr<EventImpl>&) override { return Record("event"); }
    bool Record(const std::string& call) {
        calls.push_back(call);
        return answer;
    }
    bool answer = true;
    std::vector<std::string> calls;
};

class NoteEditTest : public ::testing::Test {
protected:
    // Each note's dump line and every field an edit may touch, with the ids its links hold.
    static std::string Dump(const std::vector<std::shared_ptr<Note>>& notes) {
        std::ostringstream out;
        for (const auto& note : notes) {
            note->Dump(out);
            out << note->GetTick() << " " << note->GetTone() << " " << note->GetSharpOrFlat() << " "
                << note->GetDuration() << " " << int(note->GetChannel()) << " " << note->GetPatch() << " "
                << note->GetStemDirection() << " " << note->IsHeadFlipped() << " " << note->GetHeadKind() << " "
                << note->GetArticulation() << " " << note->IsGraceNote() << " " << note->GetTripletNote() << " "
                << note->IsTailHidden() << " " << note->GetPlayStartOffset() << " " << note->GetDurationOffset() << " "
                << note->GetXOffset() << " " << (note->GetStave() ? note->GetStave()->GetName() : "-") << " |";
            for (const auto& point : note->GetAfterTouches())
                out << " " << point.GetOffset() << ":" << point.GetValue();
            out << " | links";
            for (const auto& link : {note->GetTieLeft(), note->GetTieRight(), note->GetSlurLeft(), note->GetSlurRight(),
                                     note->GetTripletLeft(), note->GetTripletRight(), note->GetBeam()}) {
                const auto* object = dynamic_cast<const MusicObjectImpl*>(link.get());
                out << " " << (object ? object->GetId() : 0);
            }
            out << "\n";
        }
        return out.str();
    }
    bool InExtras(const std::shared_ptr<zt::ITieable>& object) {
        auto persistable = std::dynamic_pointer_cast<zt::IPersistable>(object);
        return persistable && world.song->GetExtrasList()->Contains(persistable);
    }
    std::shared_ptr<Beam> BeamOf(const std::shared_ptr<Note>& note) {
        return std::dynamic_pointer_cast<Beam>(note->GetBeam());
    }
    // Quavers at 0, 120, 240... joined in one beam.
    std::vector<std::shared_ptr<Note>> Beamed(int count) {
        std::vector<std::shared_ptr<Note>> notes;
        for (int i = 0; i < count; ++i) notes.push_back(world.Listed({.tick = 120 * i, .duration = 120}));
        for (int i = 1; i < count; ++i) EXPECT_EQ(notes[0]->BeamTo(notes[i], false), 0);
        world.Forget();
        return notes;
    }
    void SetVariableVelocity(bool on) { world.context.GetAppSettings()->variableVelocity = on; }

    NoteWorld world;
};

TEST_F(NoteEditTest, VelocityTexts) {
    struct Case {
        bool variable;
        int velocity;
        const char* text;
        int expected;
    } cases[] = {
        {false, 120, "+10", 127}, {false, 5, "-10", 0}, {false, 64, "100", 100}, {false, 64, "300", 127},
        {true, 120, "+10", 127},  {true, 5, "-10", 0},  {true, 64, "90", 90},
    };
    for (const auto& c : cases) {
        SetVariableVelocity(c.variable);
        auto note = world.Listed({.velocity = c.velocity});
        note->SetVelocityFromText(c.text);
        EXPECT_EQ(note->GetVelocity(), c.expected) << c.text << (c.variable ? " variable" : "");
    }
}

TEST_F(NoteEditTest, AnEmptyVelocityTextTakesNoSnapshotAndABadNumberRaises) {
    for (bool variable : {false, true}) {
        SetVariableVelocity(variable);
        auto note = world.Listed({.velocity = 80});
        world.NextOperation();
        const int records = world.Store().GetUndoCount();
        note->SetVelocityFromText("");
        EXPECT_EQ(note->GetVelocity(), 80);
        EXPECT_EQ(world.Store().GetUndoCount(), records);
        EXPECT_THROW(note->SetVelocityFromText("+x"), boost::bad_lexical_cast);
    }
}

TEST_F(NoteEditTest, AVelocityRangeRampsAcrossTheSelection) {
    SetVariableVelocity(true);
    std::vector<std::shared_ptr<Note>> notes;
    for (int tick : {0, 480, 960}) {
        notes.push_back(world.Listed({.tick = tick}));
        notes.back()->Select();
    }
    for (auto& note : notes) note->SetVelocityFromText("40-100");
    EXPECT_EQ(notes[0]->GetVelocity(), 40);
    EXPECT_EQ(notes[1]->GetVelocity(), 70);
    EXPECT_EQ(notes[2]->GetVelocity(), 100);
}

TEST_F(NoteEditTest, ARangeOverNotesAtOneTickGivesEachTheFirstValue) {
    SetVariableVelocity(true);
    auto a = world.Listed({.tick = 480, .tone = 35}), b = world.Listed({.tick = 480, .tone = 37});
    a->Select();
    b->Select();
    a->SetVelocityFromText("40-100");
    b->SetVelocityFromText("40-100");
    EXPECT_EQ(a->GetVelocity(), 40);
    EXPECT_EQ(b->GetVelocity(), 40);
}

TEST(AfterTouchText, IsCutAtSeparatorsAndReadInHex) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> points;
    } cases[] = {
        {"10:7F, 20:180", {{0x10, 0x7F}, {0x20, 0x80}}},
        {"10", {}},
        {"", {}},
        {"1:2;3:4-5:6\t7:8  9:A", {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}},
        {"zz:12 0004:FF ", {{0, 0x12}, {4, 0xFF}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, int>> parsed;
        for (const auto& point : ParseAfterTouchList(c.text)) parsed.emplace_back(point.GetOffset(), point.GetValue());
        EXPECT_EQ(parsed, c.points) << c.text;
    }
}

TEST_F(NoteEditTest, DurationTexts) {
    const int crotchet = world.context.GetDurationNames()->FindDuration("Crotchet");
    ASSERT_GT(crotchet, 0);
    auto note = world.Listed({.duration = 240});
    note->SetDurationFromText("+120", 0);
    EXPECT_EQ(note->GetDuration(), 360);
    note->SetDurationFromText("-60", 0);
    EXPECT_EQ(note->GetDuration(), 300);
    note->SetDurationFromText("Crotchet", 0);
    EXPECT_EQ(note->GetDuration(), crotchet);
    note->SetDurationFromText("100", 0);
    EXPECT_EQ(note->GetDuration(), 100);
    EXPECT_THROW(note->SetDurationFromText("Crochet", 0), boost::bad_lexical_cast);
    EXPECT_EQ(note->GetDuration(), 100);
}

TEST_F(NoteEditTest, ABeamedQuaverMadeACrotchetLeavesTheBeamAndAnEmptyBeamTheSong) {
    auto notes = Beamed(2);
    auto beam = BeamOf(notes[0]);
    ASSERT_TRUE(beam);
    const auto before = Dump(notes);
    world.NextOperation();
    notes[0]->SetDuration(240, 0);
    EXPECT_FALSE(notes[0]->GetBeam());
    EXPECT_EQ(beam->GetLiveNotes().size(), 1u);
    EXPECT_TRUE(InExtras(beam));
    notes[1]->SetDuration(60, 0);
    EXPECT_EQ(notes[1]->GetBeam(), beam) << "a shorter note stays beamed";
    notes[1]->SetDuration(480, 0);
    EXPECT_TRUE(beam->GetLiveNotes().empty());
    EXPECT_FALSE(InExtras(beam));
    world.song->Undo();
    EXPECT_EQ(Dump(notes), before);
    EXPECT_TRUE(InExtras(beam));
    EXPECT_EQ(beam->GetLiveNotes().size(), 2u);
}

TEST_F(NoteEditTest, MovingATiesEndNoteBeforeItsStartBreaksTheTie) {
    auto a = world.Listed({.tick = 0}), b = world.Listed({.tick = 240});
    ASSERT_EQ(a->TieTo(b), 0);
    const auto tie = a->GetTieRight();
    world.Forget();
    const auto before = Dump({a, b});
    world.NextOperation();
    b->MoveToTick(0);
    EXPECT_FALSE(a->GetTieRight());
    EXPECT_FALSE(b->GetTieLeft());
    EXPECT_FALSE(InExtras(tie));
    bool removed = false;
    for (const auto& record : world.notifier.actions) {
        removed |=
            record.action == ActionType::Removed && record.object.get() == dynamic_cast<IPersistable*>(tie.get());
    }
    EXPECT_TRUE(removed);
    world.song->Undo();
    EXPECT_EQ(Dump({a, b}), before);
    EXPECT_TRUE(InExtras(tie));
}

TEST_F(NoteEditTest, ATieHoldsWhileInOrderOrWhenItsOtherNoteMovesToo) {
    auto a = world.Listed({.tick = 0}), b = world.Listed({.tick = 240});
    ASSERT_EQ(a->TieTo(b), 0);
    b->MoveToTick(120);
    EXPECT_TRUE(b->GetTieLeft()) << "still after its start";
    a->Select();
    b->MoveToTick(0);
    EXPECT_TRUE(b->GetTieLeft()) << "the selected start note moves by the same command";
    world.track->SetEditable(false);
    a->MoveToTick(500);
    EXPECT_EQ(a->GetTick(), 0) << "a locked track refuses";
}

TEST_F(NoteEditTest, MovingABeamedNoteKeepsTheBeamInTickOrder) {
    auto notes = Beamed(3);
    notes[0]->MoveToTick(300);
    const auto order = BeamOf(notes[1])->GetLiveNotes();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), notes[0]);
}

TEST_F(NoteEditTest, DetachingANoteShrinksOrDissolvesItsBeamAndReleasesItsTie) {
    auto three = Beamed(3);
    const auto beam = BeamOf(three[0]);
    three[1]->DetachAttachments();
    EXPECT_FALSE(three[1]->GetBeam());
    EXPECT_EQ(beam->GetLiveNotes().size(), 2u);
    EXPECT_TRUE(InExtras(beam));

    auto two = Beamed(2);
    const auto small = BeamOf(two[0]);
    ASSERT_NE(small, beam);
    two[0]->DetachAttachments();
    EXPECT_FALSE(two[1]->GetBeam()) << "the other note's beam link is cleared";
    EXPECT_FALSE(InExtras(small));

    auto a = world.Listed({.tick = 2000}), b = world.Listed({.tick = 2240});
    ASSERT_EQ(a->TieTo(b), 0);
    const auto tie = a->GetTieRight();
    b->DetachAttachments();
    EXPECT_FALSE(a->GetTieRight());
    EXPECT_FALSE(InExtras(tie));
}

TEST_F(NoteEditTest, DeletingATiedBeamedNoteIsUndoneExactly) {
    auto notes = Beamed(2);
    auto tied = world.Listed({.tick = 240, .duration = 120});
    ASSERT_EQ(notes[1]->TieTo(tied), 0);
    const auto tie = notes[1]->GetTieRight();
    const auto beam = BeamOf(notes[0]);
    world.Forget();
    const auto before = Dump({notes[0], notes[1], tied});
    world.NextOperation();
    world.song->GetNoteList()->Detach(notes[1], 2);
    EXPECT_FALSE(InExtras(tie));
    EXPECT_FALSE(InExtras(beam));
    EXPECT_FALSE(notes[0]->GetBeam());
    EXPECT_FALSE(tied->GetTieLeft());
    world.song->Undo();
    EXPECT_EQ(Dump({notes[0], notes[1], tied}), before);
    EXPECT_TRUE(InExtras(tie));
    EXPECT_TRUE(InExtras(beam));
    EXPECT_EQ(beam->GetLiveNotes().size(), 2u);
}

TEST_F(NoteEditTest, DoubleClicksFlipTheStemTheHeadOrTheAccidental) {
    auto free = world.Listed({.stemDirection = Note::kStemUp});
    free->Activate(0, 0, 10);
    EXPECT_EQ(free->GetStemDirection(), Note::kStemDown);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Flip Note Stem");
    free->Activate(0, 0, 10);
    EXPECT_EQ(free->GetStemDirection(), Note::kStemUp);

    free->Activate(0, 0, 1100);
    EXPECT_FALSE(free->GetShowAccidental());
    EXPECT_EQ(world.Store().GetUndoDescription(), "Toggle SharpOrFlat");

    auto beamed = Beamed(2);
    const int stem = beamed[0]->GetStemDirection();
    beamed[0]->Activate(0, 0, 10);
    EXPECT_TRUE(beamed[0]->IsHeadFlipped());
    EXPECT_EQ(beamed[0]->GetStemDirection(), stem);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Flip Note Head");
}

TEST_F(NoteEditTest, EditNoteAppliesTheWholeRecordAndUndoGivesItAllBack) {
    auto bass = MakeStave(world.Services(), {}, "Bass", 1);
    world.song->GetStaveList()->AddStave(bass);
    auto note = world.Listed({.tick = 0, .tone = 35, .velocity = 100, .channel = 255});
    const auto before = Dump({note});
    dlg::EditNoteArgs args;
    args.beatText = "2:1:0";
    args.playStartOffset = -5;
    args.durationOffset = 7;
    args.horizontalOffset = 0;
    args.velocity = 90;
    args.channelText = "16";
    args.octave = 5;
    args.noteText = "E";
    args.accidentalIndex = 2;  // flat
    args.stemDown = true;
    args.headFlipped = true;
    args.drumHead = true;
    args.tripletNote = true;
    args.hideTail = true;
    args.accentText = "Tenuto";
    args.afterTouchText = "0010:7F 0020:40 ";
    args.trackName = "Piano";
    args.staveName = "Bass";
    args.patch = 12;
    args.durationText = "480";
    world.NextOperation();
    note->ApplyEditNote(args, false);
    EXPECT_EQ(note->GetTick(), 960);
    EXPECT_EQ(note->GetChannel(), 16) << "the number as given, not counted from 1";
    EXPECT_EQ(note->GetVelocity(), 90);
    EXPECT_EQ(note->GetDuration(), 480);
    EXPECT_EQ(note->GetPatch(), 12);
    EXPECT_EQ(note->GetTone(), 37);
    EXPECT_EQ(note->GetSharpOrFlat(), 2);
    EXPECT_EQ(note->GetStemDirection(), Note::kStemDown);
    EXPECT_EQ(note->GetHeadKind(), Note::kDrumHead);
    EXPECT_EQ(note->GetArticulation(), Note::kTenuto);
    EXPECT_EQ(note->GetTripletNote(), 1);
    EXPECT_TRUE(note->IsTailHidden());
    EXPECT_EQ(note->GetPlayStartOffset(), -5);
    EXPECT_EQ(note->GetStave(), bass);
    ASSERT_EQ(note->GetAfterTouchCount(), 2);
    EXPECT_EQ(note->GetAfterTouches()[0].GetValue(), 0x7F);
    world.song->Undo();
    EXPECT_EQ(Dump({note}), before) << "channel included";
}

TEST_F(NoteEditTest, EditNoteWithTheTrackChannelTextAndDetachBeam) {
    auto notes = Beamed(2);
    notes[0]->SetChannel(4);
    const auto before = Dump(notes);
    dlg::EditNoteArgs args;
    args.beatText = "1:1:0";
    args.channelText = kUseChannelFromLayerText;
    args.velocity = 100;
    args.octave = 5;
    args.noteText = "C";
    args.durationText = "120";
    args.patch = Note::kTrackPatch;
    args.accentText = "None";
    args.detachBeam = true;
    args.trackName = "Piano";
    args.staveName = "Treble";
    world.NextOperation();
    notes[0]->ApplyEditNote(args, false);
    EXPECT_EQ(notes[0]->GetChannel(), 255);
    EXPECT_FALSE(notes[0]->GetBeam());
    EXPECT_FALSE(notes[1]->GetBeam()) << "a beam of one note is dissolved";
    world.song->Undo();
    EXPECT_EQ(Dump(notes), before);
}

TEST_F(NoteEditTest, EditSelectedLeavesMultipleFieldsAndAppliesTheOthers) {
    world.context.GetSupportLists().patchNames = {"Piano", "Organ", "Strings"};
    auto note = world.Listed({.velocity = 100, .channel = 3});
    const auto before = Dump({note});
    world.NextOperation();
    note->ApplyEditSelected(dlg::EditSelectedArgs{}, false);
    EXPECT_EQ(Dump({note}), before);

    dlg::EditSelectedArgs args;
    args.velocityText = "+10";
    args.durationText = "Quaver";
    args.patchText = "Strings";
    args.channelText = "+1";
    args.stemDown = 1;
    args.headFlipped = 1;
    args.drumHead = 1;
    args.tripletNote = 1;
    args.graceNote = 1;
    args.articulationText = "Staccato";
    note->ApplyEditSelected(args, false);
    EXPECT_EQ(note->GetVelocity(), 110);
    EXPECT_EQ(note->GetDuration(), world.context.GetDurationNames()->FindDuration("Quaver"));
    EXPECT_EQ(note->GetPatch(), 2);
    EXPECT_EQ(note->GetChannel(), 4);
    EXPECT_EQ(note->GetStemDirection(), Note::kStemDown);
    EXPECT_TRUE(note->IsHeadFlipped());
    EXPECT_EQ(note->GetHeadKind(), Note::kDrumHead);
    EXPECT_EQ(note->GetTripletNote(), 1);
    EXPECT_EQ(note->IsGraceNote(), 1);
    EXPECT_EQ(note->GetArticulation(), Note::kStaccato);

    dlg::EditSelectedArgs more;
    more.channelText = kUseChannelFromLayerText;
    more.patchText = "Kazoo";
    LogCapture log;
    note->ApplyEditSelected(more, false);
    EXPECT_EQ(note->GetChannel(), 255);
    EXPECT_EQ(note->GetPatch(), 2);
    EXPECT_NE(log.Text().find("unable to find patch Kazoo in patch list"), std::string::npos);
    world.song->Undo();
    EXPECT_EQ(Dump({note}), before);
}

TEST_F(NoteEditTest, EditSelectedGraceBoxSkipsBeamedNotesAndTheBeamTakesTheStem) {
    auto notes = Beamed(2);
    dlg::EditSelectedArgs args;
    args.graceNote = 1;
    args.stemDown = 1;
    notes[0]->ApplyEditSelected(args, false);
    EXPECT_EQ(notes[0]->IsGraceNote(), 0);
    EXPECT_EQ(BeamOf(notes[0])->GetStemDirection(), Note::kStemDown);
    EXPECT_EQ(notes[1]->GetStemDirection(), Note::kStemDown);
}

TEST_F(NoteEditTest, EditSelectedPitchNeedsBothTexts) {
    auto note = world.Listed({.tone = 35});
    dlg::EditSelectedArgs args;
    args.octaveText = "6";
    note->ApplyEditSelectedPitch(args);
    EXPECT_EQ(note->GetTone(), 35);
    args.noteText = "D";
    args.accidental = 1;
    note->ApplyEditSelectedPitch(args);
    EXPECT_EQ(note->GetTone(), 43);
    EXPECT_EQ(note->GetSharpOrFlat(), MapFileAccidental(1));
}

TEST_F(NoteEditTest, SelectIfMatchingReadsDurationAndPatch) {
    auto crotchet = world.Listed({.tick = 0, .duration = 240});
    auto quaver = world.Listed({.tick = 240, .duration = 120});
    quaver->SetPatch(5);
    SongObjectFilter any{0, 10000, 0, 127, nullptr, nullptr};
    crotchet->SelectIfMatching(any);
    quaver->SelectIfMatching(any);
    EXPECT_TRUE(crotchet->IsSelected() && quaver->IsSelected()) << "duration 0 and the any-patch value match any";
    world.song->GetSelectList()->Clear();
    SongObjectFilter byLength = any;
    byLength.duration = 120;
    crotchet->SelectIfMatching(byLength);
    quaver->SelectIfMatching(byLength);
    EXPECT_FALSE(crotchet->IsSelected());
    EXPECT_TRUE(quaver->IsSelected());
    world.song->GetSelectList()->Clear();
    SongObjectFilter byPatch = any;
    byPatch.patch = Note::kTrackPatch;
    crotchet->SelectIfMatching(byPatch);
    quaver->SelectIfMatching(byPatch);
    EXPECT_TRUE(crotchet->IsSelected());
    EXPECT_FALSE(quaver->IsSelected());
}

// Select by pitch compares the pitch a note sounds: under an 8va line an octave (seven steps)
// above the written one, under an 8vb line an octave below, elsewhere the written one; by MIDI
// number or by stave step.
TEST_F(NoteEditTest, SelectByPitchComparesThePitchANoteUnderAnOctaveLineSounds) {
    CreateHighOctaveRegion(world.Services(), world.track, world.stave, 0, 960, 45)->AddToSongList(0);
    CreateLowOctaveRegion(world.Services(), world.track, world.stave, 960, 1920, 28)->AddToSongList(0);
    const std::shared_ptr<Note> notes[] = {world.Listed({.tick = 240}), world.Listed({.tick = 1200}),
                                           world.Listed({.tick = 2160})};
    const struct {
        bool byMidi;
        int value;
        int selected;  // the note of the three the range picks
    } cases[] = {{true, 72, 0}, {true, 48, 1}, {true, 60, 2}, {false, 42, 0}, {false, 28, 1}, {false, 35, 2}};
    for (const auto& c : cases) {
        world.context.GetAppSettings()->compareNotesByMidiPitch = c.byMidi;
        world.song->GetSelectList()->Clear();
        for (const auto& note : notes) note->SelectIfMatching({0, 10000, c.value, c.value, nullptr, nullptr});
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(notes[i]->IsSelected(), i == c.selected) << (c.byMidi ? "midi " : "step ") << c.value;
    }
}

TEST_F(NoteEditTest, SelectAttachedFollowsTheTieChainThroughBeams) {
    auto notes = Beamed(2);
    auto tied = world.Listed({.tick = 240});
    ASSERT_EQ(notes[1]->TieTo(tied), 0);
    auto loose = world.Listed({.tick = 2000});
    notes[0]->SelectAttached();
    EXPECT_TRUE(notes[0]->IsSelected() && notes[1]->IsSelected() && tied->IsSelected());
    EXPECT_TRUE(std::dynamic_pointer_cast<MusicObjectImpl>(notes[1]->GetTieRight())->IsSelected());
    EXPECT_FALSE(loose->IsSelected());
}

TEST_F(NoteEditTest, TheSummaryHoldsTheNotesValues) {
    world.context.GetSupportLists().patchNames = {"Piano", "Organ"};
    auto note = world.Listed({.tick = 0, .velocity = 70, .channel = 255});
    note->SetPatch(1);
    SelectionValues summary;
    note->AddToSelectionSummary(summary);
    EXPECT_EQ(summary.positions, std::set<std::string>{"1:1:0"});
    EXPECT_EQ(summary.velocities, std::set<std::uint16_t>{70});
    EXPECT_EQ(summary.patches, std::set<std::string>{"Organ"});
    EXPECT_EQ(summary.channels, std::set<std::string>{kUseChannelFromLayerText});
    EXPECT_EQ(summary.tracks, std::set<std::string>{"Piano"});
    EXPECT_EQ(summary.staves, std::set<std::string>{"Treble"});
    EXPECT_EQ(summary.pitches, std::set<int>{60});
}

TEST_F(NoteEditTest, IncorporatePlacesACopyAsItsOwnOperation) {
    auto prototype = CreatePaletteNote(world.Services(), 120, Note::kStemUp, Note::kNormalHead, Note::kNone, 1);
    prototype->Incorporate(0, world.stave, world.track, 480, 40);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Note");
    const auto placed = world.song->GetNoteList()->FindIf([](const auto&) { return true; });
    auto note = std::dynamic_pointer_cast<Note>(placed);
    ASSERT_TRUE(note);
    EXPECT_NE(note, prototype);
    EXPECT_EQ(note->GetTick(), 480);
    EXPECT_EQ(note->GetTone(), 40);
    EXPECT_EQ(note->GetTrack(), world.track);
    EXPECT_NE(note->GetId(), 0);
    EXPECT_EQ(prototype->GetTick(), 0) << "the prototype stays as it was";

    world.context.SetPlayBusy(true);
    prototype->Incorporate(0, world.stave, world.track, 960, 40);
    EXPECT_EQ(world.song->GetNoteList()->size(), 1);
}

TEST_F(NoteEditTest, EditPartOpensTheDialogOfThePartAndAnnouncesAnAcceptedEdit) {
    FakeNoteEditor editor;
    world.context.SetNoteEditor(&editor);
    auto note = world.Listed();
    note->EditPart(0, 0, 1100);
    note->EditPart(0, 0, 10);
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"accidental", "note"}));
    EXPECT_EQ(world.notifier.actions.size(), 2u);
    editor.answer = false;
    world.Forget();
    note->EditPart(0, 0, 10);
    EXPECT_TRUE(world.notifier.actions.empty()) << "a cancelled dialog announces nothing";
    world.context.SetNoteEditor(nullptr);
}

TEST_F(NoteEditTest, DroppingANoteMovesItToTheStepAndTickUnderTheDrop) {
    TestPageView page;
    page.lineEnd = 100000;
    world.context.SetPageView(&page);
    auto a = world.Listed({.tick = 0}), b = world.Listed({.tick = 240});
    ASSERT_EQ(a->TieTo(b), 0);
    world.Forget();
    const auto before = Dump({a, b});
    world.NextOperation();
    b->DropAt({0, 0}, {0, 1000 - 50 * 40 + 10}, world.stave, 0, 0, 10);
    EXPECT_EQ(b->GetTone(), 40);
    EXPECT_EQ(b->GetTick(), 0);
    EXPECT_FALSE(a->GetTieRight()) << "dropped on its start note's tick";
    world.song->Undo();
    EXPECT_EQ(Dump({a, b}), before);

    world.context.SetPlayBusy(true);
    b->DropAt({0, 0}, {0, 0}, world.stave, 960, 0, 10);
    EXPECT_EQ(b->GetTick(), 240) << "not while the song plays";
    world.context.SetPageView(nullptr);
}

TEST_F(NoteEditTest, ApplyMoveOffsetMovesInTimeAndPitch) {
    auto note = world.Listed({.tick = 240, .tone = 35});
    note->ApplyMoveOffset({.ticks = 240, .tones = -2, .stave = world.stave});
    EXPECT_EQ(note->GetTick(), 480);
    EXPECT_EQ(note->GetTone(), 33);
}

}  // namespace
}  // namespace zt::test
