// The Display and User Preferences commands: each fills its dialog's record from the context
// and the settings store, and on OK stores the result, writes the keys and redraws the page.
// Anything but OK changes nothing.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/barnumbertype.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/displaysettings.h"
#include "core/helpers.h"
#include "core/iconfig.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/settingkeys.h"
#include "core/sharedtexts.h"
#include "core/songlayoutsettings.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "dlg/displayprefsdlg.h"
#include "dlg/userprefsdlg.h"
#include "platform/dialogs/messagebox.h"

namespace {

using zt::dlg::DisplayPreferencesArgs;
using zt::dlg::PreferencesArgs;

// "Display.MidiEvents": -1 none shown, 128 all shown, 1 to 127 only that event.
constexpr int kPrefsNoMidiEvents = -1;
// One above the highest single event, so that any stored value from 0 up to but excluding this one
// is read as a single event.
constexpr int kPrefsAllMidiEvents = 128;
constexpr int kPrefsEveryMin = 2;
constexpr int kPrefsEveryMax = 999;

// The third state must be tested first: an indeterminate tribool counts as not true in a
// condition, so it would otherwise come out as index 0.
int TabMatrixIndex(boost::logic::tribool shown) {
    if (boost::logic::indeterminate(shown)) return 2;
    return shown ? 1 : 0;
}

// Inverse of TabMatrixIndex for 0, 1 and 2; any index other than 0 or 1 gives the indeterminate
// state.
boost::logic::tribool TabMatrixValue(int index) {
    if (index == 0) return false;
    if (index == 1) return true;
    return boost::logic::indeterminate;
}

// The interval and the custom text are loaded only when their own numbering type is active.
// Otherwise the dialog is given an interval of 2 and an empty text.
void FillBarNumbers(const SongLayoutSettings& layout, DisplayPreferencesArgs& args) {
    args.startBarNumber = layout.startBarNumber;
    args.numberFromBar = layout.numberFromBar;
    const BarNumberType type = ToBarNumberType(static_cast<int>(layout.barNumberType));
    args.barNumberType = static_cast<int>(type);
    args.everyNBars = type == BarNumberType::EveryN ? layout.barNumberInterval : kPrefsEveryMin;
    args.customBarNumbers = type == BarNumberType::Custom ? layout.GetCustomBarNumbers() : std::string{};
}

// Writes the interval or the custom text only for the type that uses it, so changing to another
// type leaves the values already in the layout untouched.
void StoreBarNumbers(const DisplayPreferencesArgs& args, SongLayoutSettings& layout) {
    layout.startBarNumber = args.startBarNumber;
    layout.numberFromBar = args.numberFromBar;
    layout.barNumberType = ToBarNumberType(args.barNumberType);
    // The tests use the converted type, not the raw index of the dialog. An interval of 1 is
    // raised to 2 and one of 5000 lowered to 999.
    if (layout.barNumberType == BarNumberType::EveryN)
        layout.barNumberInterval = std::clamp(args.everyNBars, kPrefsEveryMin, kPrefsEveryMax);
    if (layout.barNumberType == BarNumberType::Custom) layout.customBarNumbers = args.customBarNumbers;
}

// Splits the single stored number into a switch, a mode and an event: -1 gives not shown, 128
// gives shown with mode 0, and 60 gives shown with mode 1 and event 60. Unless one event is
// chosen, singleMidiEvent keeps its default.
void FillMidiEvents(int stored, DisplayPreferencesArgs& args) {
    args.midiEventsShown = stored >= 0;
    const bool single = stored >= 0 && stored < kPrefsAllMidiEvents;
    args.midiEventsMode = single ? 1 : 0;
    if (single) args.singleMidiEvent = stored;
}

int StoredMidiEvents(const DisplayPreferencesArgs& args) {
    if (!args.midiEventsShown) return kPrefsNoMidiEvents;
    if (args.midiEventsMode == 0) return kPrefsAllMidiEvents;
    // The clamp keeps a single event clear of the two special values: 128 typed as an event is
    // stored as 127, not as "all".
    return std::clamp(args.singleMidiEvent, 1, 127);
}

// The unit choices: factor (logical units per unit) and the name the Layout dialog shows.
struct UnitChoice {
    // Units are 1/50 mm, so an inch is 25.4 * 50 = 1270 and a point, 1/72 inch, is 1270 / 72 =
    // 17.63889.
    double factor;
    const char* name;
};
// The position in this table is the units index of the dialog and of the kept record, so
// reordering the rows changes what a stored index means.
constexpr UnitChoice kPrefsUnits[] = {
    {50, "mm"}, {500, "cm"}, {1270, "inches"}, {211.6667, "picas"}, {17.63889, "points"}};
constexpr const char* kAmericanLanguage = zt::setting::kAmericanLanguage;
constexpr const char* kEuropeanLanguage = zt::setting::kPreferencesLanguage.fallback;

// The shortest text that reads back as the same number, whatever the locale.
std::string FactorText(double factor) {
    // std::to_chars writes no terminating zero, hence the string is built from the range up to
    // result.ptr. A factor of 1270 gives "1270", without trailing decimals.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), factor);
    return std::string(buffer.data(), result.ptr);
}

// The radio index of the patch numbering group: "0 based", then "1 based".
constexpr int kZeroBasedPatches = 0;
constexpr int kOneBasedPatches = 1;

// The context keeps the last confirmed record as seven numbers; the switches share one.
constexpr int kPrefsSwitches = 3;
// The position in this array is the bit number in the shared switch word, used for both packing
// and unpacking. Inserting or moving an entry would make records already kept read as other
// switches.
constexpr bool PreferencesArgs::*kPrefsSwitchFields[] = {
    &PreferencesArgs::audibleNoteDrag, &PreferencesArgs::snapToDivisions,       &PreferencesArgs::showObjectHandles,
    &PreferencesArgs::showWarnings,    &PreferencesArgs::openAtLastLocation,    &PreferencesArgs::forceBlackPrinting,
    &PreferencesArgs::followPlayback,  &PreferencesArgs::displayWhileRecording,
};

// Reads back what PackPreferences wrote; the seventh number is not used. The shift binds tighter
// than the mask, so each step isolates bit i.
PreferencesArgs UnpackPreferences(const std::array<std::int32_t, 7>& record) {
    PreferencesArgs args;
    args.units = record[0];
    args.patches = record[1];
    args.language = record[2];
    for (std::size_t i = 0; i < std::size(kPrefsSwitchFields); ++i)
        args.*kPrefsSwitchFields[i] = (record[kPrefsSwitches] >> i & 1) != 0;
    args.recentFiles = record[4];
    args.undoListSize = record[5];
    return args;
}

// Must keep the same positions as UnpackPreferences. With only audibleNoteDrag (bit 0) and
// showWarnings (bit 3) on, the switch word is 1 + 8 = 9. The last number is always 0.
std::array<std::int32_t, 7> PackPreferences(const PreferencesArgs& args) {
    std::int32_t switches = 0;
    for (std::size_t i = 0; i < std::size(kPrefsSwitchFields); ++i)
        if (args.*kPrefsSwitchFields[i]) switches |= 1 << i;
    return {args.units, args.patches, args.language, switches, args.recentFiles, args.undoListSize, 0};
}

}  // namespace

