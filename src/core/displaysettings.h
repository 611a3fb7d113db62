#pragma once
// Display values read once at start-up: line thicknesses, gaps, zoom limits and switches.
// The drawing code reads the fields directly.

#include <boost/logic/tribool.hpp>

namespace zt {
class IConfig;
class IContext;
}  // namespace zt

struct DisplaySettings {
    DisplaySettings() = default;
    // Reads every field from the "Display." keys, with the defaults below.
    explicit DisplaySettings(zt::IConfig& settings);
    // Writes the values the Display Preferences dialog edits, from the bar line thickness
    // to the tab matrix, in that order.
    void WritePreferences(zt::IConfig& settings) const;

    int AllowDoubleDottedNotes = 1;
    int CrescendoLineThickness = 2;
    int DiminuendoLineThickness = 2;
    int PedalRegionLineThickness = 2;
    int OctaveRegionLineThickness = 2;
    int RepeatRegionLineThickness = 2;
    int RepeatContinueLineThickness = 2;
    int OctaveRegionUse8va = 0;
    int CrescendoGap = 20;
    int DiminuendoGap = 20;
    int MinimumZoom = 10;    // percent
    int MaximumZoom = 1000;  // percent
    int SquareTripletLineThickness = 1;
    int BarLineThickness = 2;
    int StaveLineThickness = 1;
    int LedgerLineThickness = 1;
    int StemLineThickness = 1;
    int SpaceAfterBarLine = 50;
    int SpaceBeforeBarLine = 50;
    int DefaultBeamExtension = 8;
    int MinBeamExtension = 6;
    int MaxBeamExtension = 20;
    int CurveAccuracy = 64;
    int MinimumRegionSpan = 192;
    int MidiEvents = -1;
    int LayoutMarks = 1;
    int UseSquareTriplets = 0;
    int CancelKeySignatures = 0;
    boost::logic::tribool ShowTabBodies{boost::logic::indeterminate};
};

// The context's display settings, or the defaults above while it has none.
[[nodiscard]] const DisplaySettings& DisplaySettingsOf(const zt::IContext* context);
