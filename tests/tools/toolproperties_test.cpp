// The current tool properties: announcements of changed values, the commands' cycles, the
// note length, the time-signature text and the division that follows the note value.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/context.h"
#include "core/notifier.h"
#include "tools/toolproperties.h"

namespace {

using Heard = std::vector<std::pair<std::string, std::string>>;

// A property missing from this list would go unheard in every fixture test, so a check that
// nothing was announced covers just these names.
const std::vector<std::string> kNames{"CurrentToolProperties.NoteType",
                                      "CurrentToolProperties.Dot",
                                      "CurrentToolProperties.Orientation",
                                      "CurrentToolProperties.Accent",
                                      "CurrentToolProperties.SharpOrFlat",
                                      "CurrentToolProperties.HeadType",
                                      "CurrentToolProperties.TimeSig.AlternateDisplay",
                                      "CurrentToolProperties.TimeSig.TimeSig"};

// Records each announcement in arrival order as a pair of name and text, so comparing the whole
// record checks what was announced, in which order, and that nothing else came.
class ToolPropertiesTest : public ::testing::Test {
protected:
    ToolPropertiesTest() {
        for (const auto& name : kNames) {
            // The callback writes into heard through this, and name is copied into it, so each
            // record carries the property it was subscribed for.
            connections.emplace_back(notifier.Subscribe(
                name, false, [this, name](const std::string& value) { heard.emplace_back(name, value); }));
        }
    }

