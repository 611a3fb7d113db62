#include "dlg/displayprefsdlg.h"

#include <array>

#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"
#include "dlg/transfertristatebutton.h"
#include "platform/kit/checkbox.h"
#include "platform/kit/control.h"
#include "platform/kit/dialog.h"
#include "platform/kit/edit.h"
#include "platform/kit/tooltip.h"
#include "platform/kit/windefs.h"

namespace zt::dlg {

namespace {

using Args = DisplayPreferencesArgs;

constexpr DisplayNumberField kDisplayNumberFields[] = {
    {ids::kDisplayBarLineThickness, &Args::barLineThickness, &DisplaySettings::BarLineThickness, 0, 20},
    {ids::kDisplayStaveLineThickness, &Args::staveLineThickness, &DisplaySettings::StaveLineThickness, 0, 10},
    {ids::kDisplayLedgerLineThickness, &Args::ledgerLineThickness, &DisplaySettings::LedgerLineThickness, 0, 10},
    {ids::kDisplayStemLineThickness, &Args::stemLineThickness, &DisplaySettings::StemLineThickness, 0, 10},
    {ids::kDisplaySpaceAfterBarLine, &Args::spaceAfterBarLine, &DisplaySettings::SpaceAfterBarLine, 0, 500},
    {ids::kDisplaySpaceBeforeBarLine, &Args::spaceBeforeBarLine, &DisplaySettings::SpaceBeforeBarLine, 0, 500},
    {ids::kDisplayDefaultBeamExtension, &Args::defaultBeamExtension, &DisplaySettings::DefaultBeamExtension, 0, 20},
    {ids::kDisplayMinBeamExtension, &Args::minBeamExtension, &DisplaySettings::MinBeamExtension, 0, 20},
    {ids::kDisplayMaxBeamExtension, &Args::maxBeamExtension, &DisplaySettings::MaxBeamExtension, 0, 20},
    {ids::kDisplayCurveAccuracy, &Args::curveAccuracy, &DisplaySettings::CurveAccuracy, 0, 100},
    {ids::kDisplayMinimumRegionSpan, &Args::minimumRegionSpan, &DisplaySettings::MinimumRegionSpan, 0, 960},
};

// Numbers are taken as typed and the command limits them to their ranges when it stores
// them; the validator's range only keeps out what is not a number.
constexpr int kAnyNumber = 99999;

struct DisplayTip {
    int id;
    const char* text;
};
constexpr DisplayTip kDisplayTips[] = {
    {ids::kDisplayStartBarNumber, "Number of first bar."},
    {ids::kDisplayNumberFromBar, "Skip numbering of first n bars."},
    {ids::kDisplayBarNumbersAll, "Number all bars"},
    {ids::kDisplayBarNumbersFirst, "Number only the first bar"},
    {ids::kDisplayBarNumbersEvery, "Number only every nth bar"},
    {ids::kDisplayBarNumberInterval, "Interval for bar numbering"},
    {ids::kDisplayCustomBarNumbers, "Custom string for bar number display"},
    {ids::kDisplayMidiEvents, "Enable display of MIDI events"},
    {ids::kDisplayAllMidiEvents, "Display all MIDI events"},
    {ids::kDisplaySingleMidiEvent, "Display only the selected MIDI event"},
    {ids::kDisplayMidiEventNumber, "MIDI event to display"},
    {ids::kDisplayLayoutMarks, "Display layout marks"},
    {ids::kDisplaySquareTriplets, "Use square or round triplets"},
    {ids::kDisplayCancelKeySignatures, "Display cancellation key signatures before new key signatures"},
};

void AttachWholeNumber(owl::TDialog& dialog, int id) {
    auto* edit = dialog.GetControl<owl::TEdit>(id);
    if (!edit) return;
    auto validator = std::make_shared<RangeValidator>(-kAnyNumber, kAnyNumber);
    validator->SetErrorString("value must be a whole number");
    edit->SetValidator(std::move(validator));
}

}  // namespace

DisplayPreferencesDlg::DisplayPreferencesDlg(owl::TWindow* parent, DisplayPreferencesArgs* args)
    : TTransferDialog(parent, kResourceId, *args) {
    for (int id : {kNoneId, kAllId, kFirstId, kEveryId, kCustomId, kMidiEventsId, kAllEventsId, kSingleEventId})
        SetNotifyHandler(id, BN_CLICKED, [this] { UpdateEnabling(); });
}

DisplayPreferencesDlg::~DisplayPreferencesDlg() = default;

std::span<const DisplayNumberField> DisplayPreferencesDlg::NumberFields() {
    return kDisplayNumberFields;
}

void DisplayPreferencesDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    for (const DisplayNumberField& f : kDisplayNumberFields) AttachWholeNumber(*this, f.id);
    for (int id : {kStartBarNumberId, kNumberFromBarId, kIntervalId, kEventNumberId}) AttachWholeNumber(*this, id);
    m_tooltip = std::make_unique<owl::TTooltip>(this, true);
    m_tooltip->Activate(true);
    if (owl::TControl* matrix = GetControl(kTabMatrixId))
        m_tooltip->AddTool(*matrix, [this] { return TabMatrixTip(); });
    for (const DisplayTip& tip : kDisplayTips)
        if (owl::TControl* control = GetControl(tip.id)) m_tooltip->AddTool(*control, tip.text);
    UpdateEnabling();
}

