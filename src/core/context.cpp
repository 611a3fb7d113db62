/*
 * Keeps the state the editor shares: current song, tool, fonts, zoom, grid values and preferences.
 * Construction first gives the members usable values, then ReadSettings overwrites many of them
 * when there is a settings store. Later changes come through setters, several of which ignore an
 * unchanged value, store a new one and then announce it by name and text through the notifier.
 * Song creation, layout reset, tool creation and ruler repainting go through installed function
 * objects, each tested before use. Destruction runs the other way in a fixed order: preferences,
 * settings file, song, undo manager link, lifetime.
 */
#include "core/context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <boost/log/trivial.hpp>

#include "core/addstaveargs.h"
#include "core/appsettings.h"
#include "core/displaysettings.h"
#include "core/filereplace.h"
#include "core/font.h"
#include "core/iconfig.h"
#include "core/imusictool.h"
#include "core/inotifier.h"
#include "core/ipagesize.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "core/mididevices.h"
#include "core/musictooltype.h"
#include "core/notelengths.h"
#include "core/positiontext.h"
#include "core/resourcestrings.h"
#include "core/settingkeys.h"
#include "core/undomanager.h"
#include "core/userdialogs.h"
#include "platform/kit/windefs.h"
#include "platform/midi/midi.h"

namespace zt {
namespace {

// Gives the text form in which the on/off settings are announced.
const char* BoolText(bool value) {
    return value ? "true" : "false";
}

// Scales that only mean something above zero. A units factor of 0 turned every offset shown in
// the dialogs into a division by zero; a division factor of 0 left the page without widths, and
// doubling it never brought one back.
double PositiveOrDefault(zt::IConfig& config, const zt::setting::DoubleKey& key) {
    const double stored = zt::setting::Get(config, key);
    // The comparison is false for zero, negatives and NaN, and isfinite rejects infinity, so 0, -2
    // and NaN all give the key's fallback while 0.5 passes.
    return stored > 0 && std::isfinite(stored) ? stored : key.fallback;
}

using MidiDeviceStore = void (*)(IConfig&, AppSettings&, std::int32_t);

// Stores the chosen device and tells the user which; says that none was found only when none was.
void ApplyDefaultMidiDevice(const OptionalMidiDevice& chosen, const char* noneText, const char* direction,
                            MidiDeviceStore store, IConfig* config, AppSettings* settings) {
    // Tested before the store, so a missing device is reported even when there are no settings,
    // and GetDevice is reached only with a device present.
    if (!chosen.HasValue()) {
        UserDialogs().ShowMessageText(noneText, MB_OK);
        return;
    }
    if (!config || !settings) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("context") << " no settings to store the MIDI " << direction
                                 << " device in";
        return;
    }
    const MidiDevice& device = chosen.GetDevice();
    // Stored before the message box opens, so the new device is already in place while the user
    // reads the text.
    store(*config, *settings, device.GetId());
    UserDialogs().ShowMessageText(std::string("MIDI ") + direction + " device set to " + device.GetName() +
                                      " (device no " + std::to_string(device.GetId()) + ").",
                                  MB_OK);
}

LOGFONTA MakeTextFont(IConfig& s) {
    LOGFONTA font{};
    font.lfHeight = zt::setting::Get(s, zt::setting::kDefaultsFontHeight);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfQuality = 2;            // proof
    font.lfPitchAndFamily = 0x12;  // variable pitch, roman family
    SetFaceName(font, zt::setting::Get(s, zt::setting::kDefaultsFontName));
    return font;
}

// Sets the fields one by one, style and precision included, because the caller passes a copy of
// the text font whose values would otherwise show through.
void MakeGuitarTabFont(IConfig& s, LOGFONTA& font) {
    font.lfHeight = zt::setting::Get(s, zt::setting::kDefaultsGuitarTabFontHeight);
    font.lfWidth = font.lfEscapement = font.lfOrientation = 0;
    font.lfWeight = FW_NORMAL;
    font.lfItalic = font.lfUnderline = font.lfStrikeOut = 0;
    font.lfCharSet = SYMBOL_CHARSET;
    font.lfOutPrecision = font.lfClipPrecision = 0;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 2;  // variable pitch
    SetFaceName(font, "ZTW Guitar Tabs");
}

// The factors are in proportion to the unit's length: 1270 / 500 = 2.54 cm to the inch, a pica is
// 1270 / 6 and a point 1270 / 72. The match is exact, so a stored 211.6667 gives "picas" but
// 211.66667 falls through to "mm".
std::string UnitsNameFor(double factor) {
    if (factor == 500.0) return "cm";
    if (factor == 1270.0) return "inches";
    if (factor == 211.6667) return "picas";
    if (factor == 17.63889) return "points";
    return "mm";
}

// Fixed notation with six decimals, whatever the global locale says.
std::string SixDecimals(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(6) << value;
    return out.str();
}

}  // namespace

