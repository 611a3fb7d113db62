#pragma once
// The Edit Track dialog: a track's title, flags, MIDI channel, patch (also chosen from the
// instrument names), pitch offset, velocity and colour, with counts of its notes, beams, ties
// and slurs. It edits only its record and the colour variable; the caller applies them to the
// track after OK.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
    static constexpr int kResourceId = 4049;
    static constexpr int kTitleId = 3530;
    static constexpr int kInstrumentId = 3531;
    static constexpr int kVisibleId = 3532;
    static constexpr int kEditableId = 3533;
    static constexpr int kPrintableId = 3534;
    static constexpr int kSelectedId = 3535;
    static constexpr int kChannelId = 3536;
    static constexpr int kPatchId = 3537;
    static constexpr int kPitchOffsetId = 3538;
    static constexpr int kVelocityId = 3539;
    static constexpr int kColourId = TColourControl::kControlId;
    static constexpr int kColourButtonId = 3541;
    static constexpr int kSelectNotesId = 3542;
    static constexpr int kNotesId = 3545;
    static constexpr int kBeamsId = 3546;
    static constexpr int kTiesId = 3547;
    static constexpr int kSlursId = 3548;
    // The patch numbers the instrument list covers.
    static constexpr int kPatchCount = 128;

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
    // Shows a refusal of OK and puts the focus back in the title.
    void RefuseTitle(const std::string& text);

    IContext* context_;
    std::shared_ptr<Track> track_;
    TrackNameLookup lookup_;
    COLORREF& colour_;
    owl::TEdit title_{this, kTitleId};
    owl::TComboBox instruments_{this, kInstrumentId};
    owl::TEdit patch_{this, kPatchId};
    TColourControl colourControl_;
};

}  // namespace zt::dlg
