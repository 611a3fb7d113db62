#include "dlg/editselecteddlg.h"

#include <cctype>
#include <memory>
#include <vector>

#include "core/helpers.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/keyspelling.h"
#include "core/positiontext.h"
#include "core/sharedtexts.h"
#include "dlg/compositevalidator.h"
#include "dlg/editnotedlg.h"
#include "dlg/rangevalidator.h"
#include "dlg/regexvalidator.h"
#include "dlg/stringlookupvalidator.h"
#include "dlg/transferhelpers.h"
#include "platform/kit/checkbox.h"

namespace zt::dlg {

namespace {

constexpr int kPitchLetters = 7;
constexpr int kAccidentalButtons = 6;
constexpr int kSelectedVelocityLimit = 127;
constexpr int kSelectedOctaveLimit = 10;
constexpr int kSelectedPitchLimit = 128;
// Crotchets in the longest duration that may be typed.
constexpr int kLongestTypedCrotchets = 16;
constexpr char kPitchLetterNames[] = "CDEFGAB";

bool IsMultipleText(const std::string& text) {
    return text == kMultipleText;
}

// "+n" for a positive change, the plain number otherwise.
std::string RelativePitchText(int value) {
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

// The whole text as a number (an optional sign and digits only).
bool IsNumberText(const std::string& text) {
    std::size_t start = StartsWithSign(text) ? 1 : 0;
    if (start >= text.size()) return false;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// Shows the text in an editable combo box: its list entry when it has one.
void ShowText(owl::TComboBox& combo, const std::string& text) {
    const int index = combo.FindStringExact(text);
    combo.SetSelIndex(index);
    if (index < 0) combo.SetText(text);
}

std::vector<std::string> ListOf(const owl::TComboBoxData& data) {
    return data.GetStrings();
}

std::shared_ptr<owl::TValidator> RangeOrListed(int low, int high, const std::vector<std::string>& listed) {
    return std::make_shared<CompositeValidator>(std::vector<std::shared_ptr<owl::TValidator>>{
        std::make_shared<RangeValidator>(low, high),
        std::make_shared<StringLookupValidator>(MakeSortedStringArray(listed))});
}

void TransferTriState(const owl::TTransferInfo& info, int id, std::int32_t& value) {
    UINT state = static_cast<UINT>(value);
    owl::TransferCheckBoxData(info, id, state);
    if (info.Operation == owl::tdGetData) value = static_cast<std::int32_t>(state);
}

}  // namespace

EditSelectedDlg::EditSelectedDlg(owl::TWindow* parent, EditSelectedDlgArgs& args, IContext& context)
    : TTransferDialog(parent, kResourceId, args), m_context(context) {
    SetNotifyHandler(kOctaveId, [this](int code) { OnPitchFieldChange(m_octave, code); });
    SetNotifyHandler(kNoteId, [this](int code) { OnPitchFieldChange(m_note, code); });
    SetNotifyHandler(kMidiId, [this](int code) { OnMidiChange(code); });
    SetNotifyHandler(kDrumId, [this](int code) { OnDrumChange(code); });
    for (int i = 0; i < kAccidentalButtons; ++i) SetCommandHandler(kNoneId + i, [this] { FollowPitchFields(); });
    SetCommandHandler(kDrumHeadId, [this] { UpdateEnabling(); });
}

void EditSelectedDlg::DoTransferData(const owl::TTransferInfo& info, EditSelectedDlgArgs& args) {
    NoteFieldTexts& texts = args.texts;
    owl::TransferComboBoxData(info, m_duration, args.duration);
    owl::TransferComboBoxData(info, m_patch, args.patch);
    owl::TransferComboBoxData(info, m_track, args.track);
    owl::TransferComboBoxData(info, m_stave, args.stave);
    owl::TransferComboBoxData(info, m_drum, args.drum);
    owl::TransferComboBoxData(info, m_accent, args.accent);
    owl::TransferComboBoxData(info, m_channel, args.channel);
    owl::TransferComboBoxData(info, m_beat, args.beat);
    owl::TransferComboBoxData(info, m_velocity, args.velocity);
    owl::TransferComboBoxData(info, m_octave, args.octave);
    owl::TransferComboBoxData(info, m_midi, args.midi);
    owl::TransferComboBoxData(info, m_note, args.note);
    owl::TransferCheckBoxData(info, kDetachBeamId, texts.detachBeam);
    owl::TransferCheckBoxData(info, kSelectAttachedId, texts.selectAttached);
    owl::TransferRadioButtonData(info, kNoneId, texts.accidental);
    TransferTriState(info, kStemDownId, texts.stemDown);
    TransferTriState(info, kHeadFlippedId, texts.headFlipped);
    TransferTriState(info, kDrumHeadId, texts.drumHead);
    TransferTriState(info, kTripletNoteId, texts.tripletNote);
    TransferTriState(info, kGraceNoteId, texts.graceNote);
}

void EditSelectedDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    m_openingVelocity = GetComboBoxText(m_velocity);
    FollowMidiText(GetComboBoxText(m_midi));
    AttachValidators();
    UpdateEnabling();
}

void EditSelectedDlg::AttachValidators() {
    const EditSelectedDlgArgs& args = GetTransferBuffer();
    m_beat.SetValidator(std::make_shared<RegexValidator>(kBeatPattern, kBeatInputPattern, kInvalidBeatText));
    m_velocity.SetValidator(RangeOrListed(-kSelectedVelocityLimit, kSelectedVelocityLimit, {m_openingVelocity}));
    const auto song = m_context.GetSong();
    const int longest = (song ? song->GetCrotchetDuration() : m_context.GetCrotchetDuration()) * kLongestTypedCrotchets;
    m_duration.SetValidator(RangeOrListed(-longest, longest, ListOf(args.duration)));
    m_octave.SetValidator(RangeOrListed(-kSelectedOctaveLimit, kSelectedOctaveLimit, ListOf(args.octave)));
    m_note.SetValidator(RangeOrListed(-kSelectedPitchLimit, kSelectedPitchLimit, ListOf(args.note)));
    m_midi.SetValidator(RangeOrListed(-kSelectedPitchLimit, kSelectedPitchLimit, ListOf(args.midi)));
    m_drum.SetValidator(RangeOrListed(-kSelectedPitchLimit, kSelectedPitchLimit, ListOf(args.drum)));
}

bool EditSelectedDlg::IsValidText(ValidatedComboBox& combo) const {
    owl::TValidator* validator = combo.GetValidator();
    return validator == nullptr || validator->IsValid(GetComboBoxText(combo));
}

void EditSelectedDlg::OnPitchFieldChange(ValidatedComboBox& combo, int code) {
    if (code == CBN_SELCHANGE || (code == CBN_KILLFOCUS && IsValidText(combo))) FollowPitchFields();
}

void EditSelectedDlg::OnMidiChange(int code) {
    if (code == CBN_SELCHANGE || (code == CBN_KILLFOCUS && IsValidText(m_midi)))
        FollowMidiText(GetComboBoxText(m_midi));
}

void EditSelectedDlg::OnDrumChange(int code) {
    if (code != CBN_SELCHANGE && !(code == CBN_KILLFOCUS && IsValidText(m_drum))) return;
    const std::string drumText = GetComboBoxText(m_drum);
    std::string midiText;
    if (IsMultipleText(drumText)) {
        midiText = kMultipleText;
    } else {
        const int index = m_drum.FindStringExact(drumText);
        midiText = std::to_string(index >= 0 ? index : SafeStringToInt(drumText));
    }
    ShowText(m_midi, midiText);
    FollowMidiText(midiText);
}

int EditSelectedDlg::CheckedAccidentalIndex() const {
    for (int i = 0; i < kAccidentalButtons; ++i) {
        const auto* button = GetControl<owl::TCheckBox>(kNoneId + i);
        if (button != nullptr && button->IsChecked()) return i;
    }
    return 0;
}

void EditSelectedDlg::CheckAccidental(int index) {
    for (int i = 0; i < kAccidentalButtons; ++i) {
        if (auto* button = GetControl<owl::TCheckBox>(kNoneId + i))
            button->SetCheck(i == index ? BF_CHECKED : BF_UNCHECKED);
    }
}

void EditSelectedDlg::FollowPitchFields() {
    std::string octaveText = GetComboBoxText(m_octave);
    std::string noteText = GetComboBoxText(m_note);
    // A signed change in one field moves every note by it: the other field, left at
    // "[multiple]" where the notes differ, adds nothing.
    if (StartsWithSign(octaveText) && IsMultipleText(noteText)) {
        noteText = "+0";
        ShowText(m_note, noteText);
    } else if (StartsWithSign(noteText) && IsMultipleText(octaveText)) {
        octaveText = "+0";
        ShowText(m_octave, octaveText);
    }
    UpdateEnabling();
    if (IsMultipleText(octaveText) || IsMultipleText(noteText)) {
        ShowText(m_midi, kMultipleText);
        return;
    }
    const bool relative = StartsWithSign(octaveText) || StartsWithSign(noteText);
    int pitch = 0;
    if (relative || IsNumberText(noteText)) {
        pitch = SafeStringToInt(noteText) + 12 * SafeStringToInt(octaveText);
    } else {
        int letter = 0;
        const char first =
            noteText.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(noteText[0])));
        for (int i = 0; i < kPitchLetters; ++i) {
            if (kPitchLetterNames[i] == first) letter = i;
        }
        const ToneAndSharpOrFlat tone(kPitchLetters * SafeStringToInt(octaveText) + letter,
                                      AccidentalKindOfIndex(CheckedAccidentalIndex()));
        // The MIDI number is the pitch the notes sound, an octave from the spelled one under
        // an octave line.
        pitch = KeySpelling::ToneToPitch(KeyRecord{}, tone) + GetTransferBuffer().texts.octaveShift;
    }
    ShowText(m_midi, relative ? RelativePitchText(pitch) : std::to_string(pitch));
    SelectDrum(pitch);
}

