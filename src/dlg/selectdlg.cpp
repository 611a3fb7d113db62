/*
 * Lets the user describe what to select and turns the description into criteria for the song.
 * FillSelectLists readies the record's lists, SelectDlg moves the record into the controls and
 * back, and MakeSelectCriteria reads it. While the dialog is up, a change of octave, letter or
 * accidental recomputes the MIDI box, and a valid MIDI entry recomputes those three. Both
 * directions count in stave steps, seven to an octave from C, and use a default KeyRecord, so the
 * song's own key plays no part.
 */
#include "dlg/selectdlg.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/keyrecord.h"
#include "core/keyspelling.h"
#include "core/notelengths.h"
#include "core/positiontext.h"
#include "core/tones.h"
#include "dlg/compositevalidator.h"
#include "dlg/rangevalidator.h"
#include "dlg/regexvalidator.h"
#include "dlg/stringlookupvalidator.h"
#include "dlg/transferhelpers.h"
#include "platform/kit/checkbox.h"
#include "platform/kit/edit.h"
#include "platform/kit/windefs.h"
#include "song/globallist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::dlg {

namespace {

// A letter's index is its stave step above C, G being 4. The same table turns steps back into
// letters, so its order and kSelectLetterCount must stay in line with it.
constexpr char kSelectLetters[] = "CDEFGAB";
constexpr int kSelectLetterCount = 7;
constexpr int kSelectOctaveCount = 10;
constexpr int kSelectHighestMidiValue = 128;
constexpr int kSelectNaturalButton = 2;
constexpr int kSelectAnyPatch = 0xFFFE;
constexpr int kSelectTrackPatch = 0xFFFF;
// The accidental kinds of the buttons Fl, Sh, Nat, Dbl Fl, Dbl Sh.
constexpr int kSelectButtonKinds[] = {kFlatKind, kSharpKind, kNaturalKind, kDoubleFlatKind, kDoubleSharpKind};

bool IsSelectAllText(const std::string& text) {
    return text == kSelectAllText;
}

// Index of the text's first letter in C D E F G A B; 0 when it is none of them.
int SelectLetterIndex(const std::string& text) {
    // front() is undefined on an empty text, so that case is settled as C here.
    if (text.empty()) return 0;
    for (int i = 0; i < kSelectLetterCount; ++i) {
        if (kSelectLetters[i] == text.front()) return i;
    }
    return 0;
}

// The button that shows an accidental kind: flat, sharp, double flat, double sharp, else Nat.
int SelectButtonOfKind(int kind) {
    switch (kind) {
    case 2:
        return 0;
    case 3:
        return 1;
    case 5:
        return 3;
    case 6:
        return 4;
    default:
        return kSelectNaturalButton;
    }
}

// Shows the text in a combo box: its list entry when it has one, else typed into its edit.
void ShowSelectComboText(owl::TComboBox& combo, const std::string& text) {
    const int index = combo.FindStringExact(text);
    // An index below 0 clears the selection, so no earlier entry stays chosen beside the typed
    // text.
    combo.SetSelIndex(index);
    // A box without an edit part can only show its entries, so an unlisted text is not shown
    // there.
    if (index < 0 && combo.GetEdit() != nullptr) combo.SetText(text);
}

// Lists the names, choosing the one equal to the earlier choice, else "[all]".
template <class Range>
void ListSelectNamesKeepingChoice(owl::TComboBoxData& data, const Range& objects) {
    const std::string remembered = data.GetSelString();
    data.Clear();
    bool chosen = false;
    for (const auto& object : objects) {
        const std::string name = object->GetName();
        // Of several objects with the same name only the first is chosen, so at most one entry is
        // marked.
        const bool match = !chosen && name == remembered;
        data.AddString(name, match);
        chosen = chosen || match;
    }
    // Marked when no name matched, which covers a track or stave that is gone as well as an
    // earlier "[all]".
    data.AddString(kSelectAllText, !chosen);
}

void FillSelectListWhenEmpty(owl::TComboBoxData& data, const std::vector<std::string>& names) {
    if (data.Size() != 0) return;
    for (const auto& name : names) data.AddString(name);
    data.AddString(kSelectAllText, true);
}

std::vector<std::string> SelectOctaveNames() {
    std::vector<std::string> names;
    for (int octave = 1; octave <= kSelectOctaveCount; ++octave) names.push_back(std::to_string(octave));
    return names;
}

std::vector<std::string> SelectLetterNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kSelectLetterCount; ++i) names.emplace_back(1, kSelectLetters[i]);
    return names;
}

