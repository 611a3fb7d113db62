#include "core/displaysettings.h"

#include <cstddef>

#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/settingkeys.h"

namespace {

struct DisplayField {
    const char* key;
    int DisplaySettings::*member;
};
constexpr DisplayField kDisplayFields[] = {
    {"Display.AllowDoubleDottedNotes", &DisplaySettings::AllowDoubleDottedNotes},
    {"Display.CrescendoLineThickness", &DisplaySettings::CrescendoLineThickness},
    {"Display.DiminuendoLineThickness", &DisplaySettings::DiminuendoLineThickness},
    {"Display.PedalRegionLineThickness", &DisplaySettings::PedalRegionLineThickness},
    {"Display.OctaveRegionLineThickness", &DisplaySettings::OctaveRegionLineThickness},
    {"Display.RepeatRegionLineThickness", &DisplaySettings::RepeatRegionLineThickness},
    {"Display.RepeatContinueLineThickness", &DisplaySettings::RepeatContinueLineThickness},
    {"Display.OctaveRegionUse8va", &DisplaySettings::OctaveRegionUse8va},
    {"Display.CrescendoGap", &DisplaySettings::CrescendoGap},
    {"Display.DiminuendoGap", &DisplaySettings::DiminuendoGap},
    {"Display.MinimumZoom", &DisplaySettings::MinimumZoom},
    {"Display.MaximumZoom", &DisplaySettings::MaximumZoom},
    {"Display.SquareTripletLineThickness", &DisplaySettings::SquareTripletLineThickness},
    {"Display.BarLineThickness", &DisplaySettings::BarLineThickness},
    {"Display.StaveLineThickness", &DisplaySettings::StaveLineThickness},
    {"Display.LedgerLineThickness", &DisplaySettings::LedgerLineThickness},
    {"Display.StemLineThickness", &DisplaySettings::StemLineThickness},
    {"Display.SpaceAfterBarLine", &DisplaySettings::SpaceAfterBarLine},
    {"Display.SpaceBeforeBarLine", &DisplaySettings::SpaceBeforeBarLine},
    {"Display.DefaultBeamExtension", &DisplaySettings::DefaultBeamExtension},
    {"Display.MinBeamExtension", &DisplaySettings::MinBeamExtension},
    {"Display.MaxBeamExtension", &DisplaySettings::MaxBeamExtension},
    {"Display.CurveAccuracy", &DisplaySettings::CurveAccuracy},
    {"Display.MinimumRegionSpan", &DisplaySettings::MinimumRegionSpan},
    {"Display.MidiEvents", &DisplaySettings::MidiEvents},
    {"Display.LayoutMarks", &DisplaySettings::LayoutMarks},
    {"Display.UseSquareTriplets", &DisplaySettings::UseSquareTriplets},
    {"Display.CancelKeySignatures", &DisplaySettings::CancelKeySignatures},
};
// The Display Preferences dialog edits the settings from this one to the end of the table.
constexpr std::size_t kFirstPreference = 13;
static_assert(kDisplayFields[kFirstPreference].member == &DisplaySettings::BarLineThickness);

}  // namespace

DisplaySettings::DisplaySettings(zt::IConfig& s) {
    for (const DisplayField& f : kDisplayFields) this->*f.member = s.GetInt(f.key, this->*f.member);
    ShowTabBodies = s.GetTribool(zt::setting::kDisplayShowTabBodies.name, boost::logic::indeterminate);
}

void DisplaySettings::WritePreferences(zt::IConfig& s) const {
    for (std::size_t i = kFirstPreference; i < std::size(kDisplayFields); ++i)
        s.SetInt(kDisplayFields[i].key, this->*kDisplayFields[i].member);
    s.SetTribool(zt::setting::kDisplayShowTabBodies.name, ShowTabBodies);
}

const DisplaySettings& DisplaySettingsOf(const zt::IContext* context) {
    if (const DisplaySettings* loaded = context ? context->GetDisplaySettings() : nullptr) return *loaded;
    static const DisplaySettings defaults;
    return defaults;
}
