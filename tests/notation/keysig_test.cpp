// Key signatures: key names, accidental and cancellation positions per clef, drawing with
// and without cancelling naturals, damaged key numbers, adding, dragging, undo and the
// page positions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "core/displaysettings.h"
#include "core/editselectedargs.h"
#include "core/undo.h"
#include "notation/clef.h"
#include "notation/keysig.h"
#include "song/keysiglist.h"
#include "support/list_objects.h"
#include "support/notation_canvas.h"
#include "support/notation_world.h"

namespace zt::test {
namespace keysig_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One stave spacing, so a stave step is half of it, 50. The tests never set the world's own
// spacing, and the boxes they expect from GetBoundingRect hold only while that is 100 too.
constexpr int kS = 100;

TEST(KeyNames, IndexNameAndAccidentalsConvertBothWays) {
    for (int index = 0; index < kKeyCount; ++index) {
        // Fifteen keys run from seven flats to seven sharps, so the signed count is the index less
        // 7: index 0 is -7, index 7 is no signs and index 14 is +7.
        EXPECT_EQ(KeyNameToIndex(KeyIndexToName(index)), index);
    }
    EXPECT_EQ(KeyIndexToName(0), "C flat Major/A flat Minor");
    EXPECT_EQ(KeyIndexToName(9), "D Major/B Minor");
    EXPECT_EQ(KeyIndexToName(14), "C# Major/A# Minor");
    // A name that isn't in the table gives index 7, the key without signs, and an index outside 0
    // to 14 gives that key's name.
    EXPECT_EQ(KeyNameToIndex("H Major"), 7);
    EXPECT_EQ(KeyNameToIndex("d major/b minor"), 7) << "exact text only";
    EXPECT_EQ(KeyIndexToName(15), "C Major/A Minor");
    EXPECT_EQ(KeyIndexToName(-1), "C Major/A Minor");
    EXPECT_EQ(KeyIndexToAccidentals(0), -7);
    EXPECT_EQ(KeyIndexToAccidentals(13), 6);
    EXPECT_EQ(KeyIndexToAccidentals(14), 7);
    EXPECT_EQ(KeyIndexToAccidentals(-3), 7);
    // The combo box starts at the key without signs, goes up through the sharps to 14 and then
    // through the flats from one to seven, so its rows are not key indexes.
    EXPECT_THAT(MakeKeyComboOrder(), ElementsAre(7, 8, 9, 10, 11, 12, 13, 14, 6, 5, 4, 3, 2, 1, 0));
    EXPECT_EQ(MakeKeyIndexOrder().size(), 15u);
    EXPECT_EQ(MakeKeyIndexOrder().back(), 14);
}

// Positions are stave steps from the middle line, negative upwards, so -4 is the top line. The
// treble pattern is shifted for other clefs: two steps down for the bass, where -4, -1 becomes -2,
// 1, and one step down for the alto. Tenor flats move one step up, but tenor sharps can't be had
// by shifting.
TEST(AccidentalPositions, FollowThePatternOfTheKindMovedForTheClef) {
    struct Case {
        int kind, count, clef;
        std::vector<int> positions;
    } cases[] = {
        {kSharpKind, 2, 0, {-4, -1}},                  // D major, treble
        {kSharpKind, 2, 3, {2, -2}},                   // D major, tenor: its own pattern
        {kSharpKind, 7, 1, {-2, 1, -3, 0, 3, -1, 2}},  // bass
        {kSharpKind, 3, 2, {-3, 0, -4}},               // alto
        {kFlatKind, 3, 0, {0, -3, 1}},                 // treble
        {kFlatKind, 2, 1, {2, -1}},                    // bass
        {kFlatKind, 2, 3, {-1, -4}},                   // tenor
        {kFlatKind, 1, 9, {0}},                        // an unknown clef: no offset
        {kSharpKind, 0, 0, {}},
        // Counts from a damaged file stay within the patterns.
        {kSharpKind, 40, 0, {-4, -1, -5, -2, 1, -3, 0}},
        {kFlatKind, -3, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccidentalPositions(c.kind, c.count, c.clef), c.positions)
            << c.kind << " " << c.count << " " << c.clef;
    }
}

// The arguments are the old key's kind and count, the new key's kind and count, and the clef.
// Within one kind the new key keeps the first signs of the pattern: from -4, -1, -5 one sharp
// stays and -1, -5 are cancelled. Between sharps and flats nothing is kept.
TEST(CancellationPositions, CancelWhatTheNewKeyDoesNotKeep) {
    // G after A: the second and third sharps of A major.
    EXPECT_THAT(CancellationPositions(kSharpKind, 3, kSharpKind, 1, 0), ElementsAre(-1, -5));
    // F after D: every sharp of D major.
    EXPECT_THAT(CancellationPositions(kSharpKind, 2, kFlatKind, 1, 0), ElementsAre(-4, -1));
    // A key that adds signs of the same kind, or repeats the old key, has nothing to cancel.
    EXPECT_THAT(CancellationPositions(kSharpKind, 1, kSharpKind, 3, 0), IsEmpty());
    EXPECT_THAT(CancellationPositions(kFlatKind, 2, kFlatKind, 2, 1), IsEmpty());
    // Both counts are limited before they are compared: 99 becomes 7 and -5 becomes 0, which
    // leaves seven signs to cancel.
    EXPECT_THAT(CancellationPositions(kSharpKind, 99, kSharpKind, -5, 0).size(), 7u);
}

// The drawing tests paint a signature on one canvas and place the expected glyphs by hand on
// another of the same size, then compare the two. The remaining tests go through the song list,
// the undo store and the calls recorded by the page and the editor.
class KeySigTest : public ::testing::Test {
protected:
    // The key is a signed count, sharps positive and flats negative, not the 0 to 14 index of the
    // name functions. The stave may be null, as it is for a prototype.
    std::shared_ptr<KeySig> Make(const std::shared_ptr<Stave>& stave, int tick, int key, int minor = 0) {
        return CreateKeySig(world.Services(), stave, tick, KeyRecord{key, minor, 0});
    }
    std::shared_ptr<KeySig> Listed(const std::shared_ptr<Stave>& stave, int tick, int key, int minor = 0) {
        auto keySig = Make(stave, tick, key, minor);
        keySig->AddToSongList(0);
        world.Forget();
        return keySig;
    }
    // Clefs are kept in the same list, so the signatures have to be picked out by type.
    std::vector<std::shared_ptr<KeySig>> KeySigs() const {
        return ObjectsOf<KeySig>(*world.model.song->GetKeySigList());
    }
    // The glyphs at stave steps, one spacing apart from x, on the stave whose middle line is y.
    static void Expect(NotationCanvas& canvas, int x, int y, const std::vector<std::pair<char, int>>& glyphs) {
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            // Step 0 is the middle line, and a glyph's baseline lies half a spacing below its
            // step. With y at 1000, step -4 gives 1000 + 50 - 200 = 850.
            canvas.Glyph(glyphs[i].first, x + static_cast<int>(i) * kS, y + kS / 2 + glyphs[i].second * kS / 2);
        }
    }