// The duration names are built from m_crotchetDuration, which works because that member is
// declared before m_durationNames in the class; members are initialised in declaration order, not
// in the order of this list.
Context::Context()
    : m_staveTitleFont(std::make_unique<Font>()),
      m_displaySettings(std::make_unique<DisplaySettings>()),
      m_resourceStrings(std::make_unique<ResourceStrings>()),
      m_addStaveArgs(std::make_unique<data::AddStaveArgs>()),
      m_durationNames(
          std::make_unique<DurationNameTable>(m_crotchetDuration, zt::setting::kPreferencesLanguage.fallback)) {
    m_addStaveArgs->spaceAbove = data::kNewStaveSpace;
    m_addStaveArgs->spaceBelow = data::kNewStaveSpace;
    m_undoManager = std::make_shared<UndoManager>(this);
    // Makes the page size object, so it has to come before the paper size and margins are set on
    // it.
    ResetPageSize();
    // A4 with 25 mm margins, in the page-setup dialog's hundredths of a millimetre.
    m_pageSize->SetPaperSizeRaw({21000, 29700});
    m_pageSize->SetMarginsRaw({2500, 2500, 2500, 2500});
    // Owns nothing: it only gives the links of the model objects a lifetime to watch.
    m_lifetime = std::shared_ptr<IContext>(this, [](IContext*) {});
}

// The old object is destroyed here, so a pointer taken earlier from GetPageSize must not be used
// afterwards. The constructor's A4 size and margins are not applied again.
void Context::ResetPageSize() {
    m_pageSize = MakePageSize();
}

// Delegates first, so the object counts as constructed when the body runs: if ReadSettings throws,
// the destructor still runs.
Context::Context(std::shared_ptr<INotifier> notifier, std::shared_ptr<IConfig> settings) : Context() {
    m_notifier = std::move(notifier);
    m_config = std::move(settings);
    if (m_config) ReadSettings();
}

Context::~Context() {
    // The preferences write themselves back before anything else goes, then the whole
    // store is saved; a failed save is logged and told, and leaves the previous file in place.
    m_appSettings.reset();
    SaveSettings();
    // Released while the undo manager and the context links still work, since the song's objects
    // may need them as they go.
    m_song.reset();
    // A song held elsewhere keeps the undo manager and the notifier alive, not this context.
    static_cast<UndoManager&>(*m_undoManager).ForgetContext();
    // From here on, what still holds a link sees no context.
    m_lifetime.reset();
}

void Context::SaveSettingsNow() {
    // The write-back is skipped while the preferences are marked as reloaded; the store itself is
    // still written to the file.
    if (m_appSettings && !m_appSettings->reloaded) m_appSettings->WriteBack();
    SaveSettings();
}

// Without a store nothing is said. Without a file path the user is told only if the start-up asked
// for the warning, whereas a failed write is reported each time.
void Context::SaveSettings() {
    if (!m_config) return;
    if (m_folders.configFile.empty()) {
        if (m_warnUnsavedSettings) {
            UserDialogs().ShowMessageText("No configuration file could be written. The settings could not be saved.",
                                          MB_OK | MB_ICONWARNING);
        }
        return;
    }
    if (!WriteConfigFile(*m_config, m_folders.configFile)) {
        const std::string cause = LastReplaceFailure();
        UserDialogs().ShowMessageText("Unable to write to configuration file " + m_folders.configFile.string() +
                                          ". The settings could not be saved." + (cause.empty() ? "" : " " + cause),
                                      MB_OK | MB_ICONWARNING);
    }
}

