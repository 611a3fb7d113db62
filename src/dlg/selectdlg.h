#pragma once
// The Select dialog: which objects the Select command selects, by position range, pitch range,
// note length, patch, track and stave. Each pitch side shows octave, letter and accidental
// beside a MIDI value, and each follows the other. "[all]" in a list stands for any value.
// The context keeps one record for the program's run, so the dialog opens with the last choices.

#include <cstdint>
#include <memory>
#include <string>

#include "core/resourceids.h"
#include "dlg/validatedcombobox.h"
#include "platform/kit/combobox.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/transfer.h"

class ISong;
class Stave;
class Track;

namespace zt {
class IContext;
}

namespace zt::dlg {

inline constexpr char kSelectAllText[] = "[all]";
inline constexpr char kSelectTrackPatchText[] = "[Use Patch from Layer]";
// The beat edits: a whole text, and what may stand while it is typed. An empty text (the
// song's start or end) must stay reachable by deleting, so typing allows it too.
inline constexpr char kSelectBeatPattern[] = R"(^(\d+(:\d+){0,2})?$)";
inline constexpr char kSelectBeatInputPattern[] = R"(^(\d+(:\d+|:){0,2})?$)";
inline constexpr char kInvalidLowBeatText[] = "Invalid low beat value";
inline constexpr char kInvalidHighBeatText[] = "Invalid high beat value";

struct SelectArgs {
    int reserved = 0;
    std::string lowBeat;   // position text; empty: the song's start
    std::string highBeat;  // empty: no end
    owl::TComboBoxData lowOctave;
    owl::TComboBoxData lowPitch;
    int lowAccidental = -1;  // 0 Fl, 1 Sh, 2 Nat, 3 Dbl Fl, 4 Dbl Sh; -1 none
    owl::TComboBoxData lowMidi;
    owl::TComboBoxData highOctave;
    owl::TComboBoxData highPitch;
    int highAccidental = -1;
    owl::TComboBoxData highMidi;
    owl::TComboBoxData duration;
    owl::TComboBoxData patch;
    owl::TComboBoxData tracks;
    owl::TComboBoxData staves;
    bool addToSelection = false;

    void Assign(const SelectArgs& other);
};

// What the Select command passes to the song.
struct SelectCriteria {
    int firstTick = 0;
    int lastTick = 2147483647;
    std::int16_t lowest = 0;
    std::int16_t highest = 0;
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
    int duration = 0;    // 0: any
    int patch = 0xFFFE;  // 0xFFFE any, 0xFFFF the track's patch, else the patch-list index
};

// Lists the song's tracks and staves (keeping the last choice where it still exists) and fills
// the other lists where they are still empty.
void FillSelectLists(SelectArgs& args, const ISong& song, const IContext& context);
// The criteria the record names. Throws what the position parser throws for a beat text it
// cannot read (a number beyond int). lowestTone and highestTone stand where no pitch is chosen.
[[nodiscard]] SelectCriteria MakeSelectCriteria(const SelectArgs& args, const ISong& song, const IContext& context,
                                                int lowestTone, int highestTone);

class SelectDlg : public owl::TTransferDialog<SelectArgs> {
public:
    static constexpr int kResourceId = ids::kSelectDialog;
    static constexpr int kLowBeatId = ids::kSelectLowBeat;
    static constexpr int kHighBeatId = ids::kSelectHighBeat;
    static constexpr int kLowOctaveId = ids::kSelectLowOctave;
    static constexpr int kLowPitchLabelId = ids::kSelectLowPitchLabel;
    static constexpr int kLowPitchId = ids::kSelectLowPitch;
    static constexpr int kLowFlatId = ids::kSelectLowFlat;
    static constexpr int kLowMidiId = ids::kSelectLowMidi;
    static constexpr int kHighOctaveId = ids::kSelectHighOctave;
    static constexpr int kHighPitchLabelId = ids::kSelectHighPitchLabel;
    static constexpr int kHighPitchId = ids::kSelectHighPitch;
    static constexpr int kHighFlatId = ids::kSelectHighFlat;
    static constexpr int kHighMidiId = ids::kSelectHighMidi;
    static constexpr int kDurationId = ids::kSelectDuration;
    static constexpr int kPatchId = ids::kSelectPatch;
    static constexpr int kTracksId = ids::kSelectTracks;
    static constexpr int kStavesId = ids::kSelectStaves;
    static constexpr int kAddToSelectionId = ids::kSelectAddToSelection;
    // The accidental buttons from a side's first id: Fl, Sh, Nat, Dbl Fl, Dbl Sh.
    static constexpr int kAccidentalButtons = 5;

    SelectDlg(owl::TWindow* parent, SelectArgs& args, IContext& context);

    void SetupWindow() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, SelectArgs& args) override;

private:
    // The controls of one pitch side.
    struct Side {
        owl::TComboBox& octave;
        owl::TComboBox& pitch;
        ValidatedComboBox& midi;
        int labelId;
        int firstButtonId;
    };

    void OnPitchControl(const Side& side, int code);
    void OnMidiControl(const Side& side, int code);
    // The octave, letter and accidental changed: the MIDI value follows.
    void MidiFromPitch(const Side& side);
    // The MIDI value changed: octave, letter and accidental follow.
    void PitchFromMidi(const Side& side);
    void UpdateEnabling(const Side& side);
    [[nodiscard]] int CheckedAccidental(const Side& side) const;
    void AttachMidiValidators(const SelectArgs& args);

    IContext& m_context;
    owl::TComboBox m_lowOctave{this, kLowOctaveId};
    owl::TComboBox m_lowPitch{this, kLowPitchId};
    ValidatedComboBox m_lowMidi{this, kLowMidiId};
    owl::TComboBox m_highOctave{this, kHighOctaveId};
    owl::TComboBox m_highPitch{this, kHighPitchId};
    ValidatedComboBox m_highMidi{this, kHighMidiId};
    Side m_low{m_lowOctave, m_lowPitch, m_lowMidi, kLowPitchLabelId, kLowFlatId};
    Side m_high{m_highOctave, m_highPitch, m_highMidi, kHighPitchLabelId, kHighFlatId};
};

}  // namespace zt::dlg
