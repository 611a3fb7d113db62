#include "dlg/editnotedlg.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "core/helpers.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/keyspelling.h"
#include "core/positiontext.h"
#include "core/tones.h"
#include "dlg/compositevalidator.h"
#include "dlg/doublerangevalidator.h"
#include "dlg/notationeditcommands.h"
#include "dlg/noteeditor.h"
#include "dlg/rangevalidator.h"
#include "dlg/stringlookupvalidator.h"
#include "dlg/transferhelpers.h"
#include "platform/kit/checkbox.h"

namespace zt::dlg {

namespace {

constexpr int kHighestPitch = 127;
constexpr int kOffsetLimit = 100;
constexpr double kHorizontalLimit = 100.0;
// Crotchets in the longest duration that may be typed.
constexpr int kLongestInCrotchets = 16;

// Button index 0..5 and the accidental kinds they stand for.
constexpr int kKindOfIndex[] = {1, 3, 2, 4, 6, 5};
constexpr int kAccidentalIds[] = {EditNoteDlg::kNoneId,    EditNoteDlg::kSharpId,       EditNoteDlg::kFlatId,
                                  EditNoteDlg::kNaturalId, EditNoteDlg::kDoubleSharpId, EditNoteDlg::kDoubleFlatId};

// Typed offsets are held to the range, but the note's own offset is accepted as it stands: a
// tuplet at a fine resolution, or a note of an exported score written at its value, holds more,
// and the dialog must not refuse OK on a field the user left alone.
std::shared_ptr<RangeValidator> OffsetValidator(int stored) {
    return std::make_shared<RangeValidator>(std::min(-kOffsetLimit, stored), std::max(kOffsetLimit, stored));
}

void TransferListChoice(const owl::TTransferInfo& info, owl::TComboBox& combo, ListChoice& list) {
    if (info.Operation == owl::tdSetData) {
        combo.ClearList();
        for (const auto& item : list.items) combo.AddString(item);
        combo.SetSelIndex(list.selection);
        return;
    }
    if (info.Operation != owl::tdGetData) return;
    if (!combo.HasEdit()) {
        list.selection = combo.GetSelIndex();
        return;
    }
    // What is typed counts: an entry equal to it, else the text as a new entry.
    const std::string text = GetComboBoxText(combo);
    list.selection = -1;
    if (text.empty()) return;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        if (list.items[i] == text) {
            list.selection = static_cast<int>(i);
            return;
        }
    }
    list.items.push_back(text);
    list.selection = static_cast<int>(list.items.size()) - 1;
}

}  // namespace

KeyRecord DialogKey(int keyNumber) {
    const int key = static_cast<std::int8_t>(keyNumber & 0xFF);
    KeyRecord record;
    record.key = key >= -7 && key <= 7 ? key : 0;
    return record;
}

int AccidentalKindOfIndex(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kKindOfIndex)) ? kKindOfIndex[index] : 1;
}

int AccidentalIndexOfKind(int kind) {
    for (int i = 0; i < static_cast<int>(std::size(kKindOfIndex)); ++i) {
        if (kKindOfIndex[i] == kind) return i;
    }
    return 0;
}

PitchFields PitchToPitchFields(int pitch, const KeyRecord& key) {
    const ToneAndSharpOrFlat spelled = KeySpelling::PitchToTone(key, pitch);
    PitchFields fields;
    fields.octaveText = std::to_string(FloorDiv(spelled.tone, kStepsPerOctave));
    fields.noteIndex = FloorMod(spelled.tone, kStepsPerOctave);
    fields.kind = spelled.sharpOrFlat;
    return fields;
}

PitchFields MidiTextToPitchFields(const std::string& text, const KeyRecord& key, int octaveShift) {
    const int n = SafeStringToInt(text);
    if (!StartsWithSign(text)) return PitchToPitchFields(n - octaveShift, key);
    PitchFields fields;
    fields.octaveText = FormatSignedInt(n / 12);
    fields.relativeText = FormatSignedInt(n);
    fields.relative = true;
    return fields;
}

std::string SelectedText(const ListChoice& list) {
    if (list.selection < 0 || list.selection >= static_cast<int>(list.items.size())) return {};
    return list.items[static_cast<std::size_t>(list.selection)];
}

EditNoteDlg::EditNoteDlg(owl::TWindow* parent, EditNoteArgs& args, IContext& context, int keyNumber, bool hasBeam)
    : TTransferDialog(parent, kResourceId, args),
      m_context(context),
      m_key(DialogKey(keyNumber)),
      m_octaveShift(args.octaveShift),
      m_hasBeam(hasBeam) {
    SetNotifyHandler(kDrumId, [this](int code) { EvDrumChange(code); });
    SetNotifyHandler(kOctaveId, [this](int code) { EvOctaveChange(code); });
    SetNotifyHandler(kNoteId, [this](int code) { EvNoteChange(code); });
    SetNotifyHandler(kMidiId, EN_KILLFOCUS, [this] { EvMidiKillFocus(); });
    for (int id : kAccidentalIds) SetCommandHandler(id, [this] { EvAccidental(); });
    SetCommandHandler(kDrumHeadId, [this] { EvDrumHead(); });
}

void EditNoteDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    if (owl::TControl* detach = GetControl(kDetachBeamId)) detach->EnableWindow(m_hasBeam);
}

void EditNoteDlg::DoTransferData(const owl::TTransferInfo& info, EditNoteArgs& args) {
    owl::TransferEditData(info, m_beat, args.beatText);
    TransferIntEdit(info, m_velocity, args.velocity);
    TransferListChoice(info, m_channel, args.channels);
    TransferListChoice(info, m_duration, args.durations);
    TransferListChoice(info, m_patch, args.patches);
    TransferListChoice(info, m_track, args.tracks);
    TransferListChoice(info, m_stave, args.staves);
    owl::TransferEditData(info, kAfterTouchId, args.afterTouchText);
    TransferLengthEdit(info, m_horizontalOffset, args.horizontalOffset);
    TransferIntEdit(info, m_playStartOffset, args.playStartOffset);
    TransferIntEdit(info, m_durationOffset, args.durationOffset);
    TransferListChoice(info, m_octave, args.octaves);
    TransferListChoice(info, m_note, args.notes);
    TransferListChoice(info, m_drum, args.drums);
    TransferIntEdit(info, m_midi, args.midiPitch);
    owl::TransferRadioButtonData(info, kNoneId, args.accidentalIndex);
    owl::TransferCheckBoxData(info, kHeadFlippedId, args.headFlipped);
    owl::TransferCheckBoxData(info, kDrumHeadId, args.drumHead);
    owl::TransferCheckBoxData(info, kTripletNoteId, args.tripletNote);
    owl::TransferCheckBoxData(info, kGraceNoteId, args.graceNote);
    owl::TransferCheckBoxData(info, kDetachBeamId, args.detachBeam);
    owl::TransferCheckBoxData(info, kSelectAttachedId, args.selectAttached);
    owl::TransferCheckBoxData(info, kHideTailId, args.hideTail);
    owl::TransferCheckBoxData(info, kStemDownId, args.stemDown);
    TransferListChoice(info, m_accent, args.accents);
    if (info.Operation != owl::tdSetData) return;
    SelectDrum(SoundingPitchFromFields());
    ShowPitchOrDrum();
    AttachValidators();
}

void EditNoteDlg::AttachValidators() {
    m_midi.SetValidator(std::make_shared<RangeValidator>(0, kHighestPitch));
    m_velocity.SetValidator(std::make_shared<RangeValidator>(0, kHighestPitch));
    const auto song = m_context.GetSong();
    const int longest = (song ? song->GetCrotchetDuration() : m_context.GetCrotchetDuration()) * kLongestInCrotchets;
    m_duration.SetValidator(std::make_shared<CompositeValidator>(std::vector<std::shared_ptr<owl::TValidator>>{
        std::make_shared<RangeValidator>(0, longest),
        std::make_shared<StringLookupValidator>(MakeSortedStringArray(GetTransferBuffer().durations.items))}));
    const double sideways = SidewaysOffsetLimit(kHorizontalLimit, m_context.GetUnitsFactor());
    m_horizontalOffset.SetValidator(std::make_shared<DoubleRangeValidator>(-sideways, sideways));
    const auto& args = GetTransferBuffer();
    m_playStartOffset.SetValidator(OffsetValidator(args.playStartOffset));
    m_durationOffset.SetValidator(OffsetValidator(args.durationOffset));
}

int EditNoteDlg::PitchFromFields() const {
    const std::string octaveText = GetComboBoxText(m_octave);
    const std::string noteText = GetComboBoxText(m_note);
    if (StartsWithSign(octaveText) || StartsWithSign(noteText)) {
        return SafeStringToInt(noteText) + 12 * SafeStringToInt(octaveText);
    }
    int letter = 0;
    if (!noteText.empty()) {
        const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(noteText[0])));
        for (int i = 0; i < kStepsPerOctave; ++i) {
            if (KeySpelling::WholeToneEntry(i).letter == first) {
                letter = i;
                break;
            }
        }
    }
    int kind = 1;
    for (int index : {1, 2, 3, 4, 5}) {
        const auto* button = GetControl<owl::TCheckBox>(kAccidentalIds[index]);
        if (button != nullptr && button->IsChecked()) {
            kind = kKindOfIndex[index];
            break;
        }
    }
    return KeySpelling::ToneToPitch(m_key,
                                    ToneAndSharpOrFlat(SafeStringToInt(octaveText) * kStepsPerOctave + letter, kind));
}

