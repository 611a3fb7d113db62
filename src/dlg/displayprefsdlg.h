#pragma once
// The Display Preferences dialog: line thicknesses, the space around bar lines, beam
// extensions, curve precision, bar numbering, and which MIDI events, marks and guitar-tab
// matrices the page shows.

#include <memory>
#include <span>
#include <string>

#include "core/displaysettings.h"
#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace owl {
class TTooltip;
}

namespace zt::dlg {

struct DisplayPreferencesArgs {
    int barLineThickness = 2;
    int staveLineThickness = 1;
    int ledgerLineThickness = 1;
    int stemLineThickness = 1;
    int spaceAfterBarLine = 50;
    int spaceBeforeBarLine = 50;
    int defaultBeamExtension = 8;
    int minBeamExtension = 6;
    int maxBeamExtension = 20;
    int curveAccuracy = 64;
    int minimumRegionSpan = 192;
    bool midiEventsShown = false;
    bool layoutMarks = true;
    bool squareTriplets = false;
    bool cancelKeySignatures = false;
    int startBarNumber = 1;
    int numberFromBar = 1;
    int barNumberType = 0;  // radio index: none, all, first, every, custom
    int everyNBars = 2;
    std::string customBarNumbers;
    int midiEventsMode = 0;  // radio index: all, single
    int singleMidiEvent = 0;
    int tabMatrix = 2;  // 0 off, 1 on, 2 only where selected
};

// A numeric field's edit and the range a value is stored within.
struct DisplayNumberField {
    int id;
    int DisplayPreferencesArgs::*field;
    int DisplaySettings::*setting;
    int low;
    int high;
};

class DisplayPreferencesDlg : public owl::TTransferDialog<DisplayPreferencesArgs> {
public:
    static constexpr int kResourceId = ids::kDisplayPreferencesDialog;
    static constexpr int kBarLineThicknessId = ids::kDisplayBarLineThickness;
    static constexpr int kMinimumRegionSpanId = ids::kDisplayMinimumRegionSpan;
    static constexpr int kStartBarNumberId = ids::kDisplayStartBarNumber;
    static constexpr int kNumberFromBarId = ids::kDisplayNumberFromBar;
    static constexpr int kNoneId = ids::kDisplayBarNumbersNone;
    static constexpr int kAllId = ids::kDisplayBarNumbersAll;
    static constexpr int kFirstId = ids::kDisplayBarNumbersFirst;
    static constexpr int kEveryId = ids::kDisplayBarNumbersEvery;
    static constexpr int kCustomId = ids::kDisplayBarNumbersCustom;
    static constexpr int kIntervalId = ids::kDisplayBarNumberInterval;
    static constexpr int kCustomTextId = ids::kDisplayCustomBarNumbers;
    static constexpr int kMidiEventsId = ids::kDisplayMidiEvents;
    static constexpr int kAllEventsId = ids::kDisplayAllMidiEvents;
    static constexpr int kSingleEventId = ids::kDisplaySingleMidiEvent;
    static constexpr int kEventNumberId = ids::kDisplayMidiEventNumber;
    static constexpr int kLayoutMarksId = ids::kDisplayLayoutMarks;
    static constexpr int kSquareTripletsId = ids::kDisplaySquareTriplets;
    static constexpr int kCancelKeySignaturesId = ids::kDisplayCancelKeySignatures;
    static constexpr int kTabMatrixId = ids::kDisplayTabMatrix;

    DisplayPreferencesDlg(owl::TWindow* parent, DisplayPreferencesArgs* args);
    ~DisplayPreferencesDlg() override;

    void SetupWindow() override;
    // The help text the tooltip shows over the control now, empty for none.
    [[nodiscard]] std::string TooltipText(int id) const;

    // The line and space edits in transfer order, with the ranges their values are stored
    // within.
    [[nodiscard]] static std::span<const DisplayNumberField> NumberFields();

protected:
    void DoTransferData(const owl::TTransferInfo& info, DisplayPreferencesArgs& args) override;

private:
    // Enables the interval, the custom text and the MIDI event controls by the choices.
    void UpdateEnabling();
    [[nodiscard]] bool IsChecked(int id) const;
    [[nodiscard]] std::string TabMatrixTip() const;

    std::unique_ptr<owl::TTooltip> m_tooltip;
};

}  // namespace zt::dlg