void EditSelectedDlg::FollowMidiText(const std::string& text) {
    if (IsMultipleText(text)) {
        ShowText(m_octave, kMultipleText);
        ShowText(m_note, kMultipleText);
    } else if (StartsWithSign(text)) {
        const int n = SafeStringToInt(text);
        ShowText(m_octave, FormatSignedInt(n / 12));
        ShowText(m_note, FormatSignedInt(n - 12 * (n / 12)));
    } else if (!text.empty()) {
        const int pitch = SafeStringToInt(text);
        const PitchFields fields = PitchToPitchFields(pitch - GetTransferBuffer().texts.octaveShift, KeyRecord{});
        ShowText(m_octave, fields.octaveText);
        ShowText(m_note, std::string(1, kPitchLetterNames[fields.noteIndex]));
        CheckAccidental(AccidentalIndexOfKind(fields.kind));
        SelectDrum(pitch);
    }
    UpdateEnabling();
}

void EditSelectedDlg::SelectDrum(int pitch) {
    if (pitch <= 0 || pitch >= m_drum.GetCount()) return;
    if (m_drum.GetSelIndex() != pitch) m_drum.SetSelIndex(pitch);
}

void EditSelectedDlg::UpdateEnabling() {
    const auto* drumHead = GetControl<owl::TCheckBox>(kDrumHeadId);
    const bool drum = drumHead != nullptr && drumHead->GetCheck() != BF_UNCHECKED;
    for (int id : {kDrumId, kDrumLabelId}) {
        if (owl::TControl* control = GetControl(id)) control->EnableWindow(drum);
    }
    const std::string octaveText = GetComboBoxText(m_octave);
    const std::string noteText = GetComboBoxText(m_note);
    const bool spelled = !StartsWithSign(octaveText) && !StartsWithSign(noteText) && !IsMultipleText(octaveText) &&
                         !IsMultipleText(noteText);
    for (int i = 0; i < kAccidentalButtons; ++i) {
        if (owl::TControl* button = GetControl(kNoneId + i)) button->EnableWindow(spelled);
    }
}

bool EditSelectedDlg::CanClose() {
    // A typed letter shows as its list entry, so that the record takes the entry's text.
    const std::string noteText = GetComboBoxText(m_note);
    const int index = m_note.FindStringExact(noteText);
    if (index >= 0) m_note.SetSelIndex(index);
    m_note.SetText(noteText);
    return TTransferDialog::CanClose();
}

}  // namespace zt::dlg
