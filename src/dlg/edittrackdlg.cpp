#include "dlg/edittrackdlg.h"

#include <charconv>
#include <optional>

#include "core/appsettings.h"
#include "core/helpers.h"
#include "core/icontext.h"
#include "core/resourceids.h"
#include "dlg/formatwithname.h"
#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"
#include "dlg/transfertristatebutton.h"
#include "platform/dialogs/choosecolordialog.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/resource.h"
#include "song/track.h"

namespace zt::dlg {

namespace {

constexpr UINT kCaptionString = ids::kProductNameString;
constexpr UINT kTrackExistsString = ids::kTrackExistsString;
constexpr COLORREF kWhite = 0xFFFFFF;

// A whole decimal number, blanks around it allowed; empty when the text is anything else.
std::optional<int> ReadWholeNumber(const std::string& text) {
    const std::string number = TrimCopy(text, kBlanksAndTabs);
    if (number.empty()) return std::nullopt;
    const char* begin = number.data();
    const char* end = begin + number.size();
    if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

EditTrackDlg::EditTrackDlg(owl::TWindow* parent, EditTrackArgs& args, IContext* context, std::shared_ptr<Track> track,
                           TrackNameLookup lookup, COLORREF& colour)
    : owl::TTransferDialog<EditTrackArgs>(parent, kResourceId, args),
      m_context(context),
      m_track(std::move(track)),
      m_lookup(std::move(lookup)),
      m_colour(colour),
      m_colourControl(this, colour) {
    SetNotifyHandler(kPatchId, EN_KILLFOCUS, [this] { EvPatchKillFocus(); });
    SetNotifyHandler(kInstrumentId, CBN_SELCHANGE, [this] { EvInstrumentSelChange(); });
    SetCommandHandler(kColourButtonId, [this] { CmColor(); });
}

EditTrackDlg::~EditTrackDlg() = default;

bool EditTrackDlg::OneBasedChannels() const {
    const AppSettings* settings = m_context != nullptr ? m_context->GetAppSettings() : nullptr;
    return settings != nullptr && settings->oneBasedChannels;
}

bool EditTrackDlg::OneBasedPatches() const {
    const AppSettings* settings = m_context != nullptr ? m_context->GetAppSettings() : nullptr;
    return settings != nullptr && settings->oneBasedPatches;
}

void EditTrackDlg::DoTransferData(const owl::TTransferInfo& info, EditTrackArgs& args) {
    owl::TransferEditData(info, m_title, args.title);
    owl::TransferComboBoxData(info, m_instruments, args.instruments);
    owl::TransferCheckBoxData(info, kVisibleId, args.visible);
    owl::TransferCheckBoxData(info, kEditableId, args.editable);
    owl::TransferCheckBoxData(info, kPrintableId, args.printable);
    owl::TransferCheckBoxData(info, kSelectedId, args.selected);
    TransferTriStateButton(info, kSelectNotesId, args.selectNotes, args.selectNotes);
    TransferIntEdit(info, kChannelId, args.channel);
    TransferIntEdit(info, m_patch, args.patch);
    TransferIntEdit(info, kPitchOffsetId, args.pitchOffset);
    TransferIntEdit(info, kVelocityId, args.velocity);
}

void EditTrackDlg::SetupWindow() {
    owl::TTransferDialog<EditTrackArgs>::SetupWindow();
    const EditTrackArgs& args = GetTransferBuffer();
    m_instruments.SetSelIndex(args.patch - (OneBasedPatches() ? 1 : 0));
    const std::pair<int, const std::string*> counts[] = {{kNotesId, &args.notesCount},
                                                         {kBeamsId, &args.beamsCount},
                                                         {kTiesId, &args.tiesCount},
                                                         {kSlursId, &args.slursCount}};
    for (const auto& [id, text] : counts) {
        if (owl::TControl* control = GetControl(id)) control->SetText(*text);
    }
}

void EditTrackDlg::EvPatchKillFocus() {
    const std::optional<int> read = ReadWholeNumber(m_patch.GetText());
    if (!read) return;
    // Widened so that the one-based step cannot overflow.
    const long long value = static_cast<long long>(*read) - (OneBasedPatches() ? 1 : 0);
    if (value >= kPatchCount) {
        m_patch.SetFocus();
        return;
    }
    m_instruments.SetSelIndex(value < 0 ? -1 : static_cast<int>(value));
}

void EditTrackDlg::EvInstrumentSelChange() {
    const int index = m_instruments.GetSelIndex();
    if (index < 0) return;
    m_patch.SetText(std::to_string(index + (OneBasedPatches() ? 1 : 0)));
}

void EditTrackDlg::CmColor() {
    owl::TChooseColorData data;
    data.flags = owl::CC_PREVENTFULLOPEN;
    data.color = m_colour;
    data.customColors.fill(kWhite);
    if (owl::TChooseColorDialog(this, data).Execute() != IDOK) return;
    m_colour = data.color;
    m_colourControl.SetColour(m_colour);
}

void EditTrackDlg::RefuseTitle(const std::string& text) {
    ::MessageBox(this, text, owl::LoadString(kCaptionString), MB_OK);
    m_title.SetFocus();
}

bool EditTrackDlg::CheckRange(int id, int low, int high, const std::string& name) {
    auto* edit = GetControl<owl::TEdit>(id);
    if (edit == nullptr) return true;
    const auto range = MakeNamedRangeValidator(name, low, high);
    if (range->IsValid(edit->GetText())) return true;
    range->Error(this);
    edit->SetFocus();
    return false;
}

bool EditTrackDlg::CanClose() {
    if (!owl::TTransferDialog<EditTrackArgs>::CanClose()) return false;
    // Out of these ranges a value would reach the MIDI output as a status byte.
    const int channelBase = OneBasedChannels() ? 1 : 0;
    const int patchBase = OneBasedPatches() ? 1 : 0;
    if (!CheckRange(kChannelId, channelBase, channelBase + kChannelCount - 1, "Channel") ||
        !CheckRange(kPatchId, patchBase, patchBase + kPatchCount - 1, "Patch") ||
        !CheckRange(kVelocityId, 0, kLargestVelocity, "Velocity"))
        return false;
    const std::string title = m_title.GetText();
    if (title.empty()) {
        RefuseTitle("You must enter a title for this track. Tracks cannot be unnamed.");
        return false;
    }
    const std::shared_ptr<Track> other = m_lookup ? m_lookup(title) : nullptr;
    if (other && other != m_track) {
        RefuseTitle(FormatWithName(owl::LoadString(kTrackExistsString), title));
        return false;
    }
    return true;
}

}  // namespace zt::dlg
