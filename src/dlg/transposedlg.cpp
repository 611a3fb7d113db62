#include "dlg/transposedlg.h"

#include <memory>

#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"
#include "notation/keysig.h"
#include "platform/kit/checkbox.h"
#include "platform/kit/combobox.h"
#include "platform/kit/dialog.h"
#include "platform/kit/edit.h"

namespace zt::dlg {

namespace {

// Diatonic and Chromatic share one radio group on the screen; only Diatonic is recorded.
void TransferDiatonic(const owl::TTransferInfo& info, int& diatonic) {
    auto* dialog = dynamic_cast<owl::TDialog*>(info.Window);
    auto* diatonicButton = dialog ? dialog->GetControl<owl::TCheckBox>(TransposeDlg::kDiatonicId) : nullptr;
    auto* chromaticButton = dialog ? dialog->GetControl<owl::TCheckBox>(TransposeDlg::kChromaticId) : nullptr;
    if (!diatonicButton || !chromaticButton) return;
    if (info.Operation == owl::tdSetData) {
        diatonicButton->SetCheck(diatonic == 0 ? BF_CHECKED : BF_UNCHECKED);
        chromaticButton->SetCheck(diatonic == 0 ? BF_UNCHECKED : BF_CHECKED);
    } else if (info.Operation == owl::tdGetData) {
        diatonic = diatonicButton->IsChecked() ? 0 : -1;
    }
}

}  // namespace

void TransposeDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    if (auto* keys = GetControl<owl::TComboBox>(kKeySignatureId)) {
        const int selected = keys->GetSelIndex();
        keys->ClearList();
        for (int index : MakeKeyComboOrder()) keys->AddString(KeyIndexToName(index));
        keys->SetSelIndex(selected);
    }
    if (auto* octaves = GetControl<owl::TEdit>(kOctavesId)) {
        octaves->SetValidator(std::make_shared<RangeValidator>(-kOctaveLimit, kOctaveLimit));
    }
    if (auto* semitones = GetControl<owl::TEdit>(kSemitonesId)) {
        semitones->SetValidator(std::make_shared<RangeValidator>(-kSemitoneLimit, kSemitoneLimit));
    }
}

void TransposeDlg::DoTransferData(const owl::TTransferInfo& info, TransposeArgs& args) {
    TransferIntEdit(info, kOctavesId, args.octaves);
    TransferIntEdit(info, kSemitonesId, args.semitones);
    owl::TransferStaticData(info, kAccidentalCountId, args.accidentalCount);
    TransferDiatonic(info, args.diatonic);
    owl::TransferRadioButtonData(info, kSharpId, args.accidentals);
    owl::TransferComboBoxData(info, kKeySignatureId, args.keySignature);
    owl::TransferCheckBoxData(info, kTransposeKeySignaturesId, args.transposeKeySignatures);
}

}  // namespace zt::dlg
