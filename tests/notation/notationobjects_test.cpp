// The notation objects' own values: setters with their corrections, undo copies, list
// membership and dump lines.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "core/undo.h"
#include "notation/clef.h"
#include "notation/doublebar.h"
#include "notation/endofsong.h"
#include "notation/guitartab.h"
#include "notation/keysig.h"
#include "notation/lyric.h"
#include "notation/marker.h"
#include "notation/ornament.h"
#include "notation/pad.h"
#include "notation/repeatend.h"
#include "notation/repeatstart.h"
#include "notation/scaleregion.h"
#include "notation/symbol.h"
#include "notation/tempo.h"
#include "notation/text.h"
#include "notation/timesig.h"
#include "song/globallist.h"
#include "song/objectkinds.h"
#include "support/song_world.h"

namespace zt::test {
namespace {

// Checks what notation objects of many classes answer about themselves: kind constants, tool
// queries, corrected setter values, undo results and dump lines. The query tests only create
// objects and ask, without listing them. Tests that call setters first put the object into the
// song with Listed and open an operation, then look at the stored value, the recorded
// notifications or the state after one undo. All of them share the fixture's SongWorld, whose
// settings text also shows up in the clef's dump line.
class NotationObjectsTest : public ::testing::Test {
protected:
    // Hands back the same pointer with its own type, so a test can create and list in one
    // expression and still call the class's own setters.
    template <typename T>
    std::shared_ptr<T> Listed(std::shared_ptr<T> object) {
        world.song->AddToList(object);
        return object;
    }

