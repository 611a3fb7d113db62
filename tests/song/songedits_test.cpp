// The song's edits over the selection: when each acts, what it visits, and that each is one
// undo operation that gives every touched object back exactly.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/editselectedargs.h"
#include "core/keyspelling.h"
#include "core/positiontext.h"
#include "core/quantiserequest.h"
#include "core/valueramp.h"
#include "notation/keysig.h"
#include "song/iconnector.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/selectlist.h"
#include "support/note_world.h"
#include "support/song_state.h"
#include "support/user_dialogs.h"
#include "support/written_notes.h"

namespace zt::test {
namespace {

class SongEditsTest : public ::testing::Test {
protected:
    std::shared_ptr<Note> Selected(const NoteSpec& spec) { return world.Selected(spec); }
    // Crotchets at 0, 240, 480 and 720 on one pitch, all selected.
    std::vector<std::shared_ptr<Note>> FourCrotchets() {
        std::vector<std::shared_ptr<Note>> notes;
        for (int tick : {0, 240, 480, 720}) notes.push_back(Selected({.tick = tick, .duration = 240}));
        return notes;
    }
    std::string State() const { return DumpSongState(*world.song); }
    int UndoRecords() { return world.Store().GetUndoCount(); }

    RecordingUserDialogs dialogs;
    NoteWorld world;
};

// Each edit is one operation: after it the song differs, and one Undo gives back exactly
// what was there before.
TEST_F(SongEditsTest, EachEditIsOneUndoOperation) {
    struct Edit {
        const char* name;
        std::function<void(Song&)> run;
    };
    const Edit edits[] = {
        {"Quantise", [](Song& s) { s.QuantiseSelection(120, true, kQuantiseToGrid, false); }},
        {"Transpose",
         [](Song& s) {
             s.TransposeSelection({3, 0, 0}, false, true);
         }},
        {"Shift", [](Song& s) { s.ShiftSelection(1, 10); }},
        {"Insert Region",
         [](Song& s) {
             s.InsertRegion({1, 0, 0}, nullptr);
         }},
        {"Delete Region",
         [](Song& s) {
             s.DeleteRegion({0, 1, 0}, nullptr);
         }},
        {"Tie Selected Notes", [](Song& s) { s.TieSelectedNotes(); }},
        {"Slur Selected Notes", [](Song& s) { s.SlurSelectedNotes(); }},
        {"Translate Patches", [](Song& s) { s.TranslatePatches(); }},
        {"Edit Selected",
         [](Song& s) {
             dlg::EditSelectedArgs args;
             args.positionText = "+0:0:30";
             s.EditSelected(args, false);
         }},
        {"Auto Layout",
         [](Song& s) {
             s.StartNewOperation("Auto Layout");
             s.VisualQuantiseSelection({false, 120, 1, 2}, 240);
         }},
    };
    for (const auto& edit : edits) {
        NoteWorld fresh;
        fresh.context.GetSupportLists().recordPatchTable[0] = 7;
        fresh.context.GetSupportLists().recordPatchTable[5] = 9;
        fresh.track->SetPatch(0);
        const int ticks[] = {10, 250, 490, 740};
        for (int tick : ticks) {
            auto note = fresh.Listed({.tick = tick, .duration = tick == 740 ? 300 : 230});
            note->SetPatch(5);
            fresh.song->GetSelectList()->Add(note, true);
        }
        fresh.song->StartNewOperation("Made");
        fresh.context.SetMarkerTick(240);
        const std::string before = DumpSongState(*fresh.song);

        edit.run(*fresh.song);
        EXPECT_EQ(fresh.song->GetLastOperationText(), edit.name);
        EXPECT_NE(DumpSongState(*fresh.song), before) << edit.name;

        fresh.song->Undo();
        EXPECT_EQ(DumpSongState(*fresh.song), before) << edit.name;
    }
}

TEST_F(SongEditsTest, EditsWithNothingToDoOpenNoOperation) {
    FourCrotchets();
    world.song->StartNewOperation("Before");
    const std::string before = State();
    world.song->QuantiseSelection(0, true, kQuantiseToGrid, false);
    world.song->QuantiseSelection(120, false, kQuantiseLeaveLength, false);
    world.song->TransposeSelection({0, 0, 0}, true, true);
    world.song->ShiftSelection(0, 0);
    world.song->DeleteRegion({0, 0, 0}, nullptr);
    world.song->InsertRegion({0, 0, 0}, nullptr);
    EXPECT_EQ(world.song->GetLastOperationText(), "Before");
    EXPECT_EQ(State(), before);
}

TEST_F(SongEditsTest, QuantiseToTheNearestNoteNeedsNoLength) {
    auto note = Selected({.tick = 0, .duration = 250});
    world.song->QuantiseSelection(0, false, kQuantiseToNearestNote, false);
    EXPECT_EQ(world.song->GetLastOperationText(), "Quantise");
    EXPECT_EQ(note->GetDuration(), 240);
}

TEST_F(SongEditsTest, ShiftLeavesObjectsBeforeTheSongAlone) {
    auto early = Selected({.tick = -1});
    auto note = Selected({.tick = 100});
    world.song->ShiftSelection(1, 20);
    EXPECT_EQ(early->GetTick(), -1);
    EXPECT_EQ(note->GetTick(), 960 + 120);
}

// An edit that moves or lengthens a note so that it lasts past a bar line (4/4, a bar of 960)
// writes it tied over the bar line, in the edit's one undo step; an edit of anything else
// leaves a note that already crosses one as it is.
TEST_F(SongEditsTest, ANoteMovedOrLengthenedPastTheBarLineIsTiedOverIt) {
    const auto editSelected = [](auto fill) {
        return [fill](Song& s) {
            dlg::EditSelectedArgs args;
            fill(args);
            s.EditSelected(args, false);
        };
    };
    struct Case {
        const char* name;
        NoteSpec note;
        std::function<void(Song&)> run;
        std::vector<Written> after;
    };
    const Case cases[] = {
        {"Shift by a quaver", {.tick = 720}, [](Song& s) { s.ShiftSelection(0, 120); },
         {{840, 120, true}, {960, 120, false}}},
        {"Shift into the next bar", {.tick = 720}, [](Song& s) { s.ShiftSelection(1, 120); },
         {{1800, 120, true}, {1920, 120, false}}},
        {"Edit Selected length", {.tick = 720},
         editSelected([](dlg::EditSelectedArgs& a) { a.durationText = "480"; }),
         {{720, 240, true}, {960, 240, false}}},
        {"Edit Selected position", {.tick = 720},
         editSelected([](dlg::EditSelectedArgs& a) { a.positionText = "+0:0:120"; }),
         {{840, 120, true}, {960, 120, false}}},
        {"a semibreve over two bar lines", {.tick = 720},
         editSelected([](dlg::EditSelectedArgs& a) { a.durationText = "2160"; }),
         {{720, 240, true}, {960, 960, true}, {1920, 960, false}}},
        {"Edit Selected velocity", {.tick = 840, .duration = 240},
         editSelected([](dlg::EditSelectedArgs& a) { a.velocityText = "90"; }), {{840, 240, false}}},
        {"a move within the bar", {.tick = 0}, [](Song& s) { s.ShiftSelection(0, 120); }, {{120, 240, false}}},
    };
    for (const Case& c : cases) {
        NoteWorld fresh;
        fresh.Selected(c.note);
        fresh.song->StartNewOperation("Before");
        const std::string before = DumpSongState(*fresh.song);

        c.run(*fresh.song);
        EXPECT_EQ(WrittenNotes(*fresh.song), c.after) << c.name;
        const std::string edited = DumpSongState(*fresh.song);

        fresh.song->Undo();
        EXPECT_EQ(DumpSongState(*fresh.song), before) << c.name << ": one undo takes the pieces and ties away";
        fresh.song->Redo();
        EXPECT_EQ(DumpSongState(*fresh.song), edited) << c.name;
    }
}

TEST_F(SongEditsTest, DeleteRegionRemovesTheBarsAndClosesTheGap) {
    // 4/4 at 240 a crotchet: bar 3 starts at 2880; two bars end at 4800.
    auto before = world.Listed({.tick = 2879});
    auto first = world.Listed({.tick = 2880});
    auto last = world.Listed({.tick = 4799});
    auto after = world.Listed({.tick = 4800});
    auto later = world.Listed({.tick = 5000, .duration = 240});
    auto laterStill = world.Listed({.tick = 5240, .duration = 240});
    ASSERT_EQ(later->TieTo(laterStill), 0);
    const auto tie = later->GetTieRight();
    world.context.SetMarkerTick(2880);

    world.song->DeleteRegion({2, 0, 0}, nullptr);

    EXPECT_EQ(world.song->GetLastOperationText(), "Delete Region");
    EXPECT_TRUE(before->IsInSongList());
    EXPECT_FALSE(first->IsInSongList());
    EXPECT_FALSE(last->IsInSongList());
    EXPECT_EQ(before->GetTick(), 2879);
    EXPECT_EQ(after->GetTick(), 2880);
    EXPECT_EQ(later->GetTick(), 3080);
    // Ties stay where they are, still joining their notes.
    EXPECT_EQ(later->GetTieRight(), tie);
    EXPECT_EQ(world.song->GetExtrasList()->size(), 1);
}

// A tie is one sounding note: the notes tied to a transposed note go with it, selected or not,
// whichever end of the chain was selected, and one Undo gives them all back.
TEST_F(SongEditsTest, TransposeCarriesTheNotesTiedToASelectedNote) {
    for (const bool chromatic : {true, false}) {
        for (const int selectedIndex : {0, 1, 2}) {
            NoteWorld fresh;
            std::vector<std::shared_ptr<Note>> chain;
            for (int tick : {0, 240, 480}) chain.push_back(fresh.Listed({.tick = tick, .duration = 240}));
            auto untied = fresh.Listed({.tick = 720, .duration = 240});
            ASSERT_EQ(chain[0]->TieTo(chain[1]), 0);
            ASSERT_EQ(chain[1]->TieTo(chain[2]), 0);
            fresh.song->GetSelectList()->Add(chain[selectedIndex], true);
            fresh.song->StartNewOperation("Made");
            const std::string before = DumpSongState(*fresh.song);

            fresh.song->TransposeSelection({chromatic ? 2 : 1, 0, 1}, false, chromatic);

            const auto where = ::testing::Message() << "chromatic " << chromatic << ", selected " << selectedIndex;
            for (const auto& note : chain) {
                EXPECT_EQ(note->GetTone(), 36) << where;
                EXPECT_EQ(note->GetFlags().m_sharpOrFlat, chain[selectedIndex]->GetFlags().m_sharpOrFlat) << where;
            }
            EXPECT_EQ(untied->GetTone(), 35) << where;
            EXPECT_NE(chain[0]->GetTieRight(), nullptr) << where;
            EXPECT_NE(chain[2]->GetTieLeft(), nullptr) << where;
            fresh.song->Undo();
            EXPECT_EQ(DumpSongState(*fresh.song), before) << where;
        }
    }
}

// Edit Selected's change of pitch holds for the unselected notes tied to a changed note too.
TEST_F(SongEditsTest, EditSelectedCarriesAChangedPitchAlongTheTies) {
    auto selected = Selected({.tick = 0, .duration = 240});
    auto tied = world.Listed({.tick = 240, .duration = 240});
    ASSERT_EQ(selected->TieTo(tied), 0);
    world.song->StartNewOperation("Made");
    const std::string before = State();
    dlg::EditSelectedArgs args;
    args.octaveText = "+0";
    args.noteText = "+2";

    world.song->EditSelected(args, false);

    EXPECT_EQ(selected->GetPitch(), 62);
    EXPECT_EQ(tied->GetPitch(), 62);
    EXPECT_EQ(tied->GetTone(), selected->GetTone());
    world.song->Undo();
    EXPECT_EQ(State(), before);
}

// A key signature edited along with its notes changes what their plain letters sound; the
// notes still move by the amount given, spelled in the new key.
TEST_F(SongEditsTest, EditSelectedMovesTheNotesByTheAmountWhenTheirKeyMovesToo) {
    auto key = CreateKeySig(world.Services(), world.stave, 0, KeyRecord{0, 0, 0});
    world.song->AddToList(key);
    world.song->GetSelectList()->Add(key, true);
    std::vector<std::shared_ptr<Note>> notes;
    for (const auto& [tone, kind] : {std::pair{40, 3}, {36, 1}, {38, 1}, {37, 1}}) {
        notes.push_back(Selected({.tick = 240 * static_cast<int>(notes.size()), .tone = tone, .sharpOrFlat = kind}));
    }
    world.song->StartNewOperation("Made");
    const std::string before = State();
    dlg::EditSelectedArgs args;
    args.octaveText = "+0";
    args.noteText = "+2";

    world.song->EditSelected(args, false);

    EXPECT_EQ(key->GetKeyRecord().key, 2);
    std::vector<int> pitches;
    for (const auto& note : notes) pitches.push_back(note->GetPitch());
    EXPECT_EQ(pitches, (std::vector<int>{72, 64, 67, 66}));
    world.song->Undo();
    EXPECT_EQ(State(), before);
}

// Transposing with the key signatures moves each note by the amount whether or not the key
// signature over it is selected, or there is none.
TEST_F(SongEditsTest, TransposeWithKeySignaturesMovesEveryNoteByTheAmount) {
    enum class Key { SelectedToo, NotSelected, None };
    for (const Key given : {Key::SelectedToo, Key::NotSelected, Key::None}) {
        NoteWorld fresh;
        std::shared_ptr<KeySig> key;
        if (given != Key::None) {
            key = CreateKeySig(fresh.Services(), fresh.stave, 0, KeyRecord{0, 0, 0});
            fresh.song->AddToList(key);
            if (given == Key::SelectedToo) fresh.song->GetSelectList()->Add(key, true);
        }
        auto note = fresh.Selected({.tick = 0, .tone = 37});  // E

        fresh.song->TransposeSelection({2, 0, 1}, true, true);

        const int where = static_cast<int>(given);
        EXPECT_EQ(note->GetPitch(), 66) << where;
        if (key) {
            EXPECT_EQ(key->GetKeyRecord().key, given == Key::SelectedToo ? 2 : 0) << where;
        }
    }
}

TEST_F(SongEditsTest, RegionsKeepToTheirStave) {
    auto otherStave = MakeStave(world.Services(), {}, "Bass", 1);
    world.song->GetStaveList()->AddStave(otherStave);
    auto atMarker = world.Listed({.tick = 960});
    auto elsewhere = world.Make({.tick = 960});
    elsewhere->SetStave(otherStave);
    world.song->GetNoteList()->Attach(elsewhere);
    world.context.SetMarkerTick(960);

    world.song->InsertRegion({1, 0, 0}, world.stave);

    EXPECT_EQ(world.song->GetLastOperationText(), "Insert Region");
    EXPECT_EQ(atMarker->GetTick(), 1920);
    EXPECT_EQ(elsewhere->GetTick(), 960);
}

TEST_F(SongEditsTest, TieSelectedNotesSkipsANoteThatCannotBeTied) {
    auto otherStave = MakeStave(world.Services(), {}, "Bass", 1);
    world.song->GetStaveList()->AddStave(otherStave);
    auto first = Selected({.tick = 0, .duration = 240});
    auto third = Selected({.tick = 240, .duration = 240});
    auto second = world.Make({.tick = 120, .duration = 240});
    second->SetStave(otherStave);
    world.song->GetNoteList()->Attach(second);
    world.song->GetSelectList()->Add(second, true);

    world.song->TieSelectedNotes();

    EXPECT_EQ(world.song->GetLastOperationText(), "Tie Selected Notes");
    ASSERT_NE(first->GetTieRight(), nullptr);
    EXPECT_EQ(dynamic_cast<IConnector&>(*first->GetTieRight()).GetToNote(), third);
    EXPECT_EQ(second->GetTieLeft(), nullptr);
    EXPECT_EQ(world.song->GetSelectionCount(), 0);
}

TEST_F(SongEditsTest, TieSelectedNotesOpensItsOperationEvenForNothing) {
    world.song->TieSelectedNotes();
    EXPECT_EQ(world.song->GetLastOperationText(), "Tie Selected Notes");
}

TEST_F(SongEditsTest, BeamSelectedNotesNeedsTwoNotes) {
    Selected({.tick = 0, .duration = 120});
    world.song->StartNewOperation("Before");
    world.song->BeamSelectedNotes();
    EXPECT_EQ(world.song->GetLastOperationText(), "Before");

    auto second = Selected({.tick = 120, .duration = 120});
    world.song->BeamSelectedNotes();
    EXPECT_EQ(world.song->GetLastOperationText(), "Beam Selected Notes");
    EXPECT_NE(second->GetBeam(), nullptr);
    EXPECT_EQ(world.song->GetSelectionCount(), 0);
}

TEST_F(SongEditsTest, TranslatePatchesOnlyMapsPatchesInTheTable) {
    world.context.GetSupportLists().recordPatchTable[3] = 0x10021;  // a note keeps the low 16 bits
    world.context.GetSupportLists().recordPatchTable[5] = 40;
    world.track->SetPatch(5);
    auto mapped = world.Listed({});
    mapped->SetPatch(3);
    auto palette = world.Listed({});  // plays with the track's patch, 0xFFFF
    world.song->StartNewOperation("Before");
    const std::string before = State();

    world.song->TranslatePatches();

    EXPECT_EQ(world.track->GetPatch(), 40);
    EXPECT_EQ(mapped->GetPatch(), 0x21);
    EXPECT_EQ(palette->GetPatch(), Note::kTrackPatch);
    world.song->Undo();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(world.track->GetPatch(), 5);
}

TEST_F(SongEditsTest, DecliningTheAttachmentQuestionChangesNothing) {
    auto first = Selected({.tick = 0, .duration = 240});
    auto unselected = world.Listed({.tick = 240, .duration = 240});
    ASSERT_EQ(first->TieTo(unselected), 0);
    world.song->StartNewOperation("Before");
    dialogs.messageAnswer = IDNO;
    dlg::EditSelectedArgs args;
    args.positionText = "+0:0:30";
    args.moveToStave = 1;

    world.song->EditSelected(args, false);

    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(world.song->GetLastOperationText(), "Before");
    EXPECT_EQ(first->GetTick(), 0);
}

TEST_F(SongEditsTest, ApplyTupletOffsetsFitsTheNotesIntoTheSpan) {
    // Three quavers into the span of two: each 120 becomes 80.
    auto list = CreateSelectList(true, &world.context, &world.Manager());
    std::vector<std::shared_ptr<Note>> notes;
    for (int tick : {0, 120, 240}) {
        notes.push_back(world.Listed({.tick = tick, .duration = 120}));
        list->Append(notes.back());
    }
    ASSERT_TRUE(world.song->ApplyTupletOffsets(3, 2, *list));
    EXPECT_EQ(notes[1]->GetTick(), 80);
    EXPECT_EQ(notes[2]->GetTick(), 160);
    EXPECT_EQ(notes[0]->GetDurationOffset(), -40);
    EXPECT_NE(notes[0]->GetTripletRight(), nullptr);
    EXPECT_FALSE(world.song->ApplyTupletOffsets(3, 2, *CreateSelectList(true, &world.context, &world.Manager())));
}

// Crotchets placed on the ruler's triplet marks of a 3/4 bar (the triplet grid) already stand
// where a triplet sounds them: the tuplet shortens them and leaves them there.
TEST_F(SongEditsTest, ApplyTupletOffsetsKeepsNotesThatStandOnTheTupletsGrid) {
    auto list = CreateSelectList(true, &world.context, &world.Manager());
    std::vector<std::shared_ptr<Note>> notes;
    for (int tick : {720, 880, 1040}) {
        notes.push_back(world.Listed({.tick = tick, .duration = 240}));
        list->Append(notes.back());
    }
    auto beatThree = world.Listed({.tick = 1200, .duration = 240});
    ASSERT_TRUE(world.song->ApplyTupletOffsets(3, 2, *list));
    for (const auto& [note, tick] : {std::pair{notes[0], 720}, {notes[1], 880}, {notes[2], 1040}}) {
        EXPECT_EQ(note->GetTick(), tick);
        EXPECT_EQ(note->GetDurationOffset(), -80) << tick << ": a crotchet of a triplet sounds 160 ticks";
    }
    EXPECT_EQ(beatThree->GetDurationOffset(), 0);
}

// The whole command is refused when one note would pass either end of the MIDI range: nothing
// moves, no operation opens, and the user is told why.
TEST_F(SongEditsTest, TransposeBeyondThePitchRangeIsRefusedAndSaysSo) {
    struct Case {
        int tone;
        int amount;
        bool chromatic;
    } cases[] = {
        {35, 100, true},   // C 60 up 100 semitones: 160
        {35, -61, true},   // C 60 down to -1
        {35, 40, false},   // forty stave steps up: past 127
        {70, 8, true},     // the C of 120 up to 128, beside notes that would fit
    };
    for (const auto& c : cases) {
        NoteWorld fresh;
        RecordingUserDialogs told;
        fresh.Selected({.tick = 0, .tone = 35});
        auto edge = fresh.Selected({.tick = 240, .tone = c.tone});
        fresh.song->StartNewOperation("Before");
        const std::string before = DumpSongState(*fresh.song);

        fresh.song->TransposeSelection({c.amount, 0, 1}, false, c.chromatic);

        const auto where = ::testing::Message() << "tone " << c.tone << " by " << c.amount;
        EXPECT_EQ(DumpSongState(*fresh.song), before) << where;
        EXPECT_EQ(fresh.song->GetLastOperationText(), "Before") << where;
        ASSERT_EQ(told.Requests().size(), 1u) << where;
        EXPECT_EQ(told.Requests()[0].text,
                  "Transposing by that interval would take notes beyond the pitch range (MIDI notes 0 to 127). "
                  "Nothing was transposed.")
            << where;
    }
}

TEST_F(SongEditsTest, TransposeToTheEndsOfThePitchRangeStillActs) {
    for (const auto& [amount, pitch] : {std::pair{67, 127}, {-60, 0}}) {
        NoteWorld fresh;
        RecordingUserDialogs told;
        auto note = fresh.Selected({.tick = 0, .tone = 35});
        fresh.song->TransposeSelection({amount, 0, 1}, false, true);
        EXPECT_EQ(note->GetPitch(), pitch) << amount;
        EXPECT_TRUE(told.Requests().empty()) << amount;
    }
}

// A note written without a sign after a sign on its step earlier in the bar sounds with that
// sign, and every command that reads its pitch reads that one.
TEST_F(SongEditsTest, ANoteReadsTheSignCarriedFromEarlierInItsBar) {
    auto lower = MakeStave(world.Services(), {}, "Lower", 0);
    world.song->GetStaveList()->AddStave(lower);
    world.Listed({.tick = 0, .tone = 38, .sharpOrFlat = 3});  // F sharp
    struct Case {
        const char* what;
        int tick;
        int tone;
        int sharpOrFlat;
        bool onLower;
        int pitch;
    } cases[] = {
        {"later in the bar", 240, 38, 1, false, 66},
        {"an octave up keeps the key", 240, 45, 1, false, 77},
        {"on another stave", 240, 38, 1, true, 65},
        {"in the next bar", 960, 38, 1, false, 65},
        {"with a sign of its own", 240, 38, 2, false, 64},
        {"at the same tick as the sign", 0, 38, 1, false, 65},
    };
    for (const auto& c : cases) {
        auto note = world.Listed({.tick = c.tick, .tone = c.tone, .sharpOrFlat = c.sharpOrFlat});
        if (c.onLower) note->MusicObjectImpl::SetStave(lower);
        EXPECT_EQ(note->GetPitch(), c.pitch) << c.what;
        world.song->GetNoteList()->Detach(note, 2);
    }
    // A natural written later cancels the sharp for the notes after it.
    world.Listed({.tick = 480, .tone = 38, .sharpOrFlat = 4});
    EXPECT_EQ(world.Listed({.tick = 720, .tone = 38})->GetPitch(), 65);
    EXPECT_EQ(world.Listed({.tick = 360, .tone = 38})->GetPitch(), 66) << "before the natural";
}

// The sign carried to a note follows every later edit of the note that wrote it, however often
// the bar was read before: that note moved to another stave, to the next bar, past the note or
// onto another step, or its sign changed. Of two signs at one tick on the step, the one written
// last holds.
TEST_F(SongEditsTest, ACarriedSignFollowsEditsOfTheNoteThatWroteIt) {
    auto lower = MakeStave(world.Services(), {}, "Lower", 0);
    world.song->GetStaveList()->AddStave(lower);
    world.Listed({.tick = 240, .tone = 40});  // another step of the chord the note follows
    const auto later = world.Listed({.tick = 480, .tone = 38});
    struct Case {
        const char* what;
        std::function<void(Note&)> edit;
        int pitch;
    } cases[] = {
        {"as written", [](Note&) {}, 66},
        {"moved to another stave", [&lower](Note& sign) { sign.MusicObjectImpl::SetStave(lower); }, 65},
        {"moved to the next bar", [](Note& sign) { sign.MusicObjectImpl::SetTick(960); }, 65},
        {"moved past the note", [](Note& sign) { sign.MusicObjectImpl::SetTick(720); }, 65},
        {"moved nearer the note", [](Note& sign) { sign.MusicObjectImpl::SetTick(240); }, 66},
        {"moved onto another step", [](Note& sign) { sign.MusicObjectImpl::SetTone(39); }, 65},
        {"its sign made a flat", [](Note& sign) { sign.SetToneAndSharpOrFlat({38, kFlatKind}); }, 64},
    };
    for (const auto& c : cases) {
        auto sign = world.Listed({.tick = 0, .tone = 38, .sharpOrFlat = kSharpKind});  // F sharp
        ASSERT_EQ(later->GetPitch(), 66) << c.what;
        c.edit(*sign);
        EXPECT_EQ(later->GetPitch(), c.pitch) << c.what;
        world.song->GetNoteList()->Detach(sign, 2);
    }
    world.Listed({.tick = 0, .tone = 38, .sharpOrFlat = kSharpKind});
    world.Listed({.tick = 0, .tone = 38, .sharpOrFlat = kFlatKind});
    EXPECT_EQ(later->GetPitch(), 64) << "the later of two signs at one tick";
}

TEST_F(SongEditsTest, VelocityRampAcrossTheSelection) {
    auto notes = FourCrotchets();
    const auto& selection = *world.song->GetSelectList();
    EXPECT_EQ(RampAcrossSelection(40, 100, 0, selection), 40);
    EXPECT_EQ(RampAcrossSelection(40, 100, 360, selection), 70);
    EXPECT_EQ(RampAcrossSelection(40, 100, 720, selection), 100);
    EXPECT_EQ(RampAcrossSelection(100, 40, 240, selection), 80);
    // All at one tick: the ramp has no length and every note gets the first value.
    world.song->DeselectAll();
    Selected({.tick = 960});
    Selected({.tick = 960, .tone = 37});
    EXPECT_EQ(RampAcrossSelection(40, 100, 960, selection), 40);
}

}  // namespace
}  // namespace zt::test