void CZTBaseWnd::RegisterPreferencesCommands(const std::function<void(int, std::function<void()>)>& command) {
    command(zt::cmd::kDisplayPreferences, [this] { CmDisplayPreferences(); });
    command(zt::cmd::kUserPreferences, [this] { CmUserPreferences(); });
}

void CZTBaseWnd::RedrawPreferencesPage() {
    // The rebuild flag is set before the window is invalidated, so the next paint finds it.
    // Passing false leaves the background unerased.
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    if (m_pageWindow) m_pageWindow->Invalidate(false);
}

void CZTBaseWnd::CmDisplayPreferences() {
    DisplaySettings& display = *m_context->GetDisplaySettings();
    auto config = m_context->GetConfig();
    const auto song = m_context->GetSong();
    // Without a song there is no layout: the numbering fields then keep the record's defaults and
    // are not stored after OK.
    SongLayoutSettings* layout = song ? song->GetLayoutSettings() : nullptr;
    const auto fields = zt::dlg::DisplayPreferencesDlg::NumberFields();

    DisplayPreferencesArgs args;
    // Each table entry pairs a member of the dialog record with a member of the display settings,
    // so a number field added to the table is loaded here and stored below without further code.
    for (const auto& f : fields) args.*f.field = display.*f.setting;
    if (layout) FillBarNumbers(*layout, args);
    FillMidiEvents(display.MidiEvents, args);
    args.layoutMarks = display.LayoutMarks != 0;
    args.squareTriplets = display.UseSquareTriplets != 0;
    args.cancelKeySignatures = display.CancelKeySignatures != 0;
    args.tabMatrix = TabMatrixIndex(display.ShowTabBodies);
    zt::dlg::DisplayPreferencesDlg dialog(this, &args);
    if (dialog.Execute() != IDOK) return;

    // Typed numbers are forced into the entry's own range as they are stored, so the settings
    // never take an out-of-range value from this dialog.
    for (const auto& f : fields) display.*f.setting = std::clamp(args.*f.field, f.low, f.high);
    if (layout) {
        // A copy is kept for comparison, so pressing OK without changing the numbering does not
        // mark the song as changed.
        const SongLayoutSettings before = *layout;
        StoreBarNumbers(args, *layout);
        // The numbering is saved with the song.
        if (!(*layout == before)) MarkSongChanged();
    }
    display.MidiEvents = StoredMidiEvents(args);
    display.LayoutMarks = args.layoutMarks ? 1 : 0;
    display.UseSquareTriplets = args.squareTriplets ? 1 : 0;
    display.CancelKeySignatures = args.cancelKeySignatures ? 1 : 0;
    display.ShowTabBodies = TabMatrixValue(args.tabMatrix);

    // Comes after all the fields are set, since it writes them from the display settings and not
    // from the dialog's record.
    display.WritePreferences(*config);
    RedrawPreferencesPage();
}

