/*
 * Keeps the choices for new notes and tells the rest of the program about each change. The plain
 * setters go through Change, which stores the value before it notifies, so a subscriber that reads
 * the object back finds the new one. The object also listens to its own note value and dot
 * announcements and passes a matching division to the context. The stepping commands look up the
 * next value and use the same setters. The time signature has its own setter, since its flag and
 * its fraction are announced apart.
 */
#include "tools/toolproperties.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

#include "core/icontext.h"
#include "core/inotifier.h"

namespace {

constexpr const char* kNoteTypeName = "CurrentToolProperties.NoteType";
constexpr const char* kDotName = "CurrentToolProperties.Dot";

constexpr std::array<int, 3> kDotCycle{0, 1, 2};
// In the words of SharpOrFlatText the steps are None, Sharp, DoubleSharp, Flat, DoubleFlat,
// Natural, and then None again. The numbers are table positions, so the order here is free to
// differ from the table's.
constexpr std::array<int, 6> kSharpOrFlatCycle{1, 3, 6, 2, 5, 4};
constexpr std::array<int, 6> kAccentCycle{1, 2, 3, 4, 5, 6};
constexpr std::array<int, 2> kHeadTypeCycle{1, 2};

// The cycle must not be empty, since front() is the answer for the last value and for an unknown
// one: with the dots 0, 1, 2 both 2 and 7 lead to 0.
int NextInCycle(std::span<const int> cycle, int current) {
    const auto found = std::find(cycle.begin(), cycle.end(), current);
    if (found == cycle.end() || found + 1 == cycle.end()) return cycle.front();
    return *(found + 1);
}

// The name of a value from 1 upward, or the fallback outside the table.
std::string TableText(std::span<const char* const> texts, int value, const char* fallback) {
    // Values count from 1 and the array from 0: accent 2 reads index 1, "Staccato", while 0 and 7
    // get the fallback.
    if (value < 1 || value > static_cast<int>(texts.size())) return fallback;
    return texts[static_cast<size_t>(value - 1)];
}

std::string DotText(int dot) {
    if (dot == 1) return "Single";
    if (dot == 2) return "Double";
    return "None";
}

std::string AccentText(int accent) {
    static constexpr std::array<const char*, 6> kTexts{"None",      "Staccato", "Staccatissimo",
                                                       "Martelato", "Marcato",  "Tenuto"};
    return TableText(kTexts, accent, "Invalid");
}

std::string SharpOrFlatText(int sharpOrFlat) {
    static constexpr std::array<const char*, 6> kTexts{"None", "Flat", "Sharp", "Natural", "DoubleFlat", "DoubleSharp"};
    return TableText(kTexts, sharpOrFlat, "None");
}

// The whole text as a decimal int, or nothing.
std::optional<int> ParseWholeInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Text left over after the digits, as in "3x", is refused, and so are an overflowing number, a
    // leading space and a plus sign. A minus is accepted, so the -1/-1 of an unchosen time
    // signature can be read back.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Stores and announces a changed value.
template <typename Text>
void Change(zt::INotifier& notifier, int& field, int value, const char* name, Text text) {
    // An equal value ends here without an announcement. This also stops a loop in which a listener
    // answers an announcement by setting the same value again.
    if (field == value) return;
    field = value;
    notifier.Notify(name, text(value));
}

}  // namespace

ToolProperties::ToolProperties(zt::IContext& owner, zt::INotifier& hub) : context(owner), notifier(hub) {
    // Both handlers capture this; the scoped connections are members, so they are cut when the
    // object is destroyed.
    m_dotConnection = notifier.Subscribe(kDotName, true, [this](const std::string&) { RecomputeDivision(); });
    m_noteTypeConnection = notifier.Subscribe(kNoteTypeName, true, [this](const std::string&) { RecomputeDivision(); });
}

ToolProperties::~ToolProperties() = default;

void ToolProperties::SetNoteType(int noteType) {
    Change(notifier, NoteType, noteType, kNoteTypeName, GetNoteValueName);
}

void ToolProperties::SetDot(int dot) {
    Change(notifier, Dot, dot, kDotName, DotText);
}

void ToolProperties::SetOrientation(int orientation) {
    Change(notifier, Orientation, orientation, "CurrentToolProperties.Orientation",
           [](int value) { return std::string(value == 1 ? "Up" : "Down"); });
}

