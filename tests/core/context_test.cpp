/*
 * Drives a context through its setters and checks what it keeps, what it announces and when it
 * asks for a ruler repaint. The fixtures give the context a strict mock notifier and keep a raw
 * pointer to it, so an announcement that a test didn't expect is a failure. The tool tests add a
 * factory that counts its calls. The remaining tests use contexts without notifier or settings to
 * check the caption, the title font, the starting state and the dump of the current song.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "core/addstaveargs.h"
#include "core/context.h"
#include "core/font.h"
#include "core/imusictool.h"
#include "support/mock_notifier.h"
#include "support/model_fakes.h"
#include "support/null_music_tool.h"

using testing::_;
using testing::StrictMock;

namespace {

// Counts the ruler repaints that zoom changes ask for.
class RepaintCountingContext : public zt::Context {
public:
    using zt::Context::Context;
    // Public so that tests can read it through the fixture's pointer to this derived type.
    int repaints = 0;

protected:
    // Replaces the real repaint, so the tests need no window and can still see how often one was
    // asked for.
    void RepaintRuler() override { ++repaints; }
};

class ContextTest : public testing::Test {
protected:
    ContextTest() {
        // The pointer is taken before the move, since the context owns the mock from then on. The
        // null store makes the context start from its built-in values.
        auto notifier = std::make_unique<StrictMock<MockNotifier>>();
        m_notifier = notifier.get();
        m_context = std::make_unique<RepaintCountingContext>(std::move(notifier), nullptr);
    }
    // Not owned: it is valid as long as m_context lives, and the mock checks its expectations when
    // the context destroys it.
    StrictMock<MockNotifier>* m_notifier;
    std::unique_ptr<RepaintCountingContext> m_context;
};

// The repaint count is part of each case because a request may be clamped to the zoom already in
// force, which must not cause a repaint.
struct ZoomCase {
    double requested;
    double expected;
    int repaints;
};
void PrintTo(const ZoomCase& c, std::ostream* os) {
    *os << "zoom " << c.requested << " -> " << c.expected;
}

class ContextZoomTest : public ContextTest, public testing::WithParamInterface<ZoomCase> {};

// Each case starts from a new context at zoom 1.0, so the count covers this one call.
TEST_P(ContextZoomTest, ClampsToTheZoomLimitsAndRepaintsOnlyOnChange) {
    const ZoomCase& c = GetParam();
    m_context->SetZoom(c.requested);
    EXPECT_DOUBLE_EQ(m_context->GetZoom(), c.expected);
    EXPECT_EQ(m_context->repaints, c.repaints);
}

// The default limits are 0.1 and 10. Asking for 1.0 changes nothing and repaints nothing. NaN is
// ignored: it compares unequal even to itself, so once stored it would look like a change at each
// later call.
INSTANTIATE_TEST_SUITE_P(DefaultLimits, ContextZoomTest,
                         testing::Values(ZoomCase{0.05, 0.1, 1}, ZoomCase{25.0, 10.0, 1}, ZoomCase{0.1, 0.1, 1},
                                         ZoomCase{10.0, 10.0, 1}, ZoomCase{2.5, 2.5, 1}, ZoomCase{-3.0, 0.1, 1},
                                         ZoomCase{1.0, 1.0, 0},
                                         ZoomCase{std::numeric_limits<double>::quiet_NaN(), 1.0, 0}));

TEST_F(ContextTest, ZoomClampedToTheCurrentValueRepaintsNothing) {
    m_context->SetZoom(0.05);
    m_context->SetZoom(0.02);
    m_context->SetZoom(0.1);
    EXPECT_DOUBLE_EQ(m_context->GetZoom(), 0.1);
    EXPECT_EQ(m_context->repaints, 1);
}

// The setter is held as a function so that setters with different argument types can share one
// test body.
struct AnnounceCase {
    const char* what;
    std::function<void(zt::Context&)> set;
    const char* name;
    const char* value;
};
void PrintTo(const AnnounceCase& c, std::ostream* os) {
    *os << c.what;
}

class ContextAnnounceTest : public ContextTest, public testing::WithParamInterface<AnnounceCase> {};

// The setter runs twice with the same value. Times(1) then fails both when the first call is
// silent and when the second one announces again.
TEST_P(ContextAnnounceTest, AnnouncesAChangeOnceAndTheSameValueNever) {
    const AnnounceCase& c = GetParam();
    EXPECT_CALL(*m_notifier, Notify(c.name, c.value)).Times(1);
    c.set(*m_context);
    c.set(*m_context);
}

// Each value differs from the one a new context starts with, otherwise the first call would
// announce nothing. Both 2 and 0 are announced as "false" for snap. The last argument turns the
// label into the test name, where GoogleTest allows only letters, digits and underscores, hence
// labels such as "oneandahalf".
INSTANTIATE_TEST_SUITE_P(
    Setters, ContextAnnounceTest,
    testing::Values(
        AnnounceCase{"snap2", [](zt::Context& c) { c.SetSnap(2); }, "Context.Snap", "false"},
        AnnounceCase{"snap0", [](zt::Context& c) { c.SetSnap(0); }, "Context.Snap", "false"},
        AnnounceCase{"ticks", [](zt::Context& c) { c.SetTicksPerDivision(120); }, "Context.TicksPerDivision", "120"},
        AnnounceCase{"match", [](zt::Context& c) { c.SetDivisionsMatchNote(false); }, "Context.DivisionsMatchNote",
                     "false"},
        AnnounceCase{"play", [](zt::Context& c) { c.SetPlayNoteWhenDragging(true); }, "Context.PlayNoteWhenDragging",
                     "true"},
        AnnounceCase{"handles", [](zt::Context& c) { c.SetShowHandles(true); }, "Context.ShowHandles", "true"},
        AnnounceCase{"triplets", [](zt::Context& c) { c.SetUseTriplets(true); }, "Context.UseTriplets", "true"},
        AnnounceCase{"half", [](zt::Context& c) { c.SetDivisionFactor(0.5); }, "Context.DivisionFactor", "0.500000"},
        AnnounceCase{"oneandahalf", [](zt::Context& c) { c.SetDivisionFactor(1.5); }, "Context.DivisionFactor",
                     "1.500000"}),
    [](const testing::TestParamInfo<AnnounceCase>& info) { return std::string(info.param.what); });

// The announcement reduces the number to a yes or no, but the context must not: 2 goes out as
// "false" and is still read back as 2, while 1 goes out as "true".
TEST_F(ContextTest, SnapKeepsTheValueItWasGiven) {
    EXPECT_CALL(*m_notifier, Notify("Context.Snap", "false"));
    m_context->SetSnap(2);
    EXPECT_EQ(m_context->GetSnap(), 2);
    EXPECT_CALL(*m_notifier, Notify("Context.Snap", "true"));
    m_context->SetSnap(1);
}

TEST_F(ContextTest, SettersWithoutAnnouncementStayQuiet) {
    // The strict notifier fails the test on any call.
    m_context->SetWidth(150);
    m_context->SetStaveSize(80);
    m_context->SetHorizontalScale(120);
    m_context->SetGuitarTabIndex(3);
    m_context->SetUnitsFactor(500.0);
    m_context->SetDisableWarnings(false);
    m_context->SetReservedFlag(true);
    m_context->SetCrotchetDuration(480);
    m_context->SetZoom(2.0);
    // Infinity and NaN are refused, not clamped: there is no announcement and the factor stays at
    // 1.0.
    m_context->SetDivisionFactor(std::numeric_limits<double>::infinity());
    m_context->SetDivisionFactor(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(m_context->GetDivisionFactor(), 1.0);
}

TEST_F(ContextTest, PlainSettersKeepTheirOwnCopyAndChangeNothingElse) {
    // The call returns the mode it replaces, so a caller can put it back later; the second call
    // gets back the 2 set by the first.
    EXPECT_EQ(m_context->ExchangeEditMode(2), 0);
    EXPECT_EQ(m_context->ExchangeEditMode(0), 2);
    EXPECT_EQ(m_context->GetEditMode(), 0);

    m_context->SetUnitsFactor(1270.0);
    EXPECT_EQ(m_context->GetUnitsName(), "mm");  // the dialog sets the name itself

    zt::data::AddStaveArgs args;
    args.title = "Violin";
    args.spaceAbove = 9;
    // The whole record is replaced, not merged: spaceBelow was left alone in args and reads 0
    // afterwards, although a new context starts with 4. Changing args later must not reach the
    // context's copy.
    m_context->SetAddStaveArgs(args);
    args.title = "changed by the caller";
    EXPECT_EQ(m_context->GetAddStaveArgs()->title, "Violin");
    EXPECT_EQ(m_context->GetAddStaveArgs()->spaceAbove, 9);
    EXPECT_EQ(m_context->GetAddStaveArgs()->spaceBelow, 0);
}

class FakeTool : public zt::test::NullMusicTool {
public:
    explicit FakeTool(int type) : m_type(type) {}
    int GetType() const override { return m_type; }
    void LoadCursor() override { ++cursorLoads; }
    // Counted rather than flagged, so a cursor loaded twice for one tool change would be noticed.
    int cursorLoads = 0;

private:
    int m_type;
};

class ContextToolTest : public ContextTest {
protected:
    ContextToolTest() {
        // The factory also checks that the context passes itself and its own notifier on to new
        // tools. Types outside 1 to 10 give null, which stands for a tool that can't be made.
        m_context->SetMusicToolFactory([this](zt::IContext* ctx, zt::INotifier* notifier, int type) {
            ++made;
            EXPECT_EQ(ctx, m_context.get());
            EXPECT_EQ(notifier, m_notifier);
            return type >= 1 && type <= 10 ? std::make_shared<FakeTool>(type) : nullptr;
        });
    }
    int made = 0;
};

// Without a tool, 0 already counts as the current type, so the factory isn't asked.
TEST_F(ContextToolTest, ToolZeroWithoutACurrentToolDoesNothing) {
    m_context->SetMusicTool(0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(m_context->GetMusicTool(), nullptr);
}

TEST_F(ContextToolTest, NewToolLoadsItsCursorAndIsAnnouncedByName) {
    EXPECT_CALL(*m_notifier, Notify("Context.MusicTool", "Note"));
    m_context->SetMusicTool(2);
    auto tool = std::dynamic_pointer_cast<FakeTool>(m_context->GetMusicTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->cursorLoads, 1);

    // The expectation above allows a single announcement, so a second one would fail the test, as
    // would a second tool from the factory.
    m_context->SetMusicTool(2);  // the current type again: nothing
    EXPECT_EQ(made, 1);
    EXPECT_EQ(m_context->GetMusicTool(), tool);
}

// The factory is asked for 42 as well, hence two calls, and its null replaces the tool of type 8
// instead of leaving that one active. The strict notifier makes sure that the loss isn't
// announced.
TEST_F(ContextToolTest, UnknownToolLeavesNoToolAndAnnouncesNothing) {
    EXPECT_CALL(*m_notifier, Notify("Context.MusicTool", "ZoomIn"));
    m_context->SetMusicTool(8);
    m_context->SetMusicTool(42);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(m_context->GetMusicTool(), nullptr);
}

TEST(ContextWithoutSettings, GetConfigFailsWithTheInternalErrorText) {
    zt::Context context;
    try {
        context.GetConfig();
        // Reached only if the call above returns. FAIL() leaves the test by returning, not by
        // throwing, so the handler below can't catch it.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "internal error: attempted to access config structure before initialisation");
    }
}

// The title itself contains " - ", so the tests compare against the full title read back from the
// context rather than searching for the separator.
TEST(ContextWithoutSettings, CaptionOfANeverSavedSongEndsWithTheSeparator) {
    zt::Context context;
    context.SetApplicationTitle("Zentavo");
    const std::string title = context.GetApplicationTitle();
    EXPECT_EQ(title.rfind("Zentavo - ", 0), 0u) << title;
    EXPECT_GT(title.size(), std::string("Zentavo - ").size());

    context.SetSongFilePath("");
    EXPECT_TRUE(context.GetSongFilePath().empty());
    EXPECT_EQ(context.GetCaption(), title + " - ");

    const std::string whole = "/home/user/music/song.ztw";  // 25 characters: shown whole
    context.SetSongFilePath(whole);
    EXPECT_EQ(context.GetCaption(), title + " - " + whole);
    EXPECT_EQ(context.GetSongFileName(), "song.ztw");

    context.SetSongFilePath("/home/user/music/scores/2026/symphony.ztw");
    // The 3 skips the " - " after the title, leaving the path part. This path has 41 characters,
    // so it must be shortened to at most 25, with dots marking the gap.
    const std::string shown = context.GetCaption().substr(title.size() + 3);
    EXPECT_LE(shown.size(), 25u);
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
}

TEST(ContextWithoutSettings, StaveTitleFontIsTheContextsOwnCopy) {
    zt::Context context;
    LOGFONTA logFont{};
    logFont.lfHeight = -20;
    zt::Font font(logFont);
    context.SetStaveTitleFont(&font);
    // The caller's font is changed after it was handed over; a context that merely kept the
    // pointer would now report -30.
    logFont.lfHeight = -30;
    font.SetLogFont(logFont);

    auto* held = dynamic_cast<zt::Font*>(context.GetStaveTitleFont());
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &font);
    EXPECT_EQ(held->GetLogFont().lfHeight, -20);

    // A font of another type has no description to copy. The setter has to detect that and keep
    // the earlier font of height -20 instead of dropping it.
    struct OtherFont : zt::IFont {
    } other;
    context.SetStaveTitleFont(&other);  // not a font description: kept as it was
    EXPECT_EQ(dynamic_cast<zt::Font*>(context.GetStaveTitleFont())->GetLogFont().lfHeight, -20);
}

}  // namespace

namespace {

TEST(ContextWithoutSettings, OwnsARecordingUndoManagerFromTheStart) {
    zt::Context context;
    ASSERT_NE(context.GetUndoManager(), nullptr);
    EXPECT_TRUE(context.GetUndoManager()->IsEnabled());
    EXPECT_EQ(context.GetAddStaveArgs()->spaceAbove, 4);
    EXPECT_EQ(context.GetAddStaveArgs()->spaceBelow, 4);
}

// A context whose current song is the one the test gives it.
class SongContext : public zt::Context {
public:
    std::shared_ptr<ISong> song;
    std::shared_ptr<ISong> GetSong() const override { return song; }
};

TEST(ContextDump, TheDumpIsTheSongsHeaderLine) {
    zt::test::ModelWorld world;
    world.song->dumpHeader = "MThd\tFormat\t1\t# of Tracks\t3\tDivision\t480\n";
    SongContext context;
    context.song = world.song;
    for (int mode : {0, 1}) {
        context.SetDumpMode(mode);
        std::ostringstream out;
        // Text already in the stream must survive, which shows that the dump appends to what the
        // caller wrote. Both modes are expected to give the same output.
        out << "ztw.dmp\n";
        context.DumpSettings(out);
        EXPECT_EQ(out.str(), "ztw.dmp\nMThd\tFormat\t1\t# of Tracks\t3\tDivision\t480\n") << "mode " << mode;
    }

    context.song = nullptr;  // no song: nothing to write
    std::ostringstream out;
    context.DumpSettings(out);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