void CZTBaseWnd::CmUserPreferences() {
    zt::Context& context = *m_context;
    AppSettings& settings = *context.GetAppSettings();
    auto config = context.GetConfig();
    IUndo& undo = context.GetUndoManager()->GetUndo();

    // The kept record is only a starting point: the live settings below overwrite every field
    // except units, which keeps the recorded index when the current factor matches no table row.
    PreferencesArgs args = UnpackPreferences(context.GetUserPreferencesRecord());
    for (std::size_t i = 0; i < std::size(kPrefsUnits); ++i)
        if (context.GetUnitsFactor() == kPrefsUnits[i].factor) {
            args.units = static_cast<int>(i);
            break;
        }
    args.patches = settings.oneBasedPatches ? kOneBasedPatches : kZeroBasedPatches;
    args.audibleNoteDrag = context.GetPlayNoteWhenDragging();
    args.snapToDivisions = context.GetSnap() != 0;
    args.showObjectHandles = context.GetShowHandles();
    // The context stores the opposite sense, "disabled", so the flag is inverted here and again
    // when it is stored.
    args.showWarnings = !context.GetDisableWarnings();
    args.recentFiles = context.GetFileListSize();
    args.undoListSize = undo.GetLimit();
    args.openAtLastLocation = zt::setting::Get(*config, zt::setting::kPreferencesOpenFilesAtLastLocation);
    args.forceBlackPrinting = settings.printAllColorsBlack;
    args.followPlayback = settings.showPlayPosition;
    args.displayWhileRecording = settings.showNotesWhileRecording;
    // The stored word is lower-cased first, so its capitals do not matter. Any word other than the
    // American one counts as European.
    const bool wasAmerican =
        zt::ToLowerCopy(zt::setting::Get(*config, zt::setting::kPreferencesLanguage)) == kAmericanLanguage;
    args.language = wasAmerican ? 0 : 1;
    zt::dlg::PreferencesDlg dialog(this, &args);
    if (dialog.Execute() != IDOK) return;

    context.SetUserPreferencesRecord(PackPreferences(args));
    // Writes the language and shows the message only if the choice really changed; the new word is
    // then simply the opposite of the old one.
    if (wasAmerican != (args.language == 0)) {
        config->SetString(zt::setting::kPreferencesLanguage.name, wasAmerican ? kEuropeanLanguage : kAmericanLanguage);
        ::MessageBox(this, "Changes to language settings will take effect the next time the program is started.",
                     kProductName, 0);
    }
    // An index outside the table leaves the factor and the name as they were; the factor written
    // to the store next is then the old one.
    if (args.units >= 0 && args.units < static_cast<int>(std::size(kPrefsUnits))) {
        context.SetUnitsFactor(kPrefsUnits[args.units].factor);
        context.SetUnitsName(kPrefsUnits[args.units].name);
    }
    config->SetString(zt::setting::kPreferencesUnits.name, FactorText(context.GetUnitsFactor()));
    settings.oneBasedPatches = args.patches == kOneBasedPatches;
    context.SetDisableWarnings(!args.showWarnings);
    config->SetBool(zt::setting::kPreferencesDisableWarnings.name, !args.showWarnings);
    if (!args.showWarnings) {
        // The "do not show again" choices go, so that warnings ask afresh once shown again.
        config->ClearChildren(zt::setting::kWarningsSection);
        config->SetString(zt::setting::kWarningsSection, "");
    }
    config->SetBool(zt::setting::kPreferencesOpenFilesAtLastLocation.name, args.openAtLastLocation);
    context.SetShowHandles(args.showObjectHandles);
    context.SetPlayNoteWhenDragging(args.audibleNoteDrag);
    context.SetSnap(args.snapToDivisions ? 1 : 0);

    // The menu entries are taken out before the size changes and built again afterwards, so that
    // the rebuilt list follows the new size.
    RemoveRecentFilesMenu();
    context.SetFileListSize(std::clamp(args.recentFiles, 0, zt::dlg::PreferencesDlg::kMaxRecentFiles));
    // Reads the size back from the context, so the clamped value is what gets saved, not the
    // number typed.
    config->SetInt(zt::setting::kPreferencesFileListSize.name, context.GetFileListSize());
    BuildRecentFilesMenu();

    undo.SetLimit(args.undoListSize);
    config->SetBool(zt::setting::kPrintAllColorsToBlack.name, args.forceBlackPrinting);
    settings.printAllColorsBlack = args.forceBlackPrinting;
    settings.showPlayPosition = args.followPlayback;
    settings.showNotesWhileRecording = args.displayWhileRecording;

    // The scale is 1.3 times the width with the fraction cut off: a width of 15 gives 19.5 and
    // thus 19. It is set before the music fonts are built and the page is redrawn.
    context.SetHorizontalScale(static_cast<int>(context.GetWidth() * 1.3));
    if (m_pageWindow) m_pageWindow->BuildMusicFonts();
    RedrawPreferencesPage();
}