// whenEmpty also stands in when the song has no global list to turn a position into time. What the
// parser throws passes through to the caller.
int SelectBeatTextToTick(const std::string& text, const ISong& song, int whenEmpty) {
    if (text.empty()) return whenEmpty;
    const GlobalList* globals = song.GetGlobalList();
    if (globals == nullptr) return whenEmpty;
    return globals->PositionToTime(ParseBarBeatTick(text, kBarBeatTickPosition), song.GetCrotchetDuration());
}

// One bound of the pitch range: a stave step, or its MIDI pitch in C major when notes are
// compared by MIDI pitch.
int SelectPitchBound(int octave, const std::string& letterText, int accidentalButton, bool byMidiPitch) {
    // Octave 5 and "D" give 1 + 7 * 5 = 36. An accidental does not move a step, so the button
    // counts only in the MIDI case below.
    const int step = SelectLetterIndex(letterText) + kSelectLetterCount * octave;
    if (!byMidiPitch) return step;
    const int kind = accidentalButton == 0 ? kFlatKind : accidentalButton == 1 ? kSharpKind : kNaturalKind;
    return KeySpelling::ToneToPitch(KeyRecord{}, ToneAndSharpOrFlat(step, kind));
}

// A beat text of the pattern whose numbers also fit: a bar beyond what an int holds is as
// invalid as a stray colon, and the dialog stays open to say so.
class BeatTextValidator : public RegexValidator {
public:
    explicit BeatTextValidator(const std::string& errorText)
        : RegexValidator(kSelectBeatPattern, kSelectBeatInputPattern, errorText) {}

