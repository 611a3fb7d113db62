#include "core/displaysettings.h"

#include "core/iconfig.h"

DisplaySettings::DisplaySettings(zt::IConfig& s) {
    struct Field {
        const char* key;
        int DisplaySettings::*member;
    };
    static constexpr Field kFields[] = {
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
    for (const Field& f : kFields) this->*f.member = s.GetInt(f.key, this->*f.member);
    ShowTabBodies = s.GetTribool("Display.ShowTabBodies", boost::logic::indeterminate);
}
