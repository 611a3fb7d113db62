// The dialog validators: what can be typed, which finished texts pass, the error texts, and
// how a composite reports the members that rejected a text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dlg/compositevalidator.h"
#include "dlg/doublerangevalidator.h"
#include "dlg/rangevalidator.h"
#include "dlg/regexvalidator.h"
#include "dlg/stringlookupvalidator.h"
#include "support/message_boxes.h"

namespace validators_test {

using namespace zt::dlg;

// Each call makes a new validator with its own sorted list, so the tests share no state through
// it.
std::shared_ptr<StringLookupValidator> Voices() {
    return std::make_shared<StringLookupValidator>(MakeSortedStringArray({"Tenor", "Alto", "Bass"}));
}

TEST(DialogValidators, TypingAndFinishedTexts) {
    // Each text is judged twice, because typing must let through texts that are not finished yet.
    // In the table a finished text also passes as typed, but not the other way round.
    struct Case {
        const char* name;
        std::shared_ptr<owl::TValidator> validator;
        std::string text;
        bool typed;     // the partial-input test
        bool finished;  // the finished-text test
    };
    auto wide = std::make_shared<DoubleRangeValidator>(-100.0, 100.0);
    auto swapped = std::make_shared<DoubleRangeValidator>(10, 0);
    auto negative = std::make_shared<DoubleRangeValidator>(-10, -1);
    // The first pattern judges the finished text and the second the typing. They differ only in +
    // against *, so "b" can stand while typing but needs at least one digit to be finished.
    auto go = std::make_shared<RegexValidator>("^[pb]?\\d+$", "^[pb]?\\d*$", "Invalid goto value");
    // For reals the typing test looks only at which characters are allowed, so "1.2.3", "--1" and
    // "100.0001" pass it and fail as finished texts. The bounds decide about signs: 0 to 10 allows
    // no minus and -10 to -1 allows no plus, while -100 to 100 allows both.
    const Case cases[] = {
        {"real negative", wide, "-5.5", true, true},
        {"real point without digit after it", wide, "5.", true, false},
        {"real point without digit before it", wide, ".5", true, true},
        {"real exponent cannot be typed", wide, "1e3", false, false},
        {"real bounds included", wide, "-100", true, true},
        {"real plus sign", wide, "+100.0", true, true},
        {"real just above", wide, "100.0001", true, false},
        {"real lone point", wide, ".", true, false},
        {"real two points", wide, "1.2.3", true, false},
        {"real sign twice", wide, "--1", true, false},
        {"real empty", wide, "", true, false},
        {"swapped bounds act in order", swapped, "7.25", true, true},
        {"swapped bounds refuse minus", swapped, "-1", false, false},
        {"swapped bounds upper", swapped, "10.000001", true, false},
        {"negative range refuses plus", negative, "+5", false, false},
        {"negative range", negative, "-1.5", true, true},
        {"whole number in range", std::make_shared<RangeValidator>(-5, 5), "-5", true, true},
        {"whole number outside", std::make_shared<RangeValidator>(-5, 5), "6", true, false},
        {"lookup listed", Voices(), "Alto", true, true},
        {"lookup case counts", Voices(), "alto", true, false},
        {"regex whole text", go, "p12", true, true},
        {"regex partly typed", go, "b", true, false},
        {"regex refuses typing", go, "x1", false, false},
        {"regex matches the whole text only", go, "12p", false, false},
        {"regex text at the length limit", go, std::string(RegexValidator::kMaxTextLength, '1'), true, true},
        {"regex very long text is refused, not a crash", go, std::string(200000, '1'), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // IsValidInput takes a string it may change, so it gets a copy and IsValid still sees the
        // text as the table gives it.
        std::string typed = c.text;
        EXPECT_EQ(c.validator->IsValidInput(typed, false), c.typed);
        EXPECT_EQ(c.validator->IsValid(c.text), c.finished);
    }
    // The getters give the bounds in order too, not as they were passed to the constructor.
    EXPECT_EQ(swapped->GetMinimum(), 0.0);
    EXPECT_EQ(swapped->GetMaximum(), 10.0);
}

TEST(DialogValidators, ErrorTextsAreTheSetOnesElseStandard) {
    RangeValidator range(1, 16);
    // The bounds are passed high to low again. The standard text names the smaller one first, and
    // both with six decimals.
    DoubleRangeValidator real(10, -2.5);
    StringLookupValidator voices(MakeSortedStringArray({"Alto"}));
    const RegexValidator plain("^a+$", "^a*$", "");
    const RegexValidator named("^a+$", "^a*$", "Invalid beat value");
    EXPECT_EQ(range.GetErrorString(), "value must be in range 1 to 16");
    EXPECT_EQ(real.GetErrorString(), "value must be in range -2.500000 to 10.000000");
    EXPECT_EQ(voices.GetErrorString(), "value must be selected from dropdown");
    EXPECT_EQ(plain.GetErrorString(), "value does not match expression ^a+$");
    EXPECT_EQ(named.GetErrorString(), "Invalid beat value");

    // A set text is returned word for word. It names -100 and 100 although the range is 1 to 16,
    // so nothing is worked out from the bounds.
    range.SetErrorString("Y Position must be between values -100 and 100.");
    real.SetErrorString("X Offset must be between values -500 and 500.");
    voices.SetErrorString("Pick a voice");
    EXPECT_EQ(range.GetErrorString(), "Y Position must be between values -100 and 100.");
    EXPECT_EQ(real.GetErrorString(), "X Offset must be between values -500 and 500.");
    EXPECT_EQ(voices.GetErrorString(), "Pick a voice");
    range.SetErrorString("");
    EXPECT_EQ(range.GetErrorString(), "value must be in range 1 to 16");
}

TEST(DialogValidators, ARefusedTextIsReportedEvenWithoutAnOwnerWindow) {
    zt::test::MessageBoxRecorder boxes;
    RegexValidator beat("^\\d+$", "^\\d*$", "Invalid beat value");
    // An accepted text shows no box, so the single box counted below belongs to the refused call
    // alone.
    EXPECT_TRUE(beat.Valid("12", nullptr));
    EXPECT_FALSE(beat.Valid("", nullptr));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].owner, nullptr);
    EXPECT_EQ(boxes.Shown()[0].text, "Invalid beat value");
    EXPECT_EQ(boxes.Shown()[0].style, MB_ICONEXCLAMATION | MB_OK);
}