    bool IsValid(const std::string& input) override {
        if (!RegexValidator::IsValid(input)) return false;
        // Parsed only to see whether it throws: "99999999999" fits the pattern but is beyond an
        // int.
        try {
            (void)ParseBarBeatTick(input, kBarBeatTickPosition);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
};

bool HasSelectPitchPair(const owl::TComboBoxData& octave, const owl::TComboBoxData& letter) {
    return !octave.GetSelString().empty() && !letter.GetSelString().empty();
}

}  // namespace

// Copies member by member, so a field added to SelectArgs has to be added here as well, or it
// keeps its old value.
void SelectArgs::Assign(const SelectArgs& other) {
    reserved = other.reserved;
    lowBeat = other.lowBeat;
    highBeat = other.highBeat;
    lowOctave = other.lowOctave;
    lowPitch = other.lowPitch;
    lowAccidental = other.lowAccidental;
    lowMidi = other.lowMidi;
    highOctave = other.highOctave;
    highPitch = other.highPitch;
    highAccidental = other.highAccidental;
    highMidi = other.highMidi;
    duration = other.duration;
    patch = other.patch;
    tracks = other.tracks;
    staves = other.staves;
    addToSelection = other.addToSelection;
}

void FillSelectLists(SelectArgs& args, const ISong& song, const IContext& context) {
    // The song's names can change between openings, so these two lists are rebuilt on each call.
    // The lists below are filled once and then keep their choice.
    if (const TrackList* tracks = song.GetTrackList()) ListSelectNamesKeepingChoice(args.tracks, *tracks);
    if (const StaveList* staves = song.GetStaveList()) ListSelectNamesKeepingChoice(args.staves, *staves);
    if (args.patch.Size() == 0) {
        std::vector<std::string> names = context.GetPatchNames();
        names.emplace_back(kSelectTrackPatchText);
        FillSelectListWhenEmpty(args.patch, names);
    }
    if (args.duration.Size() == 0) {
        std::vector<std::string> names;
        if (const DurationNameTable* table = context.GetDurationNames()) {
            for (const auto& entry : table->GetEntries()) names.push_back(entry.name);
        }
        FillSelectListWhenEmpty(args.duration, names);
    }
    FillSelectListWhenEmpty(args.lowOctave, SelectOctaveNames());
    FillSelectListWhenEmpty(args.highOctave, SelectOctaveNames());
    if (args.lowPitch.Size() == 0) {
        FillSelectListWhenEmpty(args.lowPitch, SelectLetterNames());
        // Only the first fill sets Nat in place of the -1 of a new record; later the user's button
        // is kept.
        args.lowAccidental = kSelectNaturalButton;
    }
    if (args.highPitch.Size() == 0) {
        FillSelectListWhenEmpty(args.highPitch, SelectLetterNames());
        args.highAccidental = kSelectNaturalButton;
    }
    // No names are passed, so "[all]" is the one entry added and numbers are typed or computed.
    FillSelectListWhenEmpty(args.lowMidi, {});
    FillSelectListWhenEmpty(args.highMidi, {});
}

SelectCriteria MakeSelectCriteria(const SelectArgs& args, const ISong& song, const IContext& context, int lowestTone,
                                  int highestTone) {
    SelectCriteria criteria;
    criteria.firstTick = SelectBeatTextToTick(args.lowBeat, song, 0);
    // The member's own default is passed as the fallback, so an empty text means no upper end.
    criteria.lastTick = SelectBeatTextToTick(args.highBeat, song, criteria.lastTick);

    int lowest = lowestTone;
    int highest = highestTone;
    // One complete side is enough to compute both bounds. With neither complete, the caller's
    // tones stay as they are.
    if (HasSelectPitchPair(args.lowOctave, args.lowPitch) || HasSelectPitchPair(args.highOctave, args.highPitch)) {
        const AppSettings* settings = context.GetAppSettings();
        const bool byMidiPitch = settings != nullptr && settings->compareNotesByMidiPitch;
        const std::string& lowOctave = args.lowOctave.GetSelString();
        const std::string& lowLetter = args.lowPitch.GetSelString();
        const std::string& highOctave = args.highOctave.GetSelString();
        const std::string& highLetter = args.highPitch.GetSelString();
        // "[all]" opens a side as far as it goes: low becomes octave 0 and C, step 0, and high
        // becomes octave 10 and B, step 6 + 7 * 10 = 76.
        lowest = SelectPitchBound(IsSelectAllText(lowOctave) ? 0 : SafeStringToInt(lowOctave),
                                  IsSelectAllText(lowLetter) ? "C" : lowLetter, args.lowAccidental, byMidiPitch);
        highest = SelectPitchBound(IsSelectAllText(highOctave) ? kSelectOctaveCount : SafeStringToInt(highOctave),
                                   IsSelectAllText(highLetter) ? "B" : highLetter, args.highAccidental, byMidiPitch);
    }
    criteria.lowest = static_cast<std::int16_t>(lowest);
    criteria.highest = static_cast<std::int16_t>(highest);

    // Maps "[all]" to an empty text, so the tests below skip the lookup and leave that criterion
    // at its default.
    const auto chosen = [](const owl::TComboBoxData& data) -> std::string {
        const std::string& text = data.GetSelString();
        return IsSelectAllText(text) ? std::string() : text;
    };
    if (const std::string name = chosen(args.tracks); !name.empty() && song.GetTrackList()) {
        criteria.track = song.GetTrackList()->FindTrackByName(name);
    }
    if (const std::string name = chosen(args.staves); !name.empty() && song.GetStaveList()) {
        criteria.stave = song.GetStaveList()->FindStaveByName(name);
    }
    if (const std::string name = chosen(args.duration); !name.empty()) {
        if (const DurationNameTable* table = context.GetDurationNames()) criteria.duration = table->FindDuration(name);
    }
    criteria.patch = kSelectAnyPatch;
    if (const std::string name = chosen(args.patch); name == kSelectTrackPatchText) {
        criteria.patch = kSelectTrackPatch;
    } else if (!name.empty()) {
        const std::vector<std::string> names = context.GetPatchNames();
        // The first patch of that name wins; a name that is not found leaves the criterion at any
        // patch.
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                criteria.patch = static_cast<int>(i);
                break;
            }
        }
    }
    return criteria;
}

