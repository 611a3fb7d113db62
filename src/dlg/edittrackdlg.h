#pragma once
// The Edit Track dialog: a track's title, flags, MIDI channel, patch (also chosen from the
// instrument names), pitch offset, velocity and colour, with counts of its notes, beams, ties
// and slurs. It edits only its record and the colour variable; the caller applies them to the
// track after OK.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/resourceids.h"
#include "dlg/colourcontrol.h"
#include "platform/kit/combobox.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

class Track;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct EditTrackArgs {
    std::string title;
    owl::TComboBoxData instruments;
    bool visible = true;
    bool editable = true;
    bool printable = true;
    bool selected = false;
    // 1 select all notes of the track, 0 deselect them, 2 leave the selection alone.
    std::int32_t selectNotes = 2;
    // Channel and patch as shown: one more than stored when the one-based preferences are on.
    std::int32_t channel = 0;
    std::int32_t patch = 0;
    std::int32_t pitchOffset = 0;
    std::int32_t velocity = 0;
    std::string notesCount;
    std::string beamsCount;
    std::string tiesCount;
    std::string slursCount;
};

// The song's track of that name (letter case ignored), or empty.
using TrackNameLookup = std::function<std::shared_ptr<Track>(const std::string&)>;

class EditTrackDlg : public owl::TTransferDialog<EditTrackArgs> {
public:
    static constexpr int kResourceId = zt::ids::kEditTrackDialog;
    static constexpr int kTitleId = zt::ids::kEditTrackTitle;
    static constexpr int kInstrumentId = zt::ids::kEditTrackInstrument;
    static constexpr int kVisibleId = zt::ids::kEditTrackVisible;
    static constexpr int kEditableId = zt::ids::kEditTrackEditable;
    static constexpr int kPrintableId = zt::ids::kEditTrackPrintable;
    static constexpr int kSelectedId = zt::ids::kEditTrackSelected;
    static constexpr int kChannelId = zt::ids::kEditTrackChannel;
    static constexpr int kPatchId = zt::ids::kEditTrackPatch;
    static constexpr int kPitchOffsetId = zt::ids::kEditTrackPitchOffset;
    static constexpr int kVelocityId = zt::ids::kEditTrackVelocity;
    static constexpr int kColourId = TColourControl::kControlId;
    static constexpr int kColourButtonId = zt::ids::kEditTrackColourButton;
    static constexpr int kSelectNotesId = zt::ids::kEditTrackSelectNotes;
    static constexpr int kNotesId = zt::ids::kEditTrackNotes;
    static constexpr int kBeamsId = zt::ids::kEditTrackBeams;
    static constexpr int kTiesId = zt::ids::kEditTrackTies;
    static constexpr int kSlursId = zt::ids::kEditTrackSlurs;
    // The patch numbers the instrument list covers.
    static constexpr int kPatchCount = 128;
    static constexpr int kChannelCount = 16;
    static constexpr int kLargestVelocity = 127;

    EditTrackDlg(owl::TWindow* parent, EditTrackArgs& args, IContext* context, std::shared_ptr<Track> track,
                 TrackNameLookup lookup, COLORREF& colour);
    ~EditTrackDlg() override;

    void SetupWindow() override;
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, EditTrackArgs& args) override;

    void EvPatchKillFocus();
    void EvInstrumentSelChange();
    void CmColor();

private:
    bool OneBasedPatches() const;
    bool OneBasedChannels() const;
    // OK's check of a number edit; a message naming the field and the focus back to it when
    // the text is no whole number in low..high.
    bool CheckRange(int id, int low, int high, const std::string& name);
    // Shows a refusal of OK and puts the focus back in the title.
    void RefuseTitle(const std::string& text);

    IContext* m_context;
    std::shared_ptr<Track> m_track;
    TrackNameLookup m_lookup;
    COLORREF& m_colour;
    owl::TEdit m_title{this, kTitleId};
    owl::TComboBox m_instruments{this, kInstrumentId};
    owl::TEdit m_patch{this, kPatchId};
    TColourControl m_colourControl;
};

}  // namespace zt::dlg