void DisplayPreferencesDlg::DoTransferData(const owl::TTransferInfo& info, DisplayPreferencesArgs& args) {
    for (const DisplayNumberField& f : kDisplayNumberFields) TransferIntEdit(info, f.id, args.*f.field);
    TransferIntEdit(info, kStartBarNumberId, args.startBarNumber);
    TransferIntEdit(info, kNumberFromBarId, args.numberFromBar);
    owl::TransferRadioButtonData(info, kNoneId, args.barNumberType);
    TransferIntEdit(info, kIntervalId, args.everyNBars);
    owl::TransferEditData(info, kCustomTextId, args.customBarNumbers);
    owl::TransferCheckBoxData(info, kMidiEventsId, args.midiEventsShown);
    owl::TransferRadioButtonData(info, kAllEventsId, args.midiEventsMode);
    TransferIntEdit(info, kEventNumberId, args.singleMidiEvent);
    owl::TransferCheckBoxData(info, kLayoutMarksId, args.layoutMarks);
    owl::TransferCheckBoxData(info, kSquareTripletsId, args.squareTriplets);
    owl::TransferCheckBoxData(info, kCancelKeySignaturesId, args.cancelKeySignatures);
    TransferTriStateButton(info, kTabMatrixId, args.tabMatrix, args.tabMatrix);
}

bool DisplayPreferencesDlg::IsChecked(int id) const {
    const auto* box = GetControl<owl::TCheckBox>(id);
    return box != nullptr && box->IsChecked();
}

void DisplayPreferencesDlg::UpdateEnabling() {
    const auto enable = [this](int id, bool on) {
        if (owl::TControl* control = GetControl(id)) control->EnableWindow(on);
    };
    const bool events = IsChecked(kMidiEventsId);
    enable(kIntervalId, IsChecked(kEveryId));
    enable(kCustomTextId, IsChecked(kCustomId));
    enable(kAllEventsId, events);
    enable(kSingleEventId, events);
    enable(kEventNumberId, events && IsChecked(kSingleEventId));
}

std::string DisplayPreferencesDlg::TabMatrixTip() const {
    const auto* box = GetControl<owl::TCheckBox>(kTabMatrixId);
    if (box == nullptr) return {};
    if (box->IsChecked()) return "Display matrix for all guitar tabs";
    if (box->IsIndeterminate()) return "Display guitar tab matrix only where selected";
    return "Do not display matrix for guitar tabs";
}

std::string DisplayPreferencesDlg::TooltipText(int id) const {
    const owl::TControl* control = GetControl(id);
    return m_tooltip && control ? m_tooltip->TextOf(*control) : std::string{};
}

}  // namespace zt::dlg