void ToolProperties::SetAccent(int accent) {
    Change(notifier, Accent, accent, "CurrentToolProperties.Accent", AccentText);
}

void ToolProperties::SetSharpOrFlat(int sharpOrFlat) {
    Change(notifier, SharpOrFlat, sharpOrFlat, "CurrentToolProperties.SharpOrFlat", SharpOrFlatText);
}

void ToolProperties::SetHeadType(int headType) {
    Change(notifier, HeadType, headType, "CurrentToolProperties.HeadType",
           [](int value) { return std::string(value == 2 ? "Drum" : "Normal"); });
}

void ToolProperties::SetTimeSig(int numerator, int denominator, bool alternateDisplay) {
    const ToolTimeSig wanted{numerator, denominator, alternateDisplay};
    if (wanted == TimeSig) return;
    if (alternateDisplay != TimeSig.AlternateDisplay) {
        // Listeners to the flag still find the old fraction in TimeSig. Going from 4/4 to 2/2 with
        // the flag set, they see 4/4 with true, and the fraction follows in the second
        // announcement.
        TimeSig.AlternateDisplay = alternateDisplay;
        notifier.Notify("CurrentToolProperties.TimeSig.AlternateDisplay", alternateDisplay ? "true" : "false");
    }
    // Reached with an unchanged fraction when the flag alone differed, and that has been announced
    // already.
    if (numerator == TimeSig.numerator && denominator == TimeSig.denominator) return;
    TimeSig = wanted;
    notifier.Notify("CurrentToolProperties.TimeSig.TimeSig", FormatTimeSig(TimeSig));
}

int ToolProperties::GetNoteLength() const {
    // Multiplying before the integer division keeps the fraction from being lost early. With a
    // base of 480 ticks one dot gives 720 and two give 840; other dot values count as none.
    const int base = GetNoteTypeLength(NoteType) * context.GetCrotchetDuration() / kRelativeCrotchetLength;
    if (Dot == 1) return base * 3 / 2;
    if (Dot == 2) return base * 7 / 4;
    return base;
}

std::string ToolProperties::FormatTimeSig(const ToolTimeSig& timeSig) {
    return std::to_string(timeSig.numerator) + "/" + std::to_string(timeSig.denominator) + ";" +
           (timeSig.AlternateDisplay ? "true" : "false");
}

std::optional<ToolTimeSig> ToolProperties::ParseTimeSig(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    // Searching from behind the slash keeps the length of the denominator from going negative. In
    // "3/4;true" the slash is at 1 and the semicolon at 3, which leaves one character, the 4.
    const auto semicolon = text.find(';', slash + 1);
    if (semicolon == std::string::npos) return std::nullopt;
    const std::string_view view(text);
    const auto numerator = ParseWholeInt(view.substr(0, slash));
    const auto denominator = ParseWholeInt(view.substr(slash + 1, semicolon - slash - 1));
    if (!numerator || !denominator) return std::nullopt;
    // Only the exact word "true" sets the flag; other text after the semicolon reads as false and
    // is not an error.
    return ToolTimeSig{*numerator, *denominator, view.substr(semicolon + 1) == "true"};
}

void ToolProperties::NextNoteType() {
    SetNoteType(NextNoteValue(NoteType));
}
void ToolProperties::NextDot() {
    SetDot(NextInCycle(kDotCycle, Dot));
}
void ToolProperties::NextSharpOrFlat() {
    SetSharpOrFlat(NextInCycle(kSharpOrFlatCycle, SharpOrFlat));
}
void ToolProperties::NextAccent() {
    SetAccent(NextInCycle(kAccentCycle, Accent));
}
void ToolProperties::NextHeadType() {
    SetHeadType(NextInCycle(kHeadTypeCycle, HeadType));
}

// Runs after the new note value is stored, because the announcement comes after the store in
// Change. The context's division stays as it is while divisions are not matched to the note.
void ToolProperties::RecomputeDivision() {
    if (!context.GetDivisionsMatchNote()) return;
    const int ticks = GetNoteTypeLength(NoteType) * context.GetCrotchetDuration() / kRelativeCrotchetLength;
    // No value chosen yet gives no length; the rest of the program needs a positive division.
    if (ticks <= 0) return;
    context.SetTicksPerDivision(ticks);
}
