#pragma once
// The MIDI filter dialog (Open Special, Save As Special, Paste Special and MIDI Filters): edits a
// working copy of the whole filter map, one filter at a time, and hands the copy back on OK.

#include <map>
#include <string>
#include <vector>

#include "core/midifilter.h"
#include "core/resourceids.h"
#include "platform/kit/dialog.h"

namespace owl {
class TCheckBox;
class TListBox;
}  // namespace owl

namespace zt::dlg {

class PasteSpecialDlg : public owl::TDialog {
public:
    using FilterMap = std::map<MidiFilterKind, MidiFilter>;

    static constexpr int kResourceId = zt::ids::kSetFiltersDialog;
    static constexpr int kUseCurrentTrackId = zt::ids::kFiltersUseCurrentTrack;
    static constexpr int kTracksId = zt::ids::kFiltersTracks;
    static constexpr int kAdvancedId = zt::ids::kFiltersAdvanced;
    static constexpr int kUseCurrentStaveId = zt::ids::kFiltersUseCurrentStave;
    static constexpr int kStavesId = zt::ids::kFiltersStaves;
    static constexpr int kMidiEventsId = zt::ids::kFiltersMidiEvents;
    static constexpr int kTimeSignaturesId = zt::ids::kFiltersTimeSignatures;
    static constexpr int kKeySignaturesId = zt::ids::kFiltersKeySignatures;
    static constexpr int kTempoId = zt::ids::kFiltersTempo;
    static constexpr int kTrackNameId = zt::ids::kFiltersTrackName;
    static constexpr int kInstrumentNameId = zt::ids::kFiltersInstrumentName;
    static constexpr int kLyricsId = zt::ids::kFiltersLyrics;
    static constexpr int kExtendedFlagId = zt::ids::kFiltersExtendedFlag;
    static constexpr int kSystemExclusiveId = zt::ids::kFiltersSystemExclusive;
    static constexpr int kGuitarTabId = zt::ids::kFiltersGuitarTab;
    static constexpr int kOrnamentId = zt::ids::kFiltersOrnament;
    static constexpr int kNoteOnOffId = zt::ids::kFiltersNoteOnOff;
    static constexpr int kPatchId = zt::ids::kFiltersPatch;
    static constexpr int kPitchBendId = zt::ids::kFiltersPitchBend;
    static constexpr int kAfterTouchId = zt::ids::kFiltersAfterTouch;
    static constexpr int kChannelPressureId = zt::ids::kFiltersChannelPressure;
    static constexpr int kDefeatControlChangesId = zt::ids::kFiltersDefeatControlChanges;
    static constexpr int kMidiEventsGroupId = zt::ids::kFiltersMidiEventsGroup;
    static constexpr int kControlChangesGroupId = zt::ids::kFiltersControlChangesGroup;
    static constexpr int kControllerListId = zt::ids::kFiltersControllerList;
    static constexpr int kRestoreId = zt::ids::kFiltersRestore;
    static constexpr int kOnId = zt::ids::kFiltersOn;
    static constexpr int kAllOnId = zt::ids::kFiltersAllOn;
    static constexpr int kAllOffId = zt::ids::kFiltersAllOff;
    // The filter buttons, Input (FileIn) to Record, in filter-kind order.
    static constexpr int kFirstFilterButtonId = zt::ids::kFiltersInput;
    static constexpr int kFilterButtonCount = 7;
    // The index that lets the user choose the filter with the filter buttons.
    static constexpr int kChooseFilterIndex = 7;

    // filters is the caller's map; it is replaced by the edited copy on OK only.
    PasteSpecialDlg(owl::TWindow* parent, std::vector<std::string> controlChangeNames, FilterMap* filters,
                    int filterIndex, std::string caption);

    void SetupWindow() override;
    void CmOk() override;

    int GetCurrentIndex() const { return m_current; }
    bool IsBasic() const { return !m_advanced; }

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

    std::vector<std::string> m_controlChangeNames;
    FilterMap* m_filters;
    FilterMap m_working;
    int m_requested;
    int m_current = 0;
    std::string m_caption;
    // True at construction: the set-up toggle turns it into the basic form.
    bool m_advanced = true;
};

}  // namespace zt::dlg
