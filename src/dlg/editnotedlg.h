#pragma once
// The Edit Note dialog: one note's position, velocity, channel, duration, patch, track,
// stave, pitch (as octave, letter and accidental, as a MIDI number, or as a drum), flags,
// articulation, after-touch points and offsets. It shows and edits the record only; the Edit
// Note command fills it and applies it. The pitch controls are kept consistent with each
// other, always through the key passed in.

#include <string>

#include "core/editnoteargs.h"
#include "core/keyrecord.h"
#include "core/resourceids.h"
#include "dlg/validatedcombobox.h"
#include "platform/kit/combobox.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

namespace zt {
class IContext;
}

namespace zt::dlg {

// The pitch controls' values as the dialog shows them.
struct PitchFields {
    std::string octaveText;
    int noteIndex = 0;  // 0..6, C to B
    bool relative = false;
    int kind = 1;  // accidental kind, 1 when the key decides
    std::string relativeText;
};

// Spells the pitch in the key: octave step / 7, letter step mod 7, and its accidental.
[[nodiscard]] PitchFields PitchToPitchFields(int pitch, const KeyRecord& key);
// A MIDI text: "+n" or "-n" is a move by n semitones (relative), anything else the pitch the
// note sounds, spelled octaveShift semitones from it (the shift of an octave line over it).
[[nodiscard]] PitchFields MidiTextToPitchFields(const std::string& text, const KeyRecord& key, int octaveShift = 0);
// The key the dialog spells in: the low byte of the number as a signed key, C major outside
// -7..7.
[[nodiscard]] KeyRecord DialogKey(int keyNumber);
// The accidental kind of a button index (0 None .. 5 Double Flat), and back.
[[nodiscard]] int AccidentalKindOfIndex(int index);
[[nodiscard]] int AccidentalIndexOfKind(int kind);

class EditNoteDlg : public owl::TTransferDialog<EditNoteArgs> {
public:
    static constexpr int kResourceId = ids::kEditNoteDialog;
    static constexpr int kBeatId = ids::kNoteBeat;
    static constexpr int kVelocityId = ids::kNoteVelocity;
    static constexpr int kChannelId = ids::kNoteChannel;
    static constexpr int kDurationId = ids::kNoteDuration;
    static constexpr int kPatchId = ids::kNotePatch;
    static constexpr int kTrackId = ids::kNoteTrack;
    static constexpr int kStaveId = ids::kNoteStave;
    static constexpr int kAfterTouchId = ids::kNoteAfterTouch;
    static constexpr int kHorizontalOffsetId = ids::kNoteHorizontalOffset;
    static constexpr int kPlayStartOffsetId = ids::kNotePlayStartOffset;
    static constexpr int kDurationOffsetId = ids::kNoteDurationOffset;
    static constexpr int kOctaveId = ids::kNoteOctave;
    static constexpr int kNoteId = ids::kNoteLetter;
    static constexpr int kDrumId = ids::kNoteDrum;
    static constexpr int kDrumLabelId = ids::kNoteDrumLabel;
    static constexpr int kMidiId = ids::kNoteMidi;
    static constexpr int kMidiLabelId = ids::kNoteMidiLabel;
    static constexpr int kNoneId = ids::kNoteNone;
    static constexpr int kSharpId = ids::kNoteSharp;
    static constexpr int kFlatId = ids::kNoteFlat;
    static constexpr int kNaturalId = ids::kNoteNatural;
    static constexpr int kDoubleSharpId = ids::kNoteDoubleSharp;
    static constexpr int kDoubleFlatId = ids::kNoteDoubleFlat;
    static constexpr int kHeadFlippedId = ids::kNoteHeadFlipped;
    static constexpr int kDrumHeadId = ids::kNoteDrumHead;
    static constexpr int kTripletNoteId = ids::kNoteTripletNote;
    static constexpr int kGraceNoteId = ids::kNoteGraceNote;
    static constexpr int kDetachBeamId = ids::kNoteDetachBeam;
    static constexpr int kSelectAttachedId = ids::kNoteSelectAttached;
    static constexpr int kHideTailId = ids::kNoteHideTail;
    static constexpr int kStemDownId = ids::kNoteStemDown;
    static constexpr int kAccentId = ids::kNoteAccent;

    // keyNumber: of the key signature in force at the note; hasBeam: whether Detach Beam
    // can do anything.
    EditNoteDlg(owl::TWindow* parent, EditNoteArgs& args, IContext& context, int keyNumber, bool hasBeam);

    void SetupWindow() override;
    // A horizontal offset or beat that cannot be used keeps the dialog open.
    bool CanClose() override;

    // The pitch the octave, letter and accidental controls give: the written one, and the one
    // the note sounds (the MIDI number and the drum), an octave from it under an octave line.
    [[nodiscard]] int PitchFromFields() const;
    [[nodiscard]] int SoundingPitchFromFields() const;

protected:
    void DoTransferData(const owl::TTransferInfo& info, EditNoteArgs& args) override;

    void EvDrumChange(int code);
    void EvOctaveChange(int code);
    void EvNoteChange(int code);
    void EvMidiKillFocus();
    void EvAccidental();
    void EvDrumHead();

private:
    void SetMidiText(int pitch);
    void SetAccidentalButtons(int kind);
    void SyncFromPitch(int pitch);
    void SyncFromMidiText(const std::string& text);
    void SelectDrum(int pitch);
    void ShowPitchOrDrum();
    void AttachValidators();
    // The pitch controls changed: the drum list and MIDI number follow.
    void FollowFields();

    IContext& m_context;
    KeyRecord m_key;
    // The semitones the note sounds from its spelling: the MIDI number and drum stand that far
    // from the octave, letter and accidental.
    int m_octaveShift;
    bool m_hasBeam;
    owl::TEdit m_beat{this, kBeatId};
    owl::TEdit m_velocity{this, kVelocityId};
    owl::TComboBox m_channel{this, kChannelId};
    ValidatedComboBox m_duration{this, kDurationId};
    owl::TComboBox m_patch{this, kPatchId};
    owl::TComboBox m_track{this, kTrackId};
    owl::TComboBox m_stave{this, kStaveId};
    owl::TEdit m_horizontalOffset{this, kHorizontalOffsetId};
    owl::TEdit m_playStartOffset{this, kPlayStartOffsetId};
    owl::TEdit m_durationOffset{this, kDurationOffsetId};
    owl::TComboBox m_octave{this, kOctaveId};
    owl::TComboBox m_note{this, kNoteId};
    owl::TComboBox m_drum{this, kDrumId};
    owl::TEdit m_midi{this, kMidiId};
    owl::TComboBox m_accent{this, kAccentId};
};

// A list's chosen text; empty when nothing is chosen.
[[nodiscard]] std::string SelectedText(const ListChoice& list);

}  // namespace zt::dlg