int EditNoteDlg::SoundingPitchFromFields() const {
    return PitchFromFields() + m_octaveShift;
}

void EditNoteDlg::SetMidiText(int pitch) {
    const std::string text = std::to_string(pitch);
    if (m_midi.GetText() != text) m_midi.SetText(text);
}

void EditNoteDlg::SetAccidentalButtons(int kind) {
    const int checked = AccidentalIndexOfKind(kind);
    for (int i = 0; i < static_cast<int>(std::size(kAccidentalIds)); ++i) {
        if (auto* button = GetControl<owl::TCheckBox>(kAccidentalIds[i])) {
            button->SetCheck(i == checked ? BF_CHECKED : BF_UNCHECKED);
        }
    }
}

void EditNoteDlg::SelectDrum(int pitch) {
    const int index = pitch >= 0 && pitch < m_drum.GetCount() ? pitch : -1;
    if (m_drum.GetSelIndex() != index) m_drum.SetSelIndex(index);
}

void EditNoteDlg::SyncFromPitch(int pitch) {
    const PitchFields fields = PitchToPitchFields(pitch - m_octaveShift, m_key);
    m_octave.SetSelIndex(m_octave.FindStringExact(fields.octaveText));
    m_note.SetSelIndex(fields.noteIndex);
    SetAccidentalButtons(fields.kind);
}

void EditNoteDlg::SyncFromMidiText(const std::string& text) {
    const PitchFields fields = MidiTextToPitchFields(text, m_key, m_octaveShift);
    if (GetComboBoxText(m_octave) != fields.octaveText) m_octave.SetSelIndex(m_octave.FindString(fields.octaveText));
    if (fields.relative) {
        // The letter list holds no moves; only a list that has the text shows it.
        if (GetComboBoxText(m_note) != fields.relativeText) {
            const int index = m_note.FindStringExact(fields.relativeText);
            if (index >= 0) m_note.SetSelIndex(index);
        }
        return;
    }
    if (m_note.GetSelIndex() != fields.noteIndex) m_note.SetSelIndex(fields.noteIndex);
    SetAccidentalButtons(fields.kind);
}

void EditNoteDlg::FollowFields() {
    const int pitch = SoundingPitchFromFields();
    SelectDrum(pitch);
    SetMidiText(pitch);
}

void EditNoteDlg::EvOctaveChange(int code) {
    if (code == CBN_SELCHANGE || code == CBN_KILLFOCUS) FollowFields();
}

void EditNoteDlg::EvNoteChange(int code) {
    if (code == CBN_SELCHANGE || code == CBN_KILLFOCUS) FollowFields();
}

void EditNoteDlg::EvAccidental() {
    FollowFields();
}

void EditNoteDlg::EvDrumChange(int code) {
    int pitch = -1;
    if (code == CBN_SELCHANGE) {
        pitch = m_drum.GetSelIndex();
    } else if (code == CBN_KILLFOCUS) {
        const std::string text = GetComboBoxText(m_drum);
        if (!text.empty()) pitch = m_drum.FindStringExact(text);
    }
    if (pitch < 0) return;
    SetMidiText(pitch);
    SyncFromPitch(pitch);
}

void EditNoteDlg::EvMidiKillFocus() {
    const std::string text = m_midi.GetText();
    if (text.empty()) return;
    SyncFromMidiText(text);
    if (!StartsWithSign(text)) SelectDrum(SafeStringToInt(text));
}

void EditNoteDlg::ShowPitchOrDrum() {
    const auto* drumHead = GetControl<owl::TCheckBox>(kDrumHeadId);
    const bool drum = drumHead != nullptr && drumHead->IsChecked();
    for (int id : {kMidiId, kMidiLabelId}) {
        if (owl::TControl* control = GetControl(id)) control->Show(drum ? SW_HIDE : SW_SHOW);
    }
    for (int id : {kDrumId, kDrumLabelId}) {
        if (owl::TControl* control = GetControl(id)) control->Show(drum ? SW_SHOW : SW_HIDE);
    }
}

void EditNoteDlg::EvDrumHead() {
    ShowPitchOrDrum();
    SelectDrum(SoundingPitchFromFields());
}

bool EditNoteDlg::CanClose() {
    if (!m_horizontalOffset.IsValid(true)) return false;
    if (!TTransferDialog::CanClose() || !CheckBeatEdit(this, m_beat)) return false;
    const std::string noteText = GetComboBoxText(m_note);
    if (!noteText.empty()) {
        auto& notes = GetTransferBuffer().notes;
        notes.items.push_back(noteText);
        for (std::size_t i = 0; i < notes.items.size(); ++i) {
            if (notes.items[i] == noteText) {
                notes.selection = static_cast<int>(i);
                break;
            }
        }
    }
    return true;
}

}  // namespace zt::dlg