    NotationWorld world;
    // Initialised from world, so it must stay declared after it; members are initialised in the
    // order of declaration.
    std::shared_ptr<Stave> treble = world.ListedStave("Treble", {.staveType = 0}, 0);
};

TEST_F(KeySigTest, DMajorOnATrebleStaveDrawsSharpsOnTheTopLineAndTheThirdSpace) {
    auto keySig = Listed(treble, 0, 2);
    NotationCanvas drawn(3000, 2000, kS), expected(3000, 2000, kS);
    drawn.Draw(*keySig, {.kind = 61, .position = {1000, 1000}, .index = -1});
    expected.Glyph(kSharpGlyph, 1000, 1000 + kS / 2 - 2 * kS);
    expected.Glyph(kSharpGlyph, 1000 + kS, 1000 + kS / 2 - kS / 2);
    EXPECT_TRUE(drawn.SameAs(expected));
    EXPECT_GT(drawn.Ink(), 0);
    // The box begins half a spacing left of the anchor and is one spacing wider than its
    // accidentals: 1 + 2 = 3 for D major, from -50 to 250.
    EXPECT_EQ(keySig->GetBoundingRect(), owl::TRect(-kS / 2, -4 * kS, -kS / 2 + 3 * kS, 4 * kS));
}

TEST_F(KeySigTest, TheClefInForceChoosesThePositions) {
    // No clef is placed on this stave, so the stave's own type decides, and 3 is the tenor.
    auto tenor = world.ListedStave("Tenor", {.staveType = 3}, 1);
    auto keySig = Listed(tenor, 480, 2);
    // A clef standing at an earlier tick takes over from the stave's type. The two flats of the
    // treble pattern, 0 and -3, move two steps down to 2 and -1.
    auto bassClef = CreateClef(world.Services(), treble, 0, 1);
    bassClef->AddToSongList(0);
    auto onTreble = Listed(treble, 480, -2);
    NotationCanvas drawn(4000, 2000, kS), expected(4000, 2000, kS);
    drawn.Draw(*keySig, {.kind = 61, .position = {500, 1000}, .index = -1});
    drawn.Draw(*onTreble, {.kind = 61, .position = {2500, 1000}, .index = -1});
    Expect(expected, 500, 1000, {{kSharpGlyph, 2}, {kSharpGlyph, -2}});
    Expect(expected, 2500, 1000, {{kFlatGlyph, 2}, {kFlatGlyph, -1}});  // the bass clef's flats
    EXPECT_TRUE(drawn.SameAs(expected));
}

