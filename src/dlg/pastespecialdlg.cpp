/*
 * Shows one MIDI filter at a time in a single set of controls and keeps the edits to all of them
 * in m_working. LoadFilter fills the controls from the filter that m_current selects, and
 * StoreFilter reads them back before a switch to another filter and on OK. The controller bits do
 * not wait for StoreFilter: their buttons write to m_working at once. After a change, the handlers
 * work out again which controls are enabled and what the "MIDI Events" box shows.
 */
#include "dlg/pastespecialdlg.h"

#include <array>
#include <cstddef>
#include <utility>

#include "platform/kit/checkbox.h"
#include "platform/kit/listbox.h"

namespace zt::dlg {

namespace {

using D = PasteSpecialDlg;

// The check boxes and radio buttons that show one flag bit each ("MIDI Events" is worked out
// from the boxes below it instead).
constexpr std::array<std::pair<int, MidiFilterFlag>, 19> kFlagControls{{
    {D::kTracksId, MidiFilterFlag::Tracks},
    {D::kUseCurrentTrackId, MidiFilterFlag::UseCurrentTrack},
    {D::kStavesId, MidiFilterFlag::Staves},
    {D::kUseCurrentStaveId, MidiFilterFlag::UseCurrentStave},
    {D::kTimeSignaturesId, MidiFilterFlag::TimeSignatures},
    {D::kKeySignaturesId, MidiFilterFlag::KeySignatures},
    {D::kTempoId, MidiFilterFlag::Tempo},
    {D::kTrackNameId, MidiFilterFlag::TrackName},
    {D::kInstrumentNameId, MidiFilterFlag::InstrumentName},
    {D::kLyricsId, MidiFilterFlag::Lyrics},
    {D::kExtendedFlagId, MidiFilterFlag::ExtendedFlag},
    {D::kSystemExclusiveId, MidiFilterFlag::SystemExclusive},
    {D::kGuitarTabId, MidiFilterFlag::GuitarTab},
    {D::kOrnamentId, MidiFilterFlag::Ornament},
    {D::kNoteOnOffId, MidiFilterFlag::NoteOnOff},
    {D::kPatchId, MidiFilterFlag::Patch},
    {D::kPitchBendId, MidiFilterFlag::PitchBend},
    {D::kAfterTouchId, MidiFilterFlag::AfterTouch},
    {D::kChannelPressureId, MidiFilterFlag::ChannelPressure},
}};

// The six boxes whose states "MIDI Events" sums up.
constexpr int kMidiEventBoxes[] = {D::kNoteOnOffId,  D::kPatchId,           D::kPitchBendId,
                                   D::kAfterTouchId, D::kChannelPressureId, D::kDefeatControlChangesId};

// Enabled only while a track button and a stave button are both checked.
constexpr int kNeedTrackAndStave[] = {
    D::kMidiEventsId, D::kTrackNameId, D::kInstrumentNameId, D::kExtendedFlagId,    D::kNoteOnOffId,
    D::kPatchId,      D::kPitchBendId, D::kAfterTouchId,     D::kChannelPressureId, D::kDefeatControlChangesId};

constexpr int kControllerButtons[] = {D::kOnId, D::kAllOnId, D::kAllOffId, D::kRestoreId};

// The order in which the checked filter button is looked for.
constexpr int kFilterSearchOrder[] = {0, 1, 2, 3, 4, 6, 5};

constexpr const char* kAdvancedText = "Advanced >>";
constexpr const char* kBasicText = "<< Basic";
// Gaps between the dialog's edges and the group boxes that bound each form.
constexpr int kBasicGap = 5;
constexpr int kAdvancedGap = 20;

// The cast checks nothing: it relies on the filter kinds being numbered in the order of the
// buttons.
MidiFilterKind KindOf(int index) {
    return static_cast<MidiFilterKind>(index);
}

// Indeterminate has to be tested first, because in the conditional below it would count as false
// and show as unchecked.
UINT StateOf(boost::logic::tribool value) {
    if (boost::logic::indeterminate(value)) return BF_INDETERMINATE;
    return value ? BF_CHECKED : BF_UNCHECKED;
}

// The inverse of StateOf, so a value loaded into the box and stored again comes back unchanged.
boost::logic::tribool OverrideOf(UINT state) {
    if (state == BF_INDETERMINATE) return boost::logic::indeterminate;
    return state == BF_CHECKED;
}

}  // namespace

// The caller's map is copied here but its pointer is kept, so the map must outlive the dialog:
// Restore reads it and OK writes it. With a null pointer the dialog edits an empty map and hands
// nothing back. A filterIndex of 3 fixes the dialog on filter 3, while -1 or 9 becomes
// kChooseFilterIndex.
PasteSpecialDlg::PasteSpecialDlg(owl::TWindow* parent, std::vector<std::string> controlChangeNames, FilterMap* filters,
                                 int filterIndex, std::string caption)
    : owl::TDialog(parent, kResourceId),
      m_controlChangeNames(std::move(controlChangeNames)),
      m_filters(filters),
      m_working(filters != nullptr ? *filters : FilterMap{}),
      // Anything but a single filter's index lets the user choose.
      m_requested(filterIndex >= 0 && filterIndex < kFilterButtonCount ? filterIndex : kChooseFilterIndex),
      m_caption(std::move(caption)) {
    // Each pair is listed in both directions, so either button can clear the other. The handlers
    // take copies of the ids, which they need long after the loop has ended.
    for (const auto& [id, partner] :
         {std::pair{kTracksId, kUseCurrentTrackId}, std::pair{kUseCurrentTrackId, kTracksId},
          std::pair{kStavesId, kUseCurrentStaveId}, std::pair{kUseCurrentStaveId, kStavesId}})
        SetCommandHandler(id, [this, id = id, partner = partner] { EvTrackOrStave(id, partner); });
    SetCommandHandler(kAdvancedId, [this] { EvAdvanced(); });
    SetNotifyHandler(kControllerListId, [this](int code) { EvControllerList(code); });
    SetCommandHandler(kRestoreId, [this] { EvRestore(); });
    SetCommandHandler(kAllOnId, [this] { EvAllOnOff(true); });
    SetCommandHandler(kAllOffId, [this] { EvAllOnOff(false); });
    SetCommandHandler(kOnId, [this] { EvOn(); });
    SetCommandHandler(kMidiEventsId, [this] { EvMidiEvents(); });
    SetCommandHandler(kNoteOnOffId, [this] { EvNoteOnOff(); });
    for (int id : {kPatchId, kPitchBendId, kAfterTouchId, kChannelPressureId})
        SetCommandHandler(id, [this] { UpdateMidiEvents(); });
    SetCommandHandler(kDefeatControlChangesId, [this] { EvDefeatControlChanges(); });
    for (int i = 0; i < kFilterButtonCount; ++i)
        SetCommandHandler(kFirstFilterButtonId + i, [this, i] { EvFilterButton(i); });
}

owl::TCheckBox* PasteSpecialDlg::Box(int id) const {
    return GetControl<owl::TCheckBox>(id);
}

owl::TListBox* PasteSpecialDlg::Controllers() const {
    return GetControl<owl::TListBox>(kControllerListId);
}

bool PasteSpecialDlg::IsChecked(int id) const {
    const owl::TCheckBox* box = Box(id);
    return box != nullptr && box->IsChecked();
}

void PasteSpecialDlg::SetChecked(int id, bool on) {
    if (owl::TCheckBox* box = Box(id)) box->SetCheck(on ? BF_CHECKED : BF_UNCHECKED);
}

void PasteSpecialDlg::Enable(int id, bool on) {
    if (owl::TControl* control = GetControl(id)) control->EnableWindow(on);
}

// A kind that the map lacks is added with a default filter, so just showing it creates an entry
// that OK passes on to the caller.
MidiFilter& PasteSpecialDlg::Current() {
    return m_working[KindOf(m_current)];
}

// The list row serves directly as the controller number, so the names must be in controller order.
// The answer is -1 without a list, without a selection, or for a row that has no bit.
int PasteSpecialDlg::SelectedController() const {
    const owl::TListBox* list = Controllers();
    const int index = list != nullptr ? list->GetSelIndex() : -1;
    return index >= 0 && index < static_cast<int>(MidiFilter::kControlChangeCount) ? index : -1;
}

void PasteSpecialDlg::SetupWindow() {
    owl::TDialog::SetupWindow();
    if (owl::TListBox* list = Controllers()) {
        for (const std::string& name : m_controlChangeNames) list->AddString(name);
    }
    // m_advanced starts as true, so this first toggle brings the dialog up in its basic form.
    EvAdvanced();
    if (m_requested == kChooseFilterIndex) {
        m_current = -1;
        // The first checked button in the search order wins: with both 5 and 6 checked, 6 is
        // taken. If none is checked, filter 0 is selected and its button checked.
        for (int index : kFilterSearchOrder) {
            if (IsChecked(kFirstFilterButtonId + index)) {
                m_current = index;
                break;
            }
        }
        if (m_current < 0) {
            m_current = 0;
            SetChecked(kFirstFilterButtonId, true);
        }
    } else {
        m_current = m_requested;
        for (int i = 0; i < kFilterButtonCount; ++i) SetChecked(kFirstFilterButtonId + i, i == m_current);
    }
    for (int i = 0; i < kFilterButtonCount; ++i) Enable(kFirstFilterButtonId + i, m_requested == kChooseFilterIndex);
    // Must follow the choice above, since LoadFilter reads the filter that m_current selects.
    LoadFilter();
    SetCaption(m_caption);
}

void PasteSpecialDlg::LoadFilter() {
    const MidiFilter& filter = Current();
    for (const auto& [id, flag] : kFlagControls) SetChecked(id, filter.Test(flag));
    if (owl::TCheckBox* defeat = Box(kDefeatControlChangesId)) defeat->SetCheck(StateOf(filter.OverrideControlChange));
    ShowControllerBit();
    ApplyEnabling();
    // ApplyEnabling returns before its own update unless a track and a stave button are both
    // checked, so the box is brought up to date here in every case.
    UpdateMidiEvents();
}

// Nothing here looks at whether a control is enabled, so a greyed box is stored with the check it
// still has. The controller bits are left out because they are already in the filter.
void PasteSpecialDlg::StoreFilter() {
    MidiFilter& filter = Current();
    for (const auto& [id, flag] : kFlagControls) filter.Set(flag, IsChecked(id));
    // Checked only while all six boxes below it are.
    filter.Set(MidiFilterFlag::MidiEvents, IsChecked(kMidiEventsId));
    if (const owl::TCheckBox* defeat = Box(kDefeatControlChangesId))
        filter.OverrideControlChange = OverrideOf(defeat->GetCheck());
}

// Works from the coarse rule to the fine one. With "Staves" checked and no track button, the time
// signature, key signature and tempo boxes are enabled, while the boxes in kNeedTrackAndStave and
// the controller buttons are disabled.
void PasteSpecialDlg::ApplyEnabling() {
    const bool stave = IsChecked(kStavesId) || IsChecked(kUseCurrentStaveId);
    const bool track = IsChecked(kTracksId) || IsChecked(kUseCurrentTrackId);
    for (int id : {kTimeSignaturesId, kKeySignaturesId, kTempoId}) Enable(id, stave);
    const bool both = stave && track;
    for (int id : kNeedTrackAndStave) Enable(id, both);
    for (int id : kControllerButtons) Enable(id, both);
    for (int id : {kLyricsId, kSystemExclusiveId, kGuitarTabId, kOrnamentId}) Enable(id, true);
    // The steps below could enable the controller buttons and After Touch again, so they run only
    // when both conditions hold.
    if (!both) return;
    UpdateMidiEvents();
    const owl::TCheckBox* defeat = Box(kDefeatControlChangesId);
    EnableControllerButtons(defeat != nullptr && defeat->IsIndeterminate());
    Enable(kAfterTouchId, IsChecked(kNoteOnOffId));
}

void PasteSpecialDlg::EnableControllerButtons(bool on) {
    for (int id : kControllerButtons) Enable(id, on);
}

// Takes the state of the first box and falls back to indeterminate as soon as another differs. Six
// checked boxes give checked; five checked with the control change box indeterminate give
// indeterminate. A missing box counts as unchecked.
void PasteSpecialDlg::UpdateMidiEvents() {
    owl::TCheckBox* events = Box(kMidiEventsId);
    if (events == nullptr) return;
    UINT state = BF_UNCHECKED;
    bool first = true;
    for (int id : kMidiEventBoxes) {
        const owl::TCheckBox* box = Box(id);
        const UINT boxState = box != nullptr ? box->GetCheck() : BF_UNCHECKED;
        if (first) {
            state = boxState;
            first = false;
        } else if (boxState != state) {
            state = BF_INDETERMINATE;
            break;
        }
    }
    events->SetCheck(state);
}

void PasteSpecialDlg::ShowControllerBit() {
    const int controller = SelectedController();
    SetChecked(kOnId, controller >= 0 && Current().ControlChanges.test(static_cast<std::size_t>(controller)));
}

// Puts the answer of PassesControlChange in "On" instead of the stored bit. It runs after a filter
// switch and replaces what LoadFilter has just shown there.
void PasteSpecialDlg::ShowControllerPasses() {
    const int controller = SelectedController();
    SetChecked(kOnId, controller >= 0 && Current().PassesControlChange(controller));
}

// Unchecking a button leaves its partner alone, so both can be off; ApplyEnabling then disables
// what depends on them.
void PasteSpecialDlg::EvTrackOrStave(int id, int partner) {
    if (IsChecked(id)) SetChecked(partner, false);
    ApplyEnabling();
}

void PasteSpecialDlg::EvMidiEvents() {
    owl::TCheckBox* events = Box(kMidiEventsId);
    if (events == nullptr) return;
    UINT state = events->GetCheck();
    // A click on a checked box would come back to checked once the six agree again: it
    // unchecks them instead, so the box can always be cleared.
    if (state == BF_INDETERMINATE) {
        UpdateMidiEvents();
        if (events->GetCheck() == BF_CHECKED) state = BF_UNCHECKED;
    }
    // With all six checked, the recount above turns the click into unchecked and this loop clears
    // them. With mixed boxes the state stays indeterminate and they are left as they are.
    if (state != BF_INDETERMINATE) {
        for (int id : kMidiEventBoxes) SetChecked(id, state == BF_CHECKED);
    }
    // Setting a check from code does not run the click handlers, so their work is done here: the
    // controller buttons, the recount and After Touch.
    EvDefeatControlChanges();
    Enable(kAfterTouchId, IsChecked(kNoteOnOffId));
}

// After Touch can be changed only while Note On/Off is checked. Disabling it does not clear it, so
// its check still counts in the "MIDI Events" state.
void PasteSpecialDlg::EvNoteOnOff() {
    UpdateMidiEvents();
    Enable(kAfterTouchId, IsChecked(kNoteOnOffId));
}

void PasteSpecialDlg::EvDefeatControlChanges() {
    const owl::TCheckBox* defeat = Box(kDefeatControlChangesId);
    const bool byList = defeat != nullptr && defeat->IsIndeterminate();
    EnableControllerButtons(byList);
    // With each controller decided by its bit, "On" shows that bit.
    if (byList) ShowControllerBit();
    UpdateMidiEvents();
}

void PasteSpecialDlg::EvControllerList(int code) {
    if (code != LBN_SELCHANGE) return;
    ShowControllerBit();
}

void PasteSpecialDlg::EvOn() {
    const int controller = SelectedController();
    if (controller < 0) return;
    Current().ControlChanges.set(static_cast<std::size_t>(controller), IsChecked(kOnId));
}

// Changes the bits of all controllers in the current filter, whichever row is selected, and sets
// "On" to match.
void PasteSpecialDlg::EvAllOnOff(bool on) {
    if (on)
        Current().ControlChanges.set();
    else
        Current().ControlChanges.reset();
    SetChecked(kOnId, on);
}

// The caller's map stays untouched until OK, so it still holds the bits from when the dialog
// opened. Only the controller bits of the current filter go back; a kind missing from that map
// gets the default ones.
void PasteSpecialDlg::EvRestore() {
    MidiFilter original;
    if (m_filters != nullptr) {
        if (const auto found = m_filters->find(KindOf(m_current)); found != m_filters->end()) original = found->second;
    }
    Current().ControlChanges = original.ControlChanges;
    ShowControllerBit();
}

void PasteSpecialDlg::EvFilterButton(int index) {
    // Ignores a click on the filter already shown and a button that is not checked.
    if (index == m_current || !IsChecked(kFirstFilterButtonId + index)) return;
    // Has to come before m_current changes, or the old filter's boxes would be stored in the new
    // filter.
    StoreFilter();
    m_current = index;
    LoadFilter();
    ShowControllerPasses();
}

void PasteSpecialDlg::EvAdvanced() {
    const owl::TControl* controlChanges = GetControl(kControlChangesGroupId);
    const owl::TControl* midiEvents = GetControl(kMidiEventsGroupId);
    owl::TControl* button = GetControl(kAdvancedId);
    // Leaves before m_advanced is flipped, so the flag keeps matching the form on screen.
    if (controlChanges == nullptr || midiEvents == nullptr || button == nullptr) return;
    // Child rectangles are relative to the dialog's client area, whose top-left stays put.
    const owl::TRect bounds = controlChanges->GetWindowRect();
    const owl::TRect lower = midiEvents->GetWindowRect();
    const owl::TRect window = GetWindowRect();
    int width = 0;
    int height = 0;
    // m_advanced still names the form being left. With the control change group from 300 to 500
    // across, the basic form is 295 wide, ending just before the group, and the advanced form 520,
    // taking it in.
    if (m_advanced) {
        button->SetText(kAdvancedText);
        width = bounds.left - kBasicGap;
        height = lower.top - kBasicGap;
    } else {
        button->SetText(kBasicText);
        width = bounds.right + kAdvancedGap;
        height = lower.bottom + kAdvancedGap;
    }
    m_advanced = !m_advanced;
    MoveWindow(owl::TRect(window.left, window.top, window.left + width, window.top + height));
}

void PasteSpecialDlg::CmOk() {
    if (!CanClose()) return;
    // Filters left earlier were stored at the switch; the one on screen must be stored before the
    // map is copied.
    StoreFilter();
    if (m_filters != nullptr) *m_filters = m_working;
    owl::TDialog::CmOk();
}

}  // namespace zt::dlg