TEST(DialogValidators, MakeSortedStringArrayKeepsEveryTextInOrder) {
    auto array = MakeSortedStringArray({"b", "a", "C", "a"});
    // The order follows character codes, in which capitals come before small letters, so "C"
    // stands before "a". Both copies of "a" are kept.
    EXPECT_EQ(array->Texts(), (std::vector<std::string>{"C", "a", "a", "b"}));
}

TEST(DialogValidators, RealRangeTransfersOnlyWithTheTransferOption) {
    DoubleRangeValidator real(-100, 100);
    std::string text = "12.5";
    owl::TValidatorData data;
    // Without the option Transfer returns 0 and leaves the data empty, so a caller can tell that
    // nothing was moved.
    EXPECT_EQ(real.Transfer(text, data, owl::tdGetData), 0u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(data));

    real.SetOption(owl::voTransfer);
    struct Read {
        std::string text;
        double value;
    };
    // A text that is not a finished number reads as 0 instead of its leading part: "5." gives 0.0,
    // not 5. The return value is still 8, the size of a double, so it does not tell a failed read
    // from a real zero.
    for (const Read& r : {Read{"12.5", 12.5}, Read{"-.25", -0.25}, Read{"+3", 3.0}, Read{"5.", 0.0}, Read{"", 0.0}}) {
        text = r.text;
        EXPECT_EQ(real.Transfer(text, data, owl::tdGetData), 8u) << r.text;
        EXPECT_EQ(std::get<double>(data), r.value) << r.text;
    }
    data = -0.125;
    EXPECT_EQ(real.Transfer(text, data, owl::tdSetData), 8u);
    EXPECT_EQ(text, "-0.125000");
    // Writing rounds to six decimals, so 2/3 becomes "0.666667" and reading that text back would
    // not give the same double.
    data = 2.0 / 3.0;
    real.Transfer(text, data, owl::tdSetData);
    EXPECT_EQ(text, "0.666667");
}

TEST(DialogValidators, CompositeAsksEveryMemberAndAcceptsAny) {
    auto range = std::make_shared<RangeValidator>(0, 128);
    auto voices = Voices();
    // A null member is passed over, so the composite behaves as if it held only the range and the
    // names.
    CompositeValidator either({range, nullptr, voices});
    struct Case {
        std::string text;
        bool typed;
        bool finished;
    };
    for (const Case& c :
         {Case{"64", true, true}, Case{"Bass", true, true}, Case{"129", true, false}, Case{"Soprano", true, false}}) {
        std::string typed = c.text;
        EXPECT_EQ(either.IsValidInput(typed, false), c.typed) << c.text;
        EXPECT_EQ(either.IsValid(c.text), c.finished) << c.text;
    }
    // Two members that both refuse a keystroke refuse it together.
    CompositeValidator numbers({range, std::make_shared<DoubleRangeValidator>(0, 1)});
    std::string letters = "x";
    EXPECT_FALSE(numbers.IsValidInput(letters, false));
}

}  // namespace validators_test