TEST_F(KeySigTest, WithCancellingOnGAfterADrawsTwoNaturalsThenOneSharp) {
    world.context.GetDisplaySettings()->CancelKeySignatures = 1;
    // A major at tick 0 is the key that G major cancels; without an earlier signature on the stave
    // there would be nothing to draw naturals for.
    Listed(treble, 0, 3);
    auto gMajor = Listed(treble, 960, 1);
    gMajor->MarkSelected();
    NotationCanvas drawn(3000, 2000, kS), expected(3000, 2000, kS);
    drawn.Draw(*gMajor, {.kind = 61, .position = {1000, 1000}, .index = -1});
    Expect(expected, 1000, 1000, {{kNaturalGlyph, -1}, {kNaturalGlyph, -5}, {kSharpGlyph, -4}});
    ASSERT_THAT(world.page.calls, ElementsAre("DrawHandle+(1000,1000)"));
    NotationCanvas unselected(3000, 2000, kS);
    // The selected drawing serves to check the handle, which goes through the page. The glyphs are
    // compared on a second drawing made without selection.
    gMajor->MarkDeselected();
    unselected.Draw(*gMajor, {.kind = 61, .position = {1000, 1000}, .index = -1});
    EXPECT_TRUE(unselected.SameAs(expected));
    // The width counts all three sharps of the old key although only two naturals are drawn, so
    // the box is one spacing wider than the glyphs need.
    EXPECT_EQ(gMajor->GetBoundingRect(), owl::TRect(-kS / 2, -4 * kS, -kS / 2 + 5 * kS, 4 * kS)) << "1 + 3 + 1 spaces";
    drawn.Save("keysig_g_after_a.png");
}

TEST_F(KeySigTest, WithCancellingOnFAfterDDrawsTwoNaturalsThenOneFlat) {
    world.context.GetDisplaySettings()->CancelKeySignatures = 1;
    Listed(treble, 0, 2);
    auto fMajor = Listed(treble, 960, -1);
    NotationCanvas drawn(3000, 2000, kS), expected(3000, 2000, kS);
    drawn.Draw(*fMajor, {.kind = 61, .position = {1000, 1000}, .index = -1});
    // Sharps and flats share nothing, so both sharps of D major are cancelled before the flat on
    // the middle line.
    Expect(expected, 1000, 1000, {{kNaturalGlyph, -4}, {kNaturalGlyph, -1}, {kFlatGlyph, 0}});
    EXPECT_TRUE(drawn.SameAs(expected));
}

TEST_F(KeySigTest, WithCancellingOffNoNaturalsAreDrawn) {
    Listed(treble, 0, 3);
    auto gMajor = Listed(treble, 960, 1);
    NotationCanvas drawn(3000, 2000, kS), expected(3000, 2000, kS);
    drawn.Draw(*gMajor, {.kind = 61, .position = {1000, 1000}, .index = -1});
    Expect(expected, 1000, 1000, {{kSharpGlyph, -4}});
    EXPECT_TRUE(drawn.SameAs(expected));
    // With the setting off the old key takes no room either: one spacing and one sharp make 2.
    EXPECT_EQ(gMajor->GetBoundingRect(), owl::TRect(-kS / 2, -4 * kS, -kS / 2 + 2 * kS, 4 * kS));
}

// Without the setting, a change to a key of no signs still cancels the one before: drawn as
// nothing, the change to C major would go unseen.
TEST_F(KeySigTest, WithCancellingOffAKeyOfNoSignsDrawsTheNaturals) {
    Listed(treble, 0, 3);
    auto cMajor = Listed(treble, 960, 0);
    NotationCanvas drawn(3000, 2000, kS), expected(3000, 2000, kS);
    drawn.Draw(*cMajor, {.kind = 61, .position = {1000, 1000}, .index = -1});
    std::vector<std::pair<char, int>> naturals;
    // C major keeps none of A major's sharps, so there is a natural on each of the three.
    for (const int p : AccidentalPositions(kSharpKind, 3, 0)) naturals.emplace_back(kNaturalGlyph, p);
    Expect(expected, 1000, 1000, naturals);
    EXPECT_TRUE(drawn.SameAs(expected));
    // One spacing, three for the old key and none for the new one make 4.
    EXPECT_EQ(cMajor->GetBoundingRect(), owl::TRect(-kS / 2, -4 * kS, -kS / 2 + 4 * kS, 4 * kS));
}

