#pragma once
// The MIDI filter dialog (Open Special, Save As Special, Paste Special and MIDI Filters): edits a
// working copy of the whole filter map, one filter at a time, and hands the copy back on OK.

#include <map>
#include <string>
#include <vector>

#include "core/midifilter.h"
#include "platform/kit/dialog.h"

namespace owl {
class TCheckBox;
class TListBox;
}  // namespace owl

namespace zt::dlg {

class PasteSpecialDlg : public owl::TDialog {
public:
    using FilterMap = std::map<MidiFilterKind, MidiFilter>;

    static constexpr int kResourceId = 4033;
    static constexpr int kUseCurrentTrackId = 3481;
    static constexpr int kTracksId = 3482;
    static constexpr int kAdvancedId = 3483;
    static constexpr int kUseCurrentStaveId = 3485;
    static constexpr int kStavesId = 3486;
    static constexpr int kMidiEventsId = 3487;
    static constexpr int kTimeSignaturesId = 3488;
    static constexpr int kKeySignaturesId = 3489;
    static constexpr int kTempoId = 3490;
    static constexpr int kTrackNameId = 3491;
    static constexpr int kInstrumentNameId = 3492;
    static constexpr int kLyricsId = 3493;
    static constexpr int kExtendedFlagId = 3494;
    static constexpr int kSystemExclusiveId = 3495;
    static constexpr int kGuitarTabId = 3496;
    static constexpr int kOrnamentId = 3497;
    static constexpr int kNoteOnOffId = 3498;
    static constexpr int kPatchId = 3499;
    static constexpr int kPitchBendId = 3500;
    static constexpr int kAfterTouchId = 3501;
    static constexpr int kChannelPressureId = 3502;
    static constexpr int kDefeatControlChangesId = 3504;
    static constexpr int kMidiEventsGroupId = 3506;
    static constexpr int kControlChangesGroupId = 3507;
    static constexpr int kControllerListId = 3509;
    static constexpr int kRestoreId = 3510;
    static constexpr int kOnId = 3511;
    static constexpr int kAllOnId = 3512;
    static constexpr int kAllOffId = 3513;
    // The filter buttons, Input (FileIn) to Record, in filter-kind order.
    static constexpr int kFirstFilterButtonId = 3515;
    static constexpr int kFilterButtonCount = 7;
    // The index that lets the user choose the filter with the filter buttons.
    static constexpr int kChooseFilterIndex = 7;

    // filters is the caller's map; it is replaced by the edited copy on OK only.
    PasteSpecialDlg(owl::TWindow* parent, std::vector<std::string> controlChangeNames, FilterMap* filters,
                    int filterIndex, std::string caption);

    void SetupWindow() override;
    void CmOk() override;

    int GetCurrentIndex() const { return current_; }
    bool IsBasic() const { return !advanced_; }

private:
    owl::TCheckBox* Box(int id) const;
    owl::TListBox* Controllers() const;
    bool IsChecked(int id) const;
    void SetChecked(int id, bool on);
    void Enable(int id, bool on);
    MidiFilter& Current();
    int SelectedController() const;

    void LoadFilter();
    void StoreFilter();
    void ApplyEnabling();
    void UpdateMidiEvents();
    void ShowControllerPasses();
    void ShowControllerBit();
    void EnableControllerButtons(bool on);

    void EvTrackOrStave(int id, int partner);
    void EvMidiEvents();
    void EvNoteOnOff();
    void EvDefeatControlChanges();
    void EvControllerList(int code);
    void EvOn();
    void EvAllOnOff(bool on);
    void EvRestore();
    void EvFilterButton(int index);
    void EvAdvanced();

    std::vector<std::string> controlChangeNames_;
    FilterMap* filters_;
    FilterMap working_;
    int requested_;
    int current_ = 0;
    std::string caption_;
    // True at construction: the set-up toggle turns it into the basic form.
    bool advanced_ = true;
};

}  // namespace zt::dlg