SelectDlg::SelectDlg(owl::TWindow* parent, SelectArgs& args, IContext& context)
    : TTransferDialog(parent, kResourceId, args), m_context(context) {
    // The handlers hold pointers to m_low and m_high, which live as long as the dialog; a pointer
    // to a local Side would dangle.
    for (const Side* side : {&m_low, &m_high}) {
        SetNotifyHandler(side->octave.GetId(), [this, side](int code) { OnPitchControl(*side, code); });
        SetNotifyHandler(side->pitch.GetId(), [this, side](int code) { OnPitchControl(*side, code); });
        SetNotifyHandler(side->midi.GetId(), [this, side](int code) { OnMidiControl(*side, code); });
        // The five buttons of a side must have consecutive ids, in the order of
        // kSelectButtonKinds.
        for (int i = 0; i < kAccidentalButtons; ++i) {
            SetCommandHandler(side->firstButtonId + i, [this, side] { MidiFromPitch(*side); });
        }
    }
}

void SelectDlg::DoTransferData(const owl::TTransferInfo& info, SelectArgs& args) {
    owl::TransferEditData(info, kLowBeatId, args.lowBeat);
    owl::TransferEditData(info, kHighBeatId, args.highBeat);
    owl::TransferComboBoxData(info, m_lowOctave, args.lowOctave);
    owl::TransferComboBoxData(info, m_lowPitch, args.lowPitch);
    owl::TransferComboBoxData(info, m_lowMidi, args.lowMidi);
    owl::TransferComboBoxData(info, m_highOctave, args.highOctave);
    owl::TransferComboBoxData(info, m_highPitch, args.highPitch);
    owl::TransferComboBoxData(info, m_highMidi, args.highMidi);
    owl::TransferComboBoxData(info, kTracksId, args.tracks);
    owl::TransferComboBoxData(info, kStavesId, args.staves);
    owl::TransferComboBoxData(info, kDurationId, args.duration);
    owl::TransferComboBoxData(info, kPatchId, args.patch);
    owl::TransferRadioButtonData(info, kLowFlatId, args.lowAccidental);
    owl::TransferRadioButtonData(info, kHighFlatId, args.highAccidental);
    owl::TransferCheckBoxData(info, kAddToSelectionId, args.addToSelection);
    // A size request moves no data, so the validators are attached only on the other operations.
    if (info.Operation != owl::tdSizeData) AttachMidiValidators(args);
}

void SelectDlg::AttachMidiValidators(const SelectArgs& args) {
    // Both sides accept the entries of the low side's list, as the high side's list is the same.
    const std::vector<std::string> listed = args.lowMidi.GetStrings();
    // Each box gets a validator of its own, built from the numbers 0 to 128 and a sorted array of
    // the listed texts.
    for (ValidatedComboBox* combo : {&m_lowMidi, &m_highMidi}) {
        combo->SetValidator(std::make_shared<CompositeValidator>(std::vector<std::shared_ptr<owl::TValidator>>{
            std::make_shared<RangeValidator>(0, kSelectHighestMidiValue),
            std::make_shared<StringLookupValidator>(MakeSortedStringArray(listed))}));
    }
}

void SelectDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    if (auto* low = GetControl<owl::TEdit>(kLowBeatId)) {
        low->SetValidator(std::make_shared<BeatTextValidator>(kInvalidLowBeatText));
    }
    if (auto* high = GetControl<owl::TEdit>(kHighBeatId)) {
        high->SetValidator(std::make_shared<BeatTextValidator>(kInvalidHighBeatText));
    }
    // The MIDI boxes are computed from octave, letter and button, so these win over a MIDI text
    // kept in the record.
    MidiFromPitch(m_low);
    MidiFromPitch(m_high);
}