    zt::Context context{std::make_unique<zt::Notifier>(), nullptr};
    // Members are built in declaration order and destroyed in reverse: the context has to exist
    // before its notifier is taken here, and both before properties receives them.
    zt::INotifier& notifier = *context.GetNotifier();
    ToolProperties properties{context, notifier};
    Heard heard;
    // Declared last, so the connections are cut first on teardown, while heard and the notifier
    // the callbacks depend on are still alive.
    std::vector<boost::signals2::scoped_connection> connections;
};

TEST_F(ToolPropertiesTest, StartsWithNothingChosenAndDefaultsForTheRest) {
    // 8 stands for no note value: its length is 0 ticks, and the next command steps from it to 7.
    EXPECT_EQ(properties.NoteType, 8);
    EXPECT_EQ(properties.Dot, 0);
    EXPECT_EQ(properties.Orientation, 1);
    EXPECT_EQ(properties.Accent, 1);
    EXPECT_EQ(properties.SharpOrFlat, 1);
    EXPECT_EQ(properties.HeadType, 1);
    EXPECT_EQ(properties.TimeSig, (ToolTimeSig{-1, -1, false}));
    // Subscribing by itself delivers nothing. The subscriptions are made after properties is
    // constructed, so the record starts from that point.
    EXPECT_TRUE(heard.empty());
}

TEST_F(ToolPropertiesTest, SettersAnnounceTheNewValueByItsTextAndStoreAnyNumber) {
    struct Case {
        void (ToolProperties::*set)(int);
        int value;
        const char* name;
        const char* text;
    };
    // The rows share one object and run in order, so each value must differ from the one its
    // property holds by then; a row repeating the starting value, such as accent 1, would announce
    // nothing. Numbers without a text of their own fall back to one: note type 9 gives "Invalid",
    // dot 5 gives "None", orientation 7 gives "Down".
    const Case cases[] = {
        {&ToolProperties::SetNoteType, 4, "NoteType", "Crotchet"},
        {&ToolProperties::SetNoteType, 0, "NoteType", "HemiDemiSemiQuaver"},
        {&ToolProperties::SetNoteType, 9, "NoteType", "Invalid"},
        {&ToolProperties::SetDot, 1, "Dot", "Single"},
        {&ToolProperties::SetDot, 2, "Dot", "Double"},
        {&ToolProperties::SetDot, 5, "Dot", "None"},
        {&ToolProperties::SetOrientation, 0, "Orientation", "Down"},
        {&ToolProperties::SetOrientation, 1, "Orientation", "Up"},
        {&ToolProperties::SetOrientation, 7, "Orientation", "Down"},
        {&ToolProperties::SetAccent, 4, "Accent", "Martelato"},
        {&ToolProperties::SetAccent, 6, "Accent", "Tenuto"},
        {&ToolProperties::SetAccent, 0, "Accent", "Invalid"},
        {&ToolProperties::SetSharpOrFlat, 6, "SharpOrFlat", "DoubleSharp"},
        {&ToolProperties::SetSharpOrFlat, 4, "SharpOrFlat", "Natural"},
        {&ToolProperties::SetSharpOrFlat, 9, "SharpOrFlat", "None"},
        {&ToolProperties::SetHeadType, 2, "HeadType", "Drum"},
        {&ToolProperties::SetHeadType, 3, "HeadType", "Normal"},
    };
    for (const Case& c : cases) {
        heard.clear();
        (properties.*c.set)(c.value);
        EXPECT_EQ(heard, (Heard{{std::string("CurrentToolProperties.") + c.name, c.text}})) << c.name << c.value;
        // The same value again is no change.
        (properties.*c.set)(c.value);
        EXPECT_EQ(heard.size(), 1u) << c.name << c.value;
    }
    // These are the last values set for each property. The raw number is kept even where the
    // announced text fell back, so dot reads 5 although "None" was announced.
    EXPECT_EQ(properties.NoteType, 9);
    EXPECT_EQ(properties.Dot, 5);
    EXPECT_EQ(properties.Orientation, 7);
    EXPECT_EQ(properties.Accent, 0);
    EXPECT_EQ(properties.SharpOrFlat, 9);
    EXPECT_EQ(properties.HeadType, 3);
}

TEST_F(ToolPropertiesTest, CommandsStepThroughTheirCyclesAndWrap) {
    struct Case {
        const char* what;
        void (ToolProperties::*set)(int);
        void (ToolProperties::*next)();
        // Pointers to the setter, the command and the field let one loop drive every property.
        int ToolProperties::*field;
        int from;
        std::vector<int> want;
    };
    // The note value counts down and goes from 0 to 7, reaching 8 in neither cycle. Accidentals
    // follow an order of their own, 1, 3, 6, 2, 5, 4 and back to 1, and a value outside it, such
    // as 0, enters at 1.
    const Case cases[] = {
        {"note from crotchet",
         &ToolProperties::SetNoteType,
         &ToolProperties::NextNoteType,
         &ToolProperties::NoteType,
         4,
         {3, 2, 1, 0, 7, 6}},
        {"note from none",
         &ToolProperties::SetNoteType,
         &ToolProperties::NextNoteType,
         &ToolProperties::NoteType,
         8,
         {7, 6}},
        {"dot", &ToolProperties::SetDot, &ToolProperties::NextDot, &ToolProperties::Dot, 0, {1, 2, 0}},
        {"accidental",
         &ToolProperties::SetSharpOrFlat,
         &ToolProperties::NextSharpOrFlat,
         &ToolProperties::SharpOrFlat,
         1,
         {3, 6, 2, 5, 4, 1}},
        {"accidental outside",
         &ToolProperties::SetSharpOrFlat,
         &ToolProperties::NextSharpOrFlat,
         &ToolProperties::SharpOrFlat,
         0,
         {1}},
        {"accent", &ToolProperties::SetAccent, &ToolProperties::NextAccent, &ToolProperties::Accent, 5, {6, 1, 2}},
        {"head", &ToolProperties::SetHeadType, &ToolProperties::NextHeadType, &ToolProperties::HeadType, 1, {2, 1}},
    };
    for (const Case& c : cases) {
        (properties.*c.set)(c.from);
        std::vector<int> got;
        for (size_t i = 0; i < c.want.size(); ++i) {
            (properties.*c.next)();
            got.push_back(properties.*c.field);
        }
        EXPECT_EQ(got, c.want) << c.what;
    }
}

TEST_F(ToolPropertiesTest, NoteLengthCountsTheDotsInTicks) {
    struct Case {
        int noteType, dot, ticks;
    };
    // With a crotchet of 240 ticks each note type doubles the one below. Type 5 is 480, and two
    // dots add 240 and 120 to make 840. Type 8 stays 0 whatever the dots, and a dot value of 3
    // adds nothing, leaving 240.
    for (const Case& c : {Case{3, 0, 120}, Case{4, 1, 360}, Case{5, 2, 840}, Case{0, 0, 15}, Case{7, 1, 2880},
                          Case{8, 0, 0}, Case{8, 2, 0}, Case{4, 3, 240}}) {
        properties.SetNoteType(c.noteType);
        properties.SetDot(c.dot);
        EXPECT_EQ(properties.GetNoteLength(), c.ticks) << c.noteType << " dots " << c.dot;
    }
    // The length scales with the context's crotchet: at 192 a quaver is 96, and its dot adds 48 to
    // make 144.
    context.SetCrotchetDuration(192);
    properties.SetNoteType(3);
    properties.SetDot(1);
    EXPECT_EQ(properties.GetNoteLength(), 144);
}

TEST_F(ToolPropertiesTest, TimeSignatureAnnouncesTheFlagBeforeTheFraction) {
    // Both parts differ from the starting -1/-1 and false, so both are announced. The fraction's
    // text already carries the new flag.
    properties.SetTimeSig(3, 4, true);
    EXPECT_EQ(heard, (Heard{{"CurrentToolProperties.TimeSig.AlternateDisplay", "true"},
                            {"CurrentToolProperties.TimeSig.TimeSig", "3/4;true"}}));
    heard.clear();
    // Just the flag changes, so the fraction stays silent even though its text would now end in
    // "false".
    properties.SetTimeSig(3, 4, false);
    EXPECT_EQ(heard, (Heard{{"CurrentToolProperties.TimeSig.AlternateDisplay", "false"}}));
    heard.clear();
    properties.SetTimeSig(6, 8, false);
    EXPECT_EQ(heard, (Heard{{"CurrentToolProperties.TimeSig.TimeSig", "6/8;false"}}));
    heard.clear();
    properties.SetTimeSig(6, 8, false);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(properties.TimeSig, (ToolTimeSig{6, 8, false}));
}

TEST(ToolTimeSigText, ReadsBackWhatItWritesAndRejectsWhatIsNotANumber) {
    EXPECT_EQ(ToolProperties::FormatTimeSig({12, 8, true}), "12/8;true");
    struct Case {
        const char* text;
        std::optional<ToolTimeSig> want;
    };
    // The flag is true for the exact text "true" alone; "True" reads as false and is not rejected.
    // Each number must fill its whole part, so a trailing letter, a leading space, an empty part
    // or a value too large for an int gives no result, as does a missing slash or semicolon.
    const Case cases[] = {
        {"6/8;false", ToolTimeSig{6, 8, false}},
        {"6/8;true", ToolTimeSig{6, 8, true}},
        {"6/8;True", ToolTimeSig{6, 8, false}},
        {"-1/-1;false", ToolTimeSig{-1, -1, false}},
        {"6x/8;true", std::nullopt},
        {"6/;true", std::nullopt},
        {" 6/8;true", std::nullopt},
        {"6/8", std::nullopt},
        {"68;true", std::nullopt},
        {"", std::nullopt},
        {"99999999999/8;true", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ToolProperties::ParseTimeSig(c.text), c.want) << c.text;
}

TEST_F(ToolPropertiesTest, DivisionFollowsTheNoteValueOnlyWhenAskedAndIgnoresDots) {
    context.SetDivisionsMatchNote(true);
    properties.SetNoteType(3);
    EXPECT_EQ(context.GetTicksPerDivision(), 120);
    // A dotted quaver lasts 180 ticks, yet the division stays at the plain 120.
    properties.SetDot(1);
    EXPECT_EQ(context.GetTicksPerDivision(), 120);
    properties.SetNoteType(5);
    EXPECT_EQ(context.GetTicksPerDivision(), 480);

    context.SetDivisionsMatchNote(false);
    // Note type 2 would give 60 if the match were still on; the division keeps the 480 set before
    // it was turned off.
    properties.SetNoteType(2);
    EXPECT_EQ(context.GetTicksPerDivision(), 480);
}

TEST(ToolPropertiesDivision, NoValueChosenLeavesTheDivisionPositive) {
    zt::Context context{std::make_unique<zt::Notifier>(), nullptr};
    ToolProperties properties{context, *context.GetNotifier()};
    // Note type is still 8, whose length of 0 would be no usable division. The division stays at
    // 240, a crotchet, after the match is turned on and a dot is set.
    context.SetDivisionsMatchNote(true);
    properties.SetDot(2);
    EXPECT_EQ(context.GetTicksPerDivision(), 240);
}

}  // namespace