void Context::LoadMidiFilters() {
    if (!m_config) return;
    for (const MidiFilterKind kind : kMidiFilterKinds) {
        // Indexing creates the entry, so after a load GetMidiFilter finds each listed kind;
        // without a store the map stays empty and it returns null.
        m_midiFilters[kind] = MidiFilter::Load(*m_config, MidiFilterKindName(kind));
    }
}

void Context::SaveMidiFilters() {
    if (!m_config) return;
    for (const MidiFilterKind kind : kMidiFilterKinds) {
        // Indexing also adds a default filter for a kind not yet in the map, so saving can make
        // the map grow.
        m_midiFilters[kind].Save(*m_config, MidiFilterKindName(kind));
    }
}

// Needs a store; the constructor checks that. Members are assigned directly instead of through the
// setters, so reading the settings announces nothing.
void Context::ReadSettings() {
    IConfig& s = *m_config;
    // The preferences keep working with this plain store pointer, which is why the destructor
    // drops them while m_config is still held.
    m_appSettings = std::make_unique<AppSettings>(this, m_config.get());
    zt::midi::SetSoundFontPath(m_appSettings->soundFont);
    m_displaySettings = std::make_unique<DisplaySettings>(s);

    m_fontTemplate = MakeTextFont(s);
    m_currentFont = m_fontTemplate;
    m_staveTitleFont = std::make_unique<Font>(m_fontTemplate);
    // Texts and lyrics made without a font of their own copy the template: the tab font is
    // built beside it, never in it.
    m_guitarTabFont = m_fontTemplate;
    MakeGuitarTabFont(s, m_guitarTabFont);

    LoadColors();
    m_dragOnlySelectedNotes = zt::setting::Get(s, zt::setting::kModesDragOnlySelectedNotes);
    // Snap is an int elsewhere, with 1 as on, so the stored bool is turned into 1 or 0.
    m_snap = zt::setting::Get(s, zt::setting::kModesSnap) ? 1 : 0;
    m_useSavedLocation = zt::setting::Get(s, zt::setting::kPreferencesUseSavedLocation);
    m_unitsFactor = PositiveOrDefault(s, zt::setting::kPreferencesUnits);
    m_unitsName = UnitsNameFor(m_unitsFactor);
    m_disableWarnings = zt::setting::Get(s, zt::setting::kPreferencesDisableWarnings);
    // Read before the duration names and the ticks per division, which are both worked out from
    // it.
    m_crotchetDuration = zt::setting::GetPositive(s, zt::setting::kLimitsCrotchetDuration);
    m_durationNames =
        std::make_unique<DurationNameTable>(m_crotchetDuration, zt::setting::Get(s, zt::setting::kPreferencesLanguage));
    // The gap is the number of divisions in a crotchet: 480 ticks with a gap of 4 give 120.
    // Raising it to at least 1 avoids a division by zero, so a gap of 0 gives 480.
    m_ticksPerDivision = m_crotchetDuration / std::max(1, zt::setting::Get(s, zt::setting::kLimitsDivisionGap));
    m_divisionsMatchNote = zt::setting::Get(s, zt::setting::kPreferencesDivisionsMatchNote);
    m_showHandles = zt::setting::Get(s, zt::setting::kPreferencesShowHandles);
    m_divisionFactor = PositiveOrDefault(s, zt::setting::kPreferencesDivisionFactor);
    // Keeps the recent-file menu within its range: a stored 25 becomes 10 and -3 becomes 0.
    m_fileListSize = std::clamp(zt::setting::Get(s, zt::setting::kPreferencesFileListSize), 0, 10);
    LoadMidiFilters();
    m_recordBufferSettings.numberOfBuffers = zt::setting::Get(s, zt::setting::kRecordNumberOfBuffers);
    m_recordBufferSettings.sizeOfBuffers = zt::setting::Get(s, zt::setting::kRecordSizeOfBuffers);
    m_dragNotePlayDuration = zt::setting::Get(s, zt::setting::kLimitsDragNotePlayDuration);
}

