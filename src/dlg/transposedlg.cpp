/*
 * Runs the controls for transposing by octaves and semitones. Choosing a key works as a shortcut:
 * KeyChosen fills in the interval and the sharp or flat sign, which the normal transfer then reads
 * like typed ones. The key in force is fixed at construction, and both the list's opening choice
 * and the intervals are measured from it. Keys are counts of accidentals, negative for flats.
 */
#include "dlg/transposedlg.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "core/keyspelling.h"
#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"
#include "notation/keysig.h"
#include "platform/kit/checkbox.h"
#include "platform/kit/combobox.h"
#include "platform/kit/dialog.h"
#include "platform/kit/edit.h"
#include "platform/kit/windefs.h"

namespace zt::dlg {

namespace {

// Diatonic and Chromatic share one radio group on the screen; only Diatonic is recorded.
void TransferDiatonic(const owl::TTransferInfo& info, int& diatonic) {
    // Without a dialog, or with either button absent, the value is left as it is.
    auto* dialog = dynamic_cast<owl::TDialog*>(info.Window);
    auto* diatonicButton = dialog ? dialog->GetControl<owl::TCheckBox>(TransposeDlg::kDiatonicId) : nullptr;
    auto* chromaticButton = dialog ? dialog->GetControl<owl::TCheckBox>(TransposeDlg::kChromaticId) : nullptr;
    if (!diatonicButton || !chromaticButton) return;
    if (info.Operation == owl::tdSetData) {
        // Both buttons are set, so they cannot disagree. Any value but 0 shows as Chromatic and
        // reads back as -1, so a 5 does not survive the round trip.
        diatonicButton->SetCheck(diatonic == 0 ? BF_CHECKED : BF_UNCHECKED);
        chromaticButton->SetCheck(diatonic == 0 ? BF_UNCHECKED : BF_CHECKED);
    } else if (info.Operation == owl::tdGetData) {
        diatonic = diatonicButton->IsChecked() ? 0 : -1;
    }
}

}  // namespace

// A key outside -7..7 is taken as 0, since the list's opening choice and the intervals are worked
// out from it.
TransposeDlg::TransposeDlg(owl::TWindow* parent, TransposeArgs& args)
    : TTransferDialog(parent, kResourceId, args),
      m_currentKey(args.currentKey >= -7 && args.currentKey <= 7 ? args.currentKey : 0) {
    SetNotifyHandler(kKeySignatureId, [this](int code) {
        // Other notifications, such as the list dropping down, must not overwrite an interval the
        // user typed.
        if (code == CBN_SELCHANGE) KeyChosen();
    });
}

void TransposeDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    if (auto* keys = GetControl<owl::TComboBox>(kKeySignatureId)) {
        // Emptied first, so that names already in the list do not appear twice.
        keys->ClearList();
        for (int index : MakeKeyComboOrder()) keys->AddString(KeyIndexToName(index));
        // The list opens at the key in force, so that choosing another reads as a move from it.
        keys->SetSelString(KeyIndexToName(m_currentKey + kCMajorIndex));
    }
    ShowAccidentalCount(m_currentKey);
    if (auto* octaves = GetControl<owl::TEdit>(kOctavesId)) {
        octaves->SetValidator(std::make_shared<RangeValidator>(-kOctaveLimit, kOctaveLimit));
    }
    if (auto* semitones = GetControl<owl::TEdit>(kSemitonesId)) {
        semitones->SetValidator(std::make_shared<RangeValidator>(-kSemitoneLimit, kSemitoneLimit));
    }
}

void TransposeDlg::ShowAccidentalCount(int key) {
    if (auto* count = GetControl(kAccidentalCountId)) count->SetText(std::to_string(std::abs(key)));
}

// A key chosen sets the interval that takes the key in force to it, and the sign it is
// written with, so that OK moves the music (and the selected key signatures) into that key.
void TransposeDlg::KeyChosen() {
    auto* keys = GetControl<owl::TComboBox>(kKeySignatureId);
    if (keys == nullptr || keys->GetSelIndex() < 0) return;
    // Goes by the name, not the row, so the result does not depend on the order in which the list
    // was filled.
    const int key = KeyIndexToAccidentals(KeyNameToIndex(keys->GetSelString()));
    if (auto* octaves = GetControl<owl::TEdit>(kOctavesId)) octaves->SetText("0");
    if (auto* semitones = GetControl<owl::TEdit>(kSemitonesId)) {
        // Measured from the key in force, so trying several keys in a row does not add their
        // intervals up.
        semitones->SetText(std::to_string(KeySpelling::SemitonesBetweenKeys(m_currentKey, key)));
    }
    auto* sharp = GetControl<owl::TCheckBox>(kSharpId);
    auto* flat = GetControl<owl::TCheckBox>(ids::kTransposeFlat);
    if (sharp != nullptr && flat != nullptr) {
        // Key 0 has neither sign and falls to sharp.
        sharp->SetCheck(key < 0 ? BF_UNCHECKED : BF_CHECKED);
        flat->SetCheck(key < 0 ? BF_CHECKED : BF_UNCHECKED);
    }
    ShowAccidentalCount(key);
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