TEST_F(KeySigTest, ADamagedKeyNumberDrawsAtMostSevenAccidentals) {
    world.context.GetDisplaySettings()->CancelKeySignatures = 1;
    // The stored number is limited to seven signs either way, so -100 acts as seven flats and 1 <<
    // 30 as seven sharps. As the kinds differ, seven naturals come before the seven sharps, and
    // the box is 1 + 7 + 7 = 15 spacings wide.
    Listed(treble, 0, -100);
    auto damaged = Listed(treble, 960, 1 << 30);
    EXPECT_EQ(damaged->GetAccidentalCount(), 7);
    NotationCanvas drawn(3000, 2000, kS), expected(3000, 2000, kS);
    drawn.Draw(*damaged, {.kind = 61, .position = {500, 1000}, .index = -1});
    std::vector<std::pair<char, int>> glyphs;
    for (const int p : AccidentalPositions(kFlatKind, 7, 0)) glyphs.emplace_back(kNaturalGlyph, p);
    for (const int p : AccidentalPositions(kSharpKind, 7, 0)) glyphs.emplace_back(kSharpGlyph, p);
    Expect(expected, 500, 1000, glyphs);
    EXPECT_TRUE(drawn.SameAs(expected));
    EXPECT_EQ(damaged->GetBoundingRect().right, -kS / 2 + 15 * kS);
}

TEST_F(KeySigTest, AddingWhereOneStandsOnTheStaveChangesThatOne) {
    auto other = world.ListedStave("Bass", {.staveType = 1}, 1);
    auto standing = Listed(treble, 960, 2, 1);
    // A stave holds one signature at a tick, so adding here rewrites the key number of the one
    // that stands there. The object stays the same, and Undo puts its old number back.
    Make(nullptr, 0, -3)->Incorporate(0, treble, nullptr, 960, -1);
    ASSERT_THAT(KeySigs(), ElementsAre(standing));
    EXPECT_EQ(standing->GetKeyNumber(), -3);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Key Signature");
    EXPECT_THAT(world.page.calls, ElementsAre("RebuildPage"));
    world.model.song->Undo();
    EXPECT_EQ(standing->GetKeyNumber(), 2);

    auto prototype = Make(nullptr, 0, 4);
    // Same tick but another stave, so this time a new signature is made from the prototype's key
    // and given an id of its own.
    prototype->Incorporate(0, other, nullptr, 960, -1);
    const auto all = KeySigs();
    ASSERT_EQ(all.size(), 2u);
    // Picks out the new one by identity, so the test doesn't depend on how the list orders two
    // signatures at one tick.
    const auto added = all[0] == standing ? all[1] : all[0];
    EXPECT_NE(added, prototype);
    EXPECT_EQ(added->GetStave(), other);
    EXPECT_EQ(added->GetTick(), 960);
    EXPECT_EQ(added->GetKeyNumber(), 4);
    EXPECT_NE(added->GetId(), 0);
    EXPECT_FALSE(prototype->GetStave()) << "the prototype stays as it was";
}

TEST_F(KeySigTest, ADropMovesEvenWhileTheSongPlaysAndUndoPutsItBack) {
    auto other = world.ListedStave("Bass", {.staveType = 1}, 1);
    auto keySig = Listed(treble, 0, 2);
    // Unlike Activate, a drop is not held back while the song plays.
    world.context.SetPlayBusy(true);
    keySig->MoveTo({}, 0);
    keySig->DropAt({}, {}, other, 1920, -1, 0);
    EXPECT_EQ(keySig->GetTick(), 1920);
    EXPECT_EQ(keySig->GetStave(), other);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Move Key Signature");
    world.model.song->Undo();
    EXPECT_EQ(keySig->GetTick(), 0);
    EXPECT_EQ(keySig->GetStave(), treble);
    EXPECT_EQ(keySig->GetKeyNumber(), 2);
    EXPECT_TRUE(keySig->IsInSongList());
}