void Context::NewSong() {
    // The value is a set of bits, tested one by one below: 0x30 flushes the display and adds the
    // start signatures, but leaves the page number alone.
    const int steps = zt::setting::GetOrDefault(m_config.get(), zt::setting::kDebugFileNewTest);
    if (m_songMaker) {
        // The old song goes before the new one is made, so that its objects are gone for
        // everyone who still held them through the context.
        m_song.reset();
        m_song = m_songMaker(*this, (steps & 0x20) != 0);
    }
    // Runs even without a song maker, so the layout and the texts are reset although the old song
    // stays.
    if (m_layoutResetter) m_layoutResetter(*this, (steps & 0x10) != 0);
    if (steps & 0x40) m_pageCount = 1;
    m_songTitle = "Untitled Composition";
    m_composer.clear();
    m_userString1.clear();
    m_userString2.clear();
    m_userString3.clear();
    m_copyright.clear();
    // Set directly, so neither the zoom limits nor the ruler repaint of SetZoom apply here.
    m_zoom = 1.0;
    if (zt::setting::GetOrDefault(m_config.get(), zt::setting::kFilesReadDivisionSetting)) {
        m_width = 100;
        m_staveSize = 100;
        // Makes one division as long as a crotchet. It goes through the setter so that listeners
        // hear of the change.
        SetTicksPerDivision(m_crotchetDuration);
    }
    m_staveTitlePosition = 0;
}

// The setters call this after storing the value, so a listener that reads the context back sees
// the new state. Without a notifier the change is silent.
void Context::Announce(const std::string& name, const std::string& value) {
    if (m_notifier) m_notifier->Notify(name, value);
}

void Context::SetZoom(double zoom) {
    // A value that is not a number has no place between the limits; keep the current zoom.
    if (std::isnan(zoom)) return;
    // The limits are percentages and the zoom is a factor: 50 and 400 become 0.5 and 4.0, so a
    // request for 9 gives 4.0 and one for 0.1 gives 0.5.
    const DisplaySettings& limits = DisplaySettingsOf(this);
    const double minimum = limits.MinimumZoom / 100.0;
    const double maximum = limits.MaximumZoom / 100.0;
    double value = zoom >= maximum ? maximum : zoom;
    // Applied after the maximum, so the minimum wins if the settings have the two crossed.
    if (value <= minimum) value = minimum;
    // Limits of 0 or below in the settings must not give a zoom the page cannot be drawn at.
    if (value <= 0.0) return;
    // Compared after limiting, so zooming further at a limit does not repaint the ruler again.
    if (value == m_zoom) return;
    m_zoom = value;
    RepaintRuler();
}

void Context::RepaintRuler() {
    if (m_rulerWindow && m_rulerRepainter) m_rulerRepainter(*m_rulerWindow);
}

void Context::SetGuitarTabIndex(int index) {
    if (index != m_guitarTabIndex) m_guitarTabIndex = index;
}

void Context::SetTicksPerDivision(int ticks) {
    // Stops needless notices, and also ends the round trip when a listener sets the same value
    // again. The other announcing setters below do likewise.
    if (ticks == m_ticksPerDivision) return;
    m_ticksPerDivision = ticks;
    Announce("Context.TicksPerDivision", std::to_string(ticks));
}

void Context::SetSnap(int snap) {
    if (snap == m_snap) return;
    m_snap = snap;
    // Only 1 is announced as "true"; another value, such as 2, is stored as it is but announced as
    // "false".
    Announce("Context.Snap", BoolText(snap == 1));
}

void Context::SetDivisionsMatchNote(bool match) {
    if (match == m_divisionsMatchNote) return;
    m_divisionsMatchNote = match;
    Announce("Context.DivisionsMatchNote", BoolText(match));
}

void Context::SetPlayNoteWhenDragging(bool play) {
    if (play == m_playNoteWhenDragging) return;
    m_playNoteWhenDragging = play;
    Announce("Context.PlayNoteWhenDragging", BoolText(play));
}

void Context::SetShowHandles(bool show) {
    if (show == m_showHandles) return;
    m_showHandles = show;
    Announce("Context.ShowHandles", BoolText(show));
}

void Context::SetUseTriplets(bool use) {
    if (use == m_useTriplets) return;
    m_useTriplets = use;
    Announce("Context.UseTriplets", BoolText(use));
}

void Context::SetDivisionFactor(double factor) {
    // The announced text is persisted and read back as a number: refuse what cannot be.
    if (!std::isfinite(factor)) return;
    if (factor == m_divisionFactor) return;
    m_divisionFactor = factor;
    // The member keeps full precision while the text is rounded: 0.12345678 is announced as
    // "0.123457".
    Announce("Context.DivisionFactor", SixDecimals(factor));
}