    // The 65 set here is the ScalePercent that the clef's dump line reports in the last test.
    SongWorld world{"Display { InLineClefSize 65 }"};
};

TEST_F(NotationObjectsTest, EachClassAnswersTheConstantsOfTheKindsTable) {
    IContext* c = &world.context;
    INotifier* n = &world.notifier;
    IUndoManager* u = &world.Manager();
    // Held through the common base so that one loop can put the same questions to every class.
    const std::shared_ptr<MusicObjectImpl> objects[] = {
        CreateTempo(zt::ModelServices{c, world.song, n, u}, 0, 120),
        CreateTimeSig(zt::ModelServices{c, world.song, n, u}, 0, 4, 4, false),
        CreateKeySig(zt::ModelServices{c, world.song, n, u}, {}, 0, {}),
        CreateClef(zt::ModelServices{c, world.song, n, u}, {}, 0, 1),
        CreateMarker(zt::ModelServices{c, world.song, n, u}, 0, 36),
        CreatePad(zt::ModelServices{c, world.song, n, u}, 0, 2),
        CreateScaleRegion(zt::ModelServices{c, world.song, n, u}, {}, 0, 100, true, 0),
        CreateEndOfSong(zt::ModelServices{c, world.song, n, u}, 0),
        CreateRepeatStart(zt::ModelServices{c, world.song, n, u}, 0),
        CreateRepeatEnd(zt::ModelServices{c, world.song, n, u}, 0),
        CreateDoubleBar(zt::ModelServices{c, world.song, n, u}, 0)};
    // Each object picks its own row: the kind it reports is looked up, and its name, types and
    // layout flag must then agree with that row.
    for (const auto& object : objects) {
        const auto info = FindObjectKind(object->GetKind());
        // A kind without a row must end the test here, since info is dereferenced below.
        ASSERT_TRUE(info) << object->GetClassName();
        EXPECT_EQ(object->GetClassName(), info->className);
        EXPECT_EQ(object->GetObjectType(), info->objectType) << info->className;
        EXPECT_EQ(object->GetListType(), info->listType) << info->className;
        EXPECT_EQ(object->AffectsLayout(), info->affectsLayout) << info->className;
        // The tone is not compared with the table; these classes all answer -1.
        EXPECT_EQ(object->GetTone(), -1) << info->className;
    }
}

// What the tools ask of the object they carry: ornaments and symbols are placed by pitch and
// drawn as they are under the mouse, a text is free, everything else none of these.
TEST_F(NotationObjectsTest, ToolQueriesAnswerAsTheKindsTableSays) {
    IContext* c = &world.context;
    INotifier* n = &world.notifier;
    IUndoManager* u = &world.Manager();
    // Three columns serve four queries, because pitched is the expected answer to both
    // UsesPitchPosition and IsPitched.
    struct Case {
        std::shared_ptr<MusicObjectImpl> object;
        bool pitched, opaque, text;
    } cases[] = {
        {CreatePaletteOrnament(zt::ModelServices{c, world.song, n, u}, 116), true, true, false},
        {CreatePaletteSymbol(zt::ModelServices{c, world.song, n, u}, "Segno"), true, true, false},
        {CreateLyric(zt::ModelServices{c, world.song, n, u}, {}, {}, 0, 35, 0, "la", SharedFont(), 0), false, false,
         false},
        {CreatePaletteGuitarTab(zt::ModelServices{c, world.song, n, u}, "C"), false, false, false},
        {CreateText(zt::ModelServices{c, world.song, n, u}, {}, {0, 0}, 0, "Title", SharedFont(), 0), false, false,
         true},
        {CreateClef(zt::ModelServices{c, world.song, n, u}, {}, 0, 1), false, false, false},
        {CreateKeySig(zt::ModelServices{c, world.song, n, u}, {}, 0, {}), false, false, false},
        {CreateTempo(zt::ModelServices{c, world.song, n, u}, 0, 120), false, false, false},
        {CreateMarker(zt::ModelServices{c, world.song, n, u}, 0, 36), false, false, false},
    };
    for (const auto& [object, pitched, opaque, text] : cases) {
        EXPECT_EQ(object->UsesPitchPosition(), pitched) << object->GetClassName();
        EXPECT_EQ(object->IsPitched(), pitched) << object->GetClassName();
        EXPECT_EQ(object->HasOpaqueCursor(), opaque) << object->GetClassName();
        EXPECT_EQ(object->IsText(), text) << object->GetClassName();
        EXPECT_FALSE(object->IsNote()) << object->GetClassName();
        // Even the clef answers -1 here, so the value is fixed in the loop and has no column in
        // the table.
        EXPECT_EQ(object->GetClefTick(960), -1) << object->GetClassName();
    }
}

TEST_F(NotationObjectsTest, SettersCorrectWhatTheyStoreButCompareTheGivenValue) {
    auto pad = Listed(CreatePad(world.Services(), 0, 1));
    auto space = Listed(CreateScaleRegion(world.Services(), {}, 0, 0, false, 0));
    world.song->StartNewOperation("Edit");
    // Drops what listing and opening the operation may have recorded, so the counts below start
    // from zero.
    world.notifier.actions.clear();
    // Equal to the width the pad was created with, so the setter stops before it notifies.
    pad->SetWidth(1);
    EXPECT_TRUE(world.notifier.actions.empty());
    pad->SetWidth(0);  // differs from 1 as given, stored as 1
    EXPECT_EQ(pad->GetWidth(), 1);
    // The stored width goes from 1 to 1, yet one action is recorded, because the comparison saw
    // the given 0 before it was corrected.
    EXPECT_EQ(world.notifier.actions.size(), 1u);
    // A negative factor is raised to 0, while the 120 below shows that 100 is no upper limit.
    space->SetFactor(-5);
    EXPECT_EQ(space->GetFactor(), 0);
    space->SetFactor(120);
    EXPECT_EQ(space->GetFactor(), 120);
}

TEST_F(NotationObjectsTest, AKeyChangeComparesKeyAndModeAndUndoRestoresThem) {
    auto keySig = Listed(CreateKeySig(world.Services(), {}, 0, KeyRecord{2, 0, 0}));
    world.song->StartNewOperation("Edit Key Signature");
    world.notifier.actions.clear();
    // Key 2 and mode 0 match the stored record, so the call counts as no change even though the
    // third value is 5 instead of 0.
    keySig->SetKey({2, 0, 5});  // only the octave carry differs
    EXPECT_TRUE(world.notifier.actions.empty());
    keySig->SetKey({-4, 1, 0});
    EXPECT_EQ(keySig->GetKeyRecord(), (KeyRecord{-4, 1, 0}));
    // The count carries no sign: key -4 gives 4 accidentals.
    EXPECT_EQ(keySig->GetAccidentalCount(), 4);
    world.song->Undo();
    EXPECT_EQ(keySig->GetKeyNumber(), 2);
}

TEST_F(NotationObjectsTest, EndOfSongFlagsUndoTogether) {
    auto mark = Listed(CreateEndOfSong(world.Services(), 960));
    EXPECT_TRUE(mark->IsEndOfSong());
    EXPECT_TRUE(mark->IsJustifySystem());
    world.song->StartNewOperation("Edit End of Song");
    // Two different flags change within one operation, and the single undo must bring both back:
    // end of song to true and end of part to false.
    mark->SetEndOfSong(false);
    mark->SetEndOfPart(true);
    world.song->Undo();
    EXPECT_TRUE(mark->IsEndOfSong());
    EXPECT_FALSE(mark->IsEndOfPart());
}

TEST_F(NotationObjectsTest, AMarkerNeverJoinsASongListItself) {
    auto marker = CreateMarker(world.Services(), 480, 37);
    // The call leaves the marker out, which is checked from both sides: by the marker's own answer
    // and by the song's global list staying empty.
    marker->AddToSongList(0);
    EXPECT_FALSE(marker->IsInSongList());
    EXPECT_TRUE(world.song->GetGlobalList()->empty());
    // Being kept out of the list does not touch the marker's own code.
    EXPECT_EQ(marker->GetMarkerCode(), 37u);
}

TEST_F(NotationObjectsTest, DumpLinesOfTempoTimeSignatureAndClef) {
    std::ostringstream out;
    CreateTempo(world.Services(), 480, 96)->Dump(out);
    CreateTimeSig(world.Services(), 0, 6, 8, false)->Dump(out);
    auto clef = CreateClef(world.Services(), {}, 960, 9);
    clef->Dump(out);  // written only in dump mode 2
    // The tick is right-aligned in six columns, so 480 follows three spaces and 0 follows five.
    // The clef was dumped into the same stream and must have added nothing.
    EXPECT_EQ(out.str(), "   480\ttempo\t\t96\n     0\ttimesig\t\tNumerator\t6\tDenominator\t8\n");
    world.context.SetDumpMode(2);
    // A fresh stream keeps the earlier two lines out of the comparison.
    std::ostringstream clefOut;
    clef->Dump(clefOut);
    // The clef was created with 9 but is written as Clef 0, while its tick 960 comes out as given.
    // Unlike the two lines above, this one ends without a line break.
    EXPECT_EQ(clefOut.str(), "CClef zt::IPersistable type 71 Tick 960 Clef 0 ScalePercent 65");
}

}  // namespace
}  // namespace zt::test