TEST_F(KeySigTest, ActivatingWhilePlayingDoesNothing) {
    auto keySig = Listed(treble, 0, 2);
    world.context.SetPlayBusy(true);
    keySig->Activate(0, 0, 61);
    EXPECT_TRUE(world.editor.calls.empty());
    world.context.SetPlayBusy(false);
    keySig->Activate(0, 0, 61);
    EXPECT_THAT(world.editor.calls, ElementsAre("EditKeySig"));
    // Exactly one rebuild is recorded, so the call made during playback didn't touch the page
    // either.
    EXPECT_THAT(world.page.calls, ElementsAre("RebuildPage"));
}

// A semitone up is seven places round the circle of fifths, and twelve places come back to the
// same pitch. Two semitones from -1 give 13, which is 1; one semitone from 2 gives 9, which has no
// signature, so it becomes -3.
TEST_F(KeySigTest, TransposingMovesTheTonicAndSpellsItAsTheKeyDid) {
    auto flats = Listed(treble, 0, -1, 1);  // F
    auto sharps = Listed(treble, 960, 2);   // D
    // The setters record into this operation, so the single Undo below reverts both signatures.
    world.model.song->StartNewOperation("Transpose");
    flats->TransposeBy(2);   // G: one sharp, there being no flat spelling
    sharps->TransposeBy(1);  // D# major has no signature: E flat
    EXPECT_EQ(flats->GetKeyNumber(), 1);
    EXPECT_EQ(flats->GetKeyRecord().companion, 1) << "the mode is kept";
    EXPECT_EQ(sharps->GetKeyNumber(), -3);
    world.model.song->Undo();
    EXPECT_EQ(flats->GetKeyNumber(), -1);
    EXPECT_EQ(sharps->GetKeyNumber(), 2);
}

TEST_F(KeySigTest, EditSelectedTransposesOnlyByARelativePitch) {
    auto keySig = Listed(treble, 0, 2);
    world.model.song->StartNewOperation("Edit Selected");
    const auto apply = [&](const std::string& octave, const std::string& note) {
        zt::dlg::EditSelectedArgs args;
        args.octaveText = octave;
        args.noteText = note;
        keySig->ApplyEditSelectedKey(args);
    };
    // Whether the pitch is relative is read from the octave text: "+2" as the note does nothing
    // beside "[multiple]", nor does "5" beside "C4", while "-2" beside "+" transposes.
    apply("[multiple]", "+2");
    apply("C4", "5");
    EXPECT_EQ(keySig->GetKeyNumber(), 2);
    apply("+", "-2");  // D down a tone: C
    EXPECT_EQ(keySig->GetKeyNumber(), 0);
    EXPECT_THROW(apply("+1", "two"), std::invalid_argument);
    // The whole text has to be a number. A plain std::stoi would stop at the x and return 2.
    EXPECT_THROW(apply("+1", "2x"), std::invalid_argument);
    world.model.song->Undo();
    EXPECT_EQ(keySig->GetKeyNumber(), 2);
}

TEST_F(KeySigTest, SitsAtTheLinesKeySignatureMarkOnTheMiddleLine) {
    auto keySig = Listed(treble, 480, 2);
    // A second stave with its own space above, to show that the signature's y comes from its own
    // stave alone.
    world.ListedStave("Lower", {.spaceAbove = 3}, 1);
    world.page.lineTop = 200;
    EXPECT_EQ(keySig->GetX(), -1) << "no key-signature mark at the tick";
    EXPECT_TRUE(keySig->CreateDisplayObjects().empty());
    // The x comes from the line's mark for this tick, not from the tick itself. Until the mark
    // exists GetX gives -1 and nothing is placed.
    world.page.markX[{12, 480}] = 470;
    EXPECT_EQ(keySig->GetX(), 470);
    EXPECT_EQ(keySig->GetY(), 200 + 2 * kS);
    const auto placements = keySig->CreateDisplayObjects();
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0]->GetKind(), 61);
    EXPECT_EQ(placements[0]->GetPosition(), owl::TPoint(470, 400));
    EXPECT_EQ(placements[0]->GetRect(), keySig->GetBoundingRect().OffsetBy(470, 400));
    EXPECT_EQ(placements[0]->GetIndex(), -1);

    Canvas picture(10, 10);
    keySig->DrawDragImage(picture.Dc(), {}, 960, -1, treble, false);
    // The outline is the box of two sharps, 3 spacings wide, at the tick under the mouse and the
    // stave's middle line: 960 - 50 = 910 to 960 + 250 = 1210, and 400 ± 400.
    EXPECT_THAT(world.page.calls, ElementsAre("XorRect(910,0)(1210,800)"));
}

}  // namespace keysig_test
}  // namespace zt::test