void Context::SetMusicTool(int toolType) {
    // With no current tool, type 0 counts as already chosen; otherwise the tool's own type
    // decides.
    if (m_musicTool ? m_musicTool->GetType() == toolType : toolType == 0) return;
    auto tool = m_musicToolFactory ? m_musicToolFactory(this, m_notifier.get(), toolType) : nullptr;
    // Assigned before the null test, so a type the factory does not know, or a missing factory,
    // leaves no current tool and announces nothing. The local copy keeps the new tool alive below
    // even if a listener chooses another.
    m_musicTool = tool;
    if (!tool) return;
    tool->LoadCursor();
    Announce("Context.MusicTool", MusicToolTypeToName(toolType));
}

IFont* Context::GetStaveTitleFont() const {
    return m_staveTitleFont.get();
}

void Context::SetStaveTitleFont(const IFont* font) {
    // The cast gives null both for a null font and for another IFont class; in either case the
    // present title font stays.
    const auto* source = dynamic_cast<const Font*>(font);
    if (!source) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("context") << " converting to Font";
        return;
    }
    // The new font is made before the old one is destroyed, so passing in the current title font
    // works. Pointers from GetStaveTitleFont end here.
    m_staveTitleFont = std::make_unique<Font>(source->GetLogFont());
}

std::shared_ptr<IConfig> Context::GetConfig() const {
    // Callers get a usable store or an exception, never null. Code in this class tests m_config
    // itself, because a context may run without one.
    if (!m_config)
        throw std::runtime_error("internal error: attempted to access config structure before initialisation");
    return m_config;
}

int Context::ExchangeEditMode(int mode) {
    // Hands back the previous mode, so a caller can restore it later.
    return std::exchange(m_editMode, mode);
}

void Context::SetAddStaveArgs(const data::AddStaveArgs& args) {
    // Replaces the whole record, so a pointer from an earlier GetAddStaveArgs is no longer valid.
    m_addStaveArgs = std::make_unique<data::AddStaveArgs>(args);
}

DeviceNumber Context::GetNotePlayerDevice() const {
    if (!m_appSettings) return 0;
    // When playing on all outputs, single notes go to the play device instead of the note player's
    // own.
    return m_appSettings->playOnAllMidiOutputs ? m_appSettings->playDevice : m_appSettings->notePlayerDevice;
}

void Context::SetDefaultMidiOutDevices() {
    // Both pointers may be null in a context without a store; the helper then logs an error and
    // shows no success message.
    ApplyDefaultMidiDevice(ChooseDefaultMidiOutDevice(), kNoMidiOutputsText, "out", &StoreMidiOutDevice, m_config.get(),
                           m_appSettings.get());
}

void Context::SetDefaultMidiInDevice() {
    ApplyDefaultMidiDevice(ChooseDefaultMidiInDevice(), kNoMidiInputsText, "in", &StoreMidiInDevice, m_config.get(),
                           m_appSettings.get());
}

std::string Context::GetCaption() const {
    return m_applicationTitle + " - " + ShortenPathForDisplay(m_songFilePath.string());
}

void Context::SetApplicationTitle(const std::string& name) {
    // The label becomes part of the stored title, so passing the result of GetApplicationTitle
    // back in would add it twice.
    m_applicationTitle = name + " - " + kBuildLabel;
}

void Context::LoadConfiguration() {
    if (!m_config || m_folders.configFile.empty()) return;
    try {
        ReadConfigFile(*m_config, m_folders.configFile);
    } catch (const std::exception& error) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("context") << " " << error.what();
        return;
    }
    if (!m_appSettings) return;
    // Only the preferences and the sound font follow the reloaded file; values ReadSettings copied
    // into the context, such as colours, units and fonts, keep their present state.
    m_appSettings->ReadFromStore();
    zt::midi::SetSoundFontPath(m_appSettings->soundFont);
}

void Context::DumpSettings(std::ostream& out) {
    // The local shared pointer holds the song while its header is written; without a song nothing
    // is written.
    if (const auto song = GetSong()) song->DumpHeader(out);
}

}  // namespace zt
