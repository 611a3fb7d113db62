#pragma once
// The Edit Selected Notes dialog: the values of all selected notes at once, each shown where
// the notes agree and as "[multiple]" where they differ. The user types new values or signed
// changes ("+2", "-1"); a field left at "[multiple]" changes nothing. The pitch fields
// (octave, letter, accidental, MIDI number and drum) follow each other, spelled in C major.

#include <string>

#include "core/notefieldtexts.h"
#include "core/resourceids.h"
#include "dlg/validatedcombobox.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/transfer.h"

namespace zt {
class IContext;
}

namespace zt::dlg {

// The dialog's record: the note's texts and the lists of the twelve combo boxes.
struct EditSelectedDlgArgs {
    NoteFieldTexts texts;
    owl::TComboBoxData duration;
    owl::TComboBoxData patch;
    owl::TComboBoxData track;
    owl::TComboBoxData stave;
    owl::TComboBoxData drum;
    owl::TComboBoxData accent;
    owl::TComboBoxData channel;
    owl::TComboBoxData beat;
    owl::TComboBoxData velocity;
    owl::TComboBoxData octave;
    owl::TComboBoxData midi;
    owl::TComboBoxData note;
};

// The beat field: a whole text, and what may stand while it is typed.
inline constexpr char kBeatPattern[] = R"(^(([+-]\d+|\d+)(:([+-]\d+|\d+)){0,2}|\[multiple\])$)";
inline constexpr char kBeatInputPattern[] = R"(^(([+-]?(\d+(:[+-]|:[+-]\d+|:\d+|:){0,2})?)|(\[[a-z]*\]?))$)";
inline constexpr char kInvalidBeatText[] = "Invalid beat value";

class EditSelectedDlg : public owl::TTransferDialog<EditSelectedDlgArgs> {
public:
    static constexpr int kResourceId = ids::kEditSelectedDialog;
    static constexpr int kBeatId = ids::kSelectedBeat;
    static constexpr int kVelocityId = ids::kSelectedVelocity;
    static constexpr int kDurationId = ids::kSelectedDuration;
    static constexpr int kPatchId = ids::kSelectedPatch;
    static constexpr int kChannelId = ids::kSelectedChannel;
    static constexpr int kTrackId = ids::kSelectedTrack;
    static constexpr int kStaveId = ids::kSelectedStave;
    static constexpr int kOctaveId = ids::kSelectedOctave;
    static constexpr int kNoteId = ids::kSelectedNote;
    static constexpr int kDrumId = ids::kSelectedDrum;
    static constexpr int kDrumLabelId = ids::kSelectedDrumLabel;
    static constexpr int kMidiId = ids::kSelectedMidi;
    static constexpr int kAccentId = ids::kSelectedAccent;
    static constexpr int kNoneId = ids::kSelectedNone;  // None, Sharp, Flat, Natural, Double Sharp, Double Flat
    static constexpr int kStemDownId = ids::kSelectedStemDown;
    static constexpr int kHeadFlippedId = ids::kSelectedHeadFlipped;
    static constexpr int kDrumHeadId = ids::kSelectedDrumHead;
    static constexpr int kTripletNoteId = ids::kSelectedTripletNote;
    static constexpr int kGraceNoteId = ids::kSelectedGraceNote;
    static constexpr int kDetachBeamId = ids::kSelectedDetachBeam;
    static constexpr int kSelectAttachedId = ids::kSelectedSelectAttached;

    EditSelectedDlg(owl::TWindow* parent, EditSelectedDlgArgs& args, IContext& context);

    void SetupWindow() override;
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, EditSelectedDlgArgs& args) override;

private:
    void AttachValidators();
    void OnPitchFieldChange(ValidatedComboBox& combo, int code);
    void OnMidiChange(int code);
    void OnDrumChange(int code);
    // The octave, letter and accidental changed: the MIDI number and drum follow.
    void FollowPitchFields();
    // The MIDI text changed: octave, letter, accidental and drum follow.
    void FollowMidiText(const std::string& text);
    void SelectDrum(int pitch);
    void CheckAccidental(int index);
    [[nodiscard]] int CheckedAccidentalIndex() const;
    void UpdateEnabling();
    [[nodiscard]] bool IsValidText(ValidatedComboBox& combo) const;

    IContext& m_context;
    ValidatedComboBox m_beat{this, kBeatId};
    ValidatedComboBox m_velocity{this, kVelocityId};
    ValidatedComboBox m_duration{this, kDurationId};
    owl::TComboBox m_patch{this, kPatchId};
    owl::TComboBox m_channel{this, kChannelId};
    owl::TComboBox m_track{this, kTrackId};
    owl::TComboBox m_stave{this, kStaveId};
    ValidatedComboBox m_octave{this, kOctaveId};
    ValidatedComboBox m_note{this, kNoteId};
    ValidatedComboBox m_drum{this, kDrumId};
    ValidatedComboBox m_midi{this, kMidiId};
    owl::TComboBox m_accent{this, kAccentId};
    // The velocity text at opening: always accepted, as it may be "[multiple]".
    std::string m_openingVelocity;
};

}  // namespace zt::dlg
