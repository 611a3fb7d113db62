/*
 * Runs the metronome settings dialog and sounds its clicks straight from the fields, before
 * anything is stored. The transfer fills the record, CanClose range-checks both click columns and
 * the count-in, and ReadClick turns a column into a click whose channel and patch count from 0.
 * Two flags steer the rest: one is set while a single note sounds, the other while the test runs,
 * and neither starts while the other is set. UpdateButtons derives the buttons from these flags,
 * so SoundNote and CmTest call it after changing them.
 */
#include "dlg/metronomedlg.h"

#include <charconv>
#include <future>
#include <limits>
#include <string>

#include "core/appsettings.h"
#include "core/icontext.h"
#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"
#include "platform/kit/checkbox.h"
#include "play/noteplayer.h"

namespace zt::dlg {

namespace {

constexpr const char* kPlayText = "Play";
constexpr const char* kStopText = "Stop";
constexpr int kLargestMidiValue = 127;
constexpr int kChannelCount = 16;
constexpr int kPatchCount = 128;
// Lengths and the count-in are counts the settings hold as whole numbers.
constexpr int kLargestCount = std::numeric_limits<int>::max();

// The text must be a number to its last character: "12a" and "12 " fail because parsing stops
// short of the end, and a number too large for int fails with an error. A minus sign is accepted,
// so ranges are left to CheckRange.
bool WholeNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// A test player passed in must outlive the dialog, whose destructor may still call Stop on it. A
// null context is allowed and makes channels and patches count from 0.
MetronomeDlg::MetronomeDlg(owl::TWindow* parent, MetronomeArgs& args, IContext* context,
                           std::vector<MidiDevice> devices, play::MetronomeTestPlayer* testPlayer)
    : TTransferDialog(parent, kResourceId, args),
      m_context(context),
      m_devices(std::move(devices)),
      m_testPlayer(testPlayer ? testPlayer : &m_ownTestPlayer) {
    SetCommandHandler(kDownNoteId, [this] { SoundNote(kDownFields); });
    SetCommandHandler(kUpNoteId, [this] { SoundNote(kUpFields); });
    SetCommandHandler(kTestId, [this] { CmTest(); });
}

// Covers a dialog that goes away without Destroy; after Destroy the cleared flag makes this do
// nothing.
MetronomeDlg::~MetronomeDlg() {
    StopTest();
}

void MetronomeDlg::SetupWindow() {
    owl::TTransferDialog<MetronomeArgs>::SetupWindow();
    UpdateButtons();
}

void MetronomeDlg::Destroy(int result) {
    // Closing in any way stops the test first.
    StopTest();
    owl::TTransferDialog<MetronomeArgs>::Destroy(result);
}

// Channel and patch travel as shown, with no shift for counting from 1; ReadClick makes that shift
// only for the clicks it sounds.
void MetronomeDlg::DoTransferData(const owl::TTransferInfo& info, MetronomeArgs& args) {
    owl::TransferCheckBoxData(info, kOnRecordId, args.onRecord);
    owl::TransferCheckBoxData(info, kOnPlayId, args.onPlay);
    TransferIntEdit(info, kDownPitchId, args.downPitch);
    TransferIntEdit(info, kDownVelocityId, args.downVelocity);
    TransferIntEdit(info, kDownDurationId, args.downDuration);
    TransferIntEdit(info, kDownChannelId, args.downChannel);
    TransferIntEdit(info, kDownPatchId, args.downPatch);
    TransferIntEdit(info, kUpPitchId, args.upPitch);
    TransferIntEdit(info, kUpVelocityId, args.upVelocity);
    TransferIntEdit(info, kUpDurationId, args.upDuration);
    TransferIntEdit(info, kUpChannelId, args.upChannel);
    TransferIntEdit(info, kUpPatchId, args.upPatch);
    TransferIntEdit(info, kCountInId, args.countIn);
    owl::TransferComboBoxData(info, m_deviceList, args.devices);
}

bool MetronomeDlg::CanClose() {
    return owl::TTransferDialog<MetronomeArgs>::CanClose() && CheckClick(kDownFields) && CheckClick(kUpFields) &&
           CheckRange(kCountInId, 0, kLargestCount);
}

bool MetronomeDlg::CheckClick(const ClickFields& ids) {
    const AppSettings* settings = m_context ? m_context->GetAppSettings() : nullptr;
    // With channels counted from 1 the range is 1 to 1 + 16 - 1 = 16, otherwise 0 to 15; patches
    // likewise run 1 to 128 or 0 to 127.
    const int channelBase = settings && settings->oneBasedChannels ? 1 : 0;
    const int patchBase = settings && settings->oneBasedPatches ? 1 : 0;
    return CheckRange(ids.patch, patchBase, patchBase + kPatchCount - 1) &&
           CheckRange(ids.channel, channelBase, channelBase + kChannelCount - 1) &&
           CheckRange(ids.pitch, 0, kLargestMidiValue) && CheckRange(ids.velocity, 0, kLargestMidiValue) &&
           CheckRange(ids.duration, 0, kLargestCount);
}

bool MetronomeDlg::CheckRange(int id, int low, int high) {
    owl::TWindow* edit = ChildWithId(id);
    // A control that is absent counts as valid here, while ReadClick fails on one.
    if (edit == nullptr) return true;
    RangeValidator range(low, high);
    if (range.IsValid(edit->GetText())) return true;
    range.Error(this);
    edit->SetFocus();
    return false;
}

unsigned MetronomeDlg::SelectedDevice() const {
    const AppSettings* settings = m_context ? m_context->GetAppSettings() : nullptr;
    if (settings && settings->playOnAllMidiOutputs) return settings->playDevice;
    const std::string chosen = m_deviceList.GetSelString();
    for (const MidiDevice& device : m_devices)
        if (device.GetName() == chosen) return static_cast<unsigned>(device.GetId());
    return 0;
}

bool MetronomeDlg::ReadClick(const ClickFields& ids, play::MetronomeTestPlayer::Click& click) const {
    const auto field = [this](int id, int& value) {
        const owl::TWindow* edit = ChildWithId(id);
        return edit != nullptr && WholeNumber(edit->GetText(), value);
    };
    int durationMs = 0;
    if (!field(ids.pitch, click.pitch) || !field(ids.velocity, click.velocity) || !field(ids.duration, durationMs) ||
        !field(ids.channel, click.channel) || !field(ids.patch, click.patch))
        return false;
    click.durationMs = durationMs;
    const AppSettings* settings = m_context ? m_context->GetAppSettings() : nullptr;
    // A shown channel 10 becomes 9 here when channels count from 1. On an earlier failure the
    // click may be partly filled, so callers drop it.
    if (settings && settings->oneBasedChannels) --click.channel;
    if (settings && settings->oneBasedPatches) --click.patch;
    return true;
}

// Blocks the caller until the note ends, so the flag is raised and the buttons greyed first. The
// device is read in the capture, on the calling thread, and the task then leaves the dialog's
// controls alone.
void MetronomeDlg::SoundNote(const ClickFields& ids) {
    play::MetronomeTestPlayer::Click click;
    if (m_noteSounding || m_testRunning || !ReadClick(ids, click)) return;
    m_noteSounding = true;
    UpdateButtons();
    {
        // The task's handle is dropped at once; dropping it waits until the note has ended.
        auto task = std::async(std::launch::async, [this, click, device = SelectedDevice()] {
            play::PlayNoteOnDevice(device, click.channel, click.patch, click.pitch, click.velocity, click.durationMs,
                                   [this] { m_noteSounding = false; });
        });
    }
    // Clears the flag even if the callback did not, so the buttons come back.
    m_noteSounding = false;
    UpdateButtons();
}

void MetronomeDlg::CmTest() {
    if (m_noteSounding) return;
    if (m_testRunning) {
        StopTest();
        UpdateButtons();
        return;
    }
    play::MetronomeTestPlayer::Click down, up;
    // A field that holds no whole number starts nothing.
    if (!ReadClick(kDownFields, down) || !ReadClick(kUpFields, up)) return;
    m_testRunning = true;
    // The result is not looked at: after a failed start the button still offers Stop.
    (void)m_testPlayer->Start(SelectedDevice(), down, up);
    UpdateButtons();
}

void MetronomeDlg::StopTest() {
    if (!m_testRunning) return;
    m_testPlayer->Stop();
    m_testRunning = false;
}

void MetronomeDlg::UpdateButtons() {
    const auto enable = [this](int id, bool on) {
        if (owl::TWindow* button = ChildWithId(id)) button->EnableWindow(on);
    };
    enable(kDownNoteId, !m_noteSounding && !m_testRunning);
    enable(kUpNoteId, !m_noteSounding && !m_testRunning);
    enable(kTestId, !m_noteSounding);
    // OK and Cancel are greyed only for a note; during a test they stay usable because Destroy
    // stops it.
    enable(IDOK, !m_noteSounding);
    enable(IDCANCEL, !m_noteSounding);
    if (owl::TWindow* test = ChildWithId(kTestId)) test->SetText(m_testRunning ? kStopText : kPlayText);
}

}  // namespace zt::dlg