void SelectDlg::OnPitchControl(const Side& side, int code) {
    // Leaving the box counts as a change too, which picks up text that was typed and not chosen
    // from the list.
    if (code == CBN_SELCHANGE || code == CBN_KILLFOCUS) MidiFromPitch(side);
}

void SelectDlg::OnMidiControl(const Side& side, int code) {
    if (code != CBN_SELCHANGE && code != CBN_KILLFOCUS) return;
    owl::TValidator* validator = side.midi.GetValidator();
    // An invalid text leaves octave, letter and buttons as they were instead of being turned into
    // some number.
    if (validator != nullptr && !validator->IsValid(GetComboBoxText(side.midi))) return;
    PitchFromMidi(side);
}

int SelectDlg::CheckedAccidental(const Side& side) const {
    for (int i = 0; i < kAccidentalButtons; ++i) {
        const auto* button = GetControl<owl::TCheckBox>(side.firstButtonId + i);
        if (button != nullptr && button->IsChecked()) return i;
    }
    // MidiFromPitch takes -1 as no accidental.
    return -1;
}

void SelectDlg::MidiFromPitch(const Side& side) {
    // Done before the early return below, so the controls are enabled or disabled for "[all]" too.
    UpdateEnabling(side);
    const std::string octaveText = GetComboBoxText(side.octave);
    const std::string letterText = GetComboBoxText(side.pitch);
    // Only octave and letter together fix a pitch, so "[all]" in either one makes the MIDI value
    // "[all]".
    if (IsSelectAllText(octaveText) || IsSelectAllText(letterText)) {
        ShowSelectComboText(side.midi, kSelectAllText);
        return;
    }
    const int step = SelectLetterIndex(letterText) + kSelectLetterCount * SafeStringToInt(octaveText);
    const int button = CheckedAccidental(side);
    const int kind = button < 0 ? kNoAccidentalKind : kSelectButtonKinds[button];
    const int pitch = KeySpelling::ToneToPitch(KeyRecord{}, ToneAndSharpOrFlat(step, kind));
    ShowSelectComboText(side.midi, std::to_string(pitch));
}

void SelectDlg::PitchFromMidi(const Side& side) {
    const std::string text = GetComboBoxText(side.midi);
    if (IsSelectAllText(text)) {
        ShowSelectComboText(side.octave, kSelectAllText);
        ShowSelectComboText(side.pitch, kSelectAllText);
        // The buttons keep their marks here and are only disabled, so the accidental is still
        // there when an octave is picked again.
        UpdateEnabling(side);
        return;
    }
    const ToneAndSharpOrFlat tone = KeySpelling::PitchToTone(KeyRecord{}, SafeStringToInt(text));
    // Step 36 gives octave 36 / 7 = 5 and letter 36 % 7 = 1, "D", the reverse of the sum in
    // MidiFromPitch.
    ShowSelectComboText(side.octave, std::to_string(tone.tone / kSelectLetterCount));
    ShowSelectComboText(side.pitch, std::string(1, kSelectLetters[tone.tone % kSelectLetterCount]));
    const int checked = SelectButtonOfKind(tone.sharpOrFlat);
    for (int i = 0; i < kAccidentalButtons; ++i) {
        if (auto* button = GetControl<owl::TCheckBox>(side.firstButtonId + i)) {
            button->SetCheck(i == checked ? BF_CHECKED : BF_UNCHECKED);
        }
    }
    // Comes last because it reads the octave box written above.
    UpdateEnabling(side);
}

void SelectDlg::UpdateEnabling(const Side& side) {
    // Only the octave decides. With "[all]" as the letter the controls stay enabled, so a letter
    // can still be picked, and the MIDI box is not touched in either case.
    const bool enabled = !IsSelectAllText(GetComboBoxText(side.octave));
    side.pitch.EnableWindow(enabled);
    if (owl::TControl* label = GetControl(side.labelId)) label->EnableWindow(enabled);
    for (int i = 0; i < kAccidentalButtons; ++i) {
        if (owl::TControl* button = GetControl(side.firstButtonId + i)) button->EnableWindow(enabled);
    }
}

}  // namespace zt::dlg
