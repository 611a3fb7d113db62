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
#include "core/font.h"
#include "core/iconfig.h"
#include "core/imusictool.h"
#include "core/inotifier.h"
#include "core/ipagesize.h"
#include "core/isong.h"
#include "core/mididevices.h"
#include "core/musictooltype.h"
#include "core/notelengths.h"
#include "core/positiontext.h"
#include "core/resourcestrings.h"
#include "core/undomanager.h"
#include "core/userdialogs.h"
#include "platform/kit/windefs.h"
#include "platform/midi/midi.h"

namespace zt {
namespace {

constexpr const char* kDefaultLanguage = "ztweng";

const char* BoolText(bool value) { return value ? "true" : "false"; }

using MidiDeviceStore = void (*)(IConfig&, AppSettings&, std::int32_t);

// Stores the chosen device and tells the user which; says that none was found only when none was.
void ApplyDefaultMidiDevice(const OptionalMidiDevice& chosen, const char* noneText, const char* direction,
                            MidiDeviceStore store, IConfig* config, AppSettings* settings) {
    if (!chosen.HasValue()) {
        UserDialogs().ShowMessageText(noneText, MB_OK);
        return;
    }
    if (!config || !settings) {
        BOOST_LOG_TRIVIAL(error) << "context " << __LINE__ << " no settings to store the MIDI " << direction
                                 << " device in";
        return;
    }
    const MidiDevice& device = chosen.GetDevice();
    store(*config, *settings, device.GetId());
    UserDialogs().ShowMessageText(std::string("MIDI ") + direction + " device set to " + device.GetName() +
                                      " (device no " + std::to_string(device.GetId()) + ").",
                                  MB_OK);
}

LOGFONTA MakeTextFont(IConfig& s) {
    LOGFONTA font{};
    font.lfHeight = s.GetInt("Defaults.FontHeight", -12);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfQuality = 2;           // proof
    font.lfPitchAndFamily = 0x12;  // variable pitch, roman family
    SetFaceName(font, s.GetString("Defaults.FontName", "Times New Roman"));
    return font;
}

void MakeGuitarTabFont(IConfig& s, LOGFONTA& font) {
    font.lfHeight = s.GetInt("Defaults.GuitarTabFontHeight", -8);
    font.lfWidth = font.lfEscapement = font.lfOrientation = 0;
    font.lfWeight = FW_NORMAL;
    font.lfItalic = font.lfUnderline = font.lfStrikeOut = 0;
    font.lfCharSet = SYMBOL_CHARSET;
    font.lfOutPrecision = font.lfClipPrecision = 0;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 2;  // variable pitch
    SetFaceName(font, "ZTW Guitar Tabs");
}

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

Context::Context()
    : staveTitleFont_(std::make_unique<Font>()),
      displaySettings_(std::make_unique<DisplaySettings>()),
      resourceStrings_(std::make_unique<ResourceStrings>()),
      addStaveArgs_(std::make_unique<data::AddStaveArgs>()),
      durationNames_(std::make_unique<DurationNameTable>(crotchetDuration_, kDefaultLanguage)) {
    addStaveArgs_->spaceAbove = 4;
    addStaveArgs_->spaceBelow = 4;
    undoManager_ = std::make_unique<UndoManager>(this);
    ResetPageSize();
    // A4 with 25 mm margins, in the page-setup dialog's hundredths of a millimetre.
    pageSize_->SetPaperSizeRaw({21000, 29700});
    pageSize_->SetMarginsRaw({2500, 2500, 2500, 2500});
}

void Context::ResetPageSize() { pageSize_ = MakePageSize(); }

Context::Context(std::unique_ptr<INotifier> notifier, std::shared_ptr<IConfig> settings) : Context() {
    notifier_ = std::move(notifier);
    config_ = std::move(settings);
    if (config_) ReadSettings();
}

Context::~Context() {
    // The preferences write themselves back before anything else goes, then the whole
    // store is saved; a failed save is logged and told, and leaves the previous file in place.
    appSettings_.reset();
    SaveSettings();
    song_.reset();
}

void Context::SaveSettings() {
    if (!config_) return;
    if (configFilePath.empty()) {
        if (warnUnsavedSettings) {
            UserDialogs().ShowMessageText("No configuration file could be written. The settings could not be saved.",
                                          MB_OK | MB_ICONWARNING);
        }
        return;
    }
    if (!WriteConfigFile(*config_, configFilePath)) {
        UserDialogs().ShowMessageText("Unable to write to configuration file " + configFilePath.string() +
                                          ". The settings could not be saved.",
                                      MB_OK | MB_ICONWARNING);
    }
}

void Context::LoadMidiFilters() {
    if (!config_) return;
    for (const MidiFilterKind kind : kMidiFilterKinds) {
        midiFilters[kind] = MidiFilter::Load(*config_, MidiFilterKindName(kind));
    }
}

void Context::SaveMidiFilters() {
    if (!config_) return;
    for (const MidiFilterKind kind : kMidiFilterKinds) {
        midiFilters[kind].Save(*config_, MidiFilterKindName(kind));
    }
}

void Context::ReadSettings() {
    IConfig& s = *config_;
    appSettings_ = std::make_unique<AppSettings>(this, config_.get());
    zt::midi::SetSoundFontPath(appSettings_->soundFont);
    displaySettings_ = std::make_unique<DisplaySettings>(s);

    fontTemplate_ = MakeTextFont(s);
    currentFont_ = fontTemplate_;
    staveTitleFont_ = std::make_unique<Font>(fontTemplate_);
    MakeGuitarTabFont(s, fontTemplate_);
    guitarTabFont_ = fontTemplate_;

    LoadColors();
    dragOnlySelectedNotes_ = s.GetBool("Modes.DragOnlySelectedNotes", true);
    snap_ = s.GetBool("Modes.Snap", true) ? 1 : 0;
    useSavedLocation = s.GetBool("Preferences.UseSavedLocation", false);
    unitsFactor_ = s.GetDouble("Preferences.Units", 50.0);
    unitsName = UnitsNameFor(unitsFactor_);
    disableWarnings_ = s.GetBool("Preferences.DisableWarnings", true);
    crotchetDuration_ = s.GetInt("Limits.CrotchetDuration", 240);
    durationNames_ = std::make_unique<DurationNameTable>(crotchetDuration_,
                                                         s.GetString("Preferences.Language", kDefaultLanguage));
    ticksPerDivision_ = crotchetDuration_ / std::max(1, s.GetInt("Limits.DivisionGap", 1));
    divisionsMatchNote_ = s.GetBool("Preferences.DivisionsMatchNote", true);
    showHandles_ = s.GetBool("Preferences.ShowHandles", false);
    divisionFactor_ = s.GetDouble("Preferences.DivisionFactor", 1.0);
    fileListSize = std::clamp(s.GetInt("Preferences.FileListSize", 5), 0, 10);
    LoadMidiFilters();
    recordBufferSettings.numberOfBuffers = s.GetInt("Record.NumberOfBuffers", 2);
    recordBufferSettings.sizeOfBuffers = s.GetInt("Record.SizeOfBuffers", 10240);
    dragNotePlayDuration_ = s.GetInt("Limits.DragNotePlayDuration", 24);
}

void Context::Announce(const std::string& name, const std::string& value) {
    if (notifier_) notifier_->Notify(name, value);
}

void Context::SetZoom(double zoom) {
    // A value that is not a number has no place between the limits; keep the current zoom.
    if (std::isnan(zoom)) return;
    const DisplaySettings limits = displaySettings_ ? *displaySettings_ : DisplaySettings{};
    const double minimum = limits.MinimumZoom / 100.0;
    const double maximum = limits.MaximumZoom / 100.0;
    double value = zoom >= maximum ? maximum : zoom;
    if (value <= minimum) value = minimum;
    // Limits of 0 or below in the settings must not give a zoom the page cannot be drawn at.
    if (value <= 0.0) return;
    if (value == zoom_) return;
    zoom_ = value;
    RepaintRuler();
}

void Context::RepaintRuler() {
    if (rulerWindow_ && rulerRepainter_) rulerRepainter_(*rulerWindow_);
}

void Context::SetGuitarTabIndex(int index) {
    if (index != guitarTabIndex_) guitarTabIndex_ = index;
}

void Context::SetTicksPerDivision(int ticks) {
    if (ticks == ticksPerDivision_) return;
    ticksPerDivision_ = ticks;
    Announce("Context.TicksPerDivision", std::to_string(ticks));
}

void Context::SetSnap(int snap) {
    if (snap == snap_) return;
    snap_ = snap;
    Announce("Context.Snap", BoolText(snap == 1));
}

void Context::SetDivisionsMatchNote(bool match) {
    if (match == divisionsMatchNote_) return;
    divisionsMatchNote_ = match;
    Announce("Context.DivisionsMatchNote", BoolText(match));
}

void Context::SetPlayNoteWhenDragging(bool play) {
    if (play == playNoteWhenDragging_) return;
    playNoteWhenDragging_ = play;
    Announce("Context.PlayNoteWhenDragging", BoolText(play));
}

void Context::SetShowHandles(bool show) {
    if (show == showHandles_) return;
    showHandles_ = show;
    Announce("Context.ShowHandles", BoolText(show));
}

void Context::SetUseTriplets(bool use) {
    if (use == useTriplets_) return;
    useTriplets_ = use;
    Announce("Context.UseTriplets", BoolText(use));
}

void Context::SetDivisionFactor(double factor) {
    // The announced text is persisted and read back as a number: refuse what cannot be.
    if (!std::isfinite(factor)) return;
    if (factor == divisionFactor_) return;
    divisionFactor_ = factor;
    Announce("Context.DivisionFactor", SixDecimals(factor));
}

void Context::SetMusicTool(int toolType) {
    if (musicTool_ ? musicTool_->GetType() == toolType : toolType == 0) return;
    auto tool = musicToolFactory_ ? musicToolFactory_(this, notifier_.get(), toolType) : nullptr;
    musicTool_ = tool;
    if (!tool) return;
    tool->LoadCursor();
    Announce("Context.MusicTool", MusicToolTypeToName(toolType));
}

IFont* Context::GetStaveTitleFont() const { return staveTitleFont_.get(); }

void Context::SetStaveTitleFont(const IFont* font) {
    const auto* source = dynamic_cast<const Font*>(font);
    if (!source) {
        BOOST_LOG_TRIVIAL(error) << "context " << __LINE__ << " converting to Font";
        return;
    }
    staveTitleFont_ = std::make_unique<Font>(source->GetLogFont());
}

std::shared_ptr<IConfig> Context::GetConfig() const {
    if (!config_) throw std::runtime_error("internal error: attempted to access config structure before initialisation");
    return config_;
}

int Context::ExchangeEditMode(int mode) { return std::exchange(editMode_, mode); }

void Context::SetAddStaveArgs(const data::AddStaveArgs& args) {
    addStaveArgs_ = std::make_unique<data::AddStaveArgs>(args);
}

DeviceNumber Context::GetNotePlayerDevice() const {
    if (!appSettings_) return 0;
    return appSettings_->playOnAllMidiOutputs ? appSettings_->playDevice : appSettings_->notePlayerDevice;
}

void Context::SetDefaultMidiOutDevices() {
    ApplyDefaultMidiDevice(ChooseDefaultMidiOutDevice(), kNoMidiOutputsText, "out", &StoreMidiOutDevice, config_.get(),
                           appSettings_.get());
}

void Context::SetDefaultMidiInDevice() {
    ApplyDefaultMidiDevice(ChooseDefaultMidiInDevice(), kNoMidiInputsText, "in", &StoreMidiInDevice, config_.get(),
                           appSettings_.get());
}

std::string Context::GetCaption() const {
    return applicationTitle_ + " - " + ShortenPathForDisplay(songFilePath_.string());
}

void Context::SetApplicationTitle(const std::string& name) {
    applicationTitle_ = name + " - " + kBuildLabel;
}

void Context::DumpSettings(std::ostream& out) {
    if (const auto song = GetSong()) song->DumpHeader(out);
}

}  // namespace zt
