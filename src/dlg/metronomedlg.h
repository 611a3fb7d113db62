#pragma once
// The Metronome Configuration dialog: when the metronome sounds, its device, the down and up
// clicks and the count-in, with buttons that sound one click or run the metronome test. It
// edits only its record; the caller stores it.

#include <atomic>
#include <vector>

#include "core/mididevice.h"
#include "core/resourceids.h"
#include "core/settingkeys.h"
#include "platform/kit/button.h"
#include "platform/kit/combobox.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"
#include "play/metronometestplayer.h"

namespace zt {
class IContext;
}

namespace zt::dlg {

// A fresh record holds what the dialog shows while the settings hold nothing: the settings'
// defaults, except for louder and longer clicks than the metronome sounds by default, which
// the dialog opens with. Channel and patch start as stored.
struct MetronomeArgs {
    bool onRecord = false;
    bool onPlay = false;
    int downPitch = setting::kMetronomeDownPitch.fallback;
    int downVelocity = 120;
    int downDuration = 300;
    int downChannel =
        setting::kMetronomeDownChannel.fallback;            // as shown: one more than stored when channels count from 1
    int downPatch = setting::kMetronomeDownPatch.fallback;  // as shown, likewise
    int upPitch = setting::kMetronomeUpPitch.fallback;
    int upVelocity = 100;
    int upDuration = 200;
    int upChannel = setting::kMetronomeUpChannel.fallback;
    int upPatch = setting::kMetronomeUpPatch.fallback;
    int countIn = setting::kMetronomeCountIn.fallback;
    owl::TComboBoxData devices;
};

class MetronomeDlg : public owl::TTransferDialog<MetronomeArgs> {
public:
    static constexpr int kResourceId = ids::kMetronomeDialog;
    static constexpr int kDeviceId = ids::kMetronomeDevice;
    static constexpr int kOnPlayId = ids::kMetronomeOnPlay;
    static constexpr int kOnRecordId = ids::kMetronomeOnRecord;
    static constexpr int kDownPitchId = ids::kMetronomeDownPitch;
    static constexpr int kDownVelocityId = ids::kMetronomeDownVelocity;
    static constexpr int kDownDurationId = ids::kMetronomeDownDuration;
    static constexpr int kDownChannelId = ids::kMetronomeDownChannel;
    static constexpr int kDownPatchId = ids::kMetronomeDownPatch;
    static constexpr int kUpPitchId = ids::kMetronomeUpPitch;
    static constexpr int kUpVelocityId = ids::kMetronomeUpVelocity;
    static constexpr int kUpDurationId = ids::kMetronomeUpDuration;
    static constexpr int kUpChannelId = ids::kMetronomeUpChannel;
    static constexpr int kUpPatchId = ids::kMetronomeUpPatch;
    static constexpr int kDownNoteId = ids::kMetronomeDownNote;
    static constexpr int kUpNoteId = ids::kMetronomeUpNote;
    static constexpr int kTestId = ids::kMetronomeTest;
    static constexpr int kCountInId = ids::kMetronomeCountIn;

    // The test clicks go to the test player given (tests); by default to the chosen device.
    MetronomeDlg(owl::TWindow* parent, MetronomeArgs& args, IContext* context, std::vector<MidiDevice> devices,
                 play::MetronomeTestPlayer* testPlayer = nullptr);
    ~MetronomeDlg() override;

    void SetupWindow() override;
    void Destroy(int result) override;
    // A pitch, velocity, channel or patch out of MIDI's range keeps the dialog open with the
    // range's message: the clicks would sound with another value than the one shown.
    bool CanClose() override;

    bool IsTestRunning() const { return m_testRunning; }
    // The device the test clicks sound on: the play device when all output goes there, else
    // the listed device of the chosen name, else device 0.
    unsigned SelectedDevice() const;

protected:
    void DoTransferData(const owl::TTransferInfo& info, MetronomeArgs& args) override;

private:
    struct ClickFields {
        int pitch, velocity, duration, channel, patch;
    };
    static constexpr ClickFields kDownFields{kDownPitchId, kDownVelocityId, kDownDurationId, kDownChannelId,
                                             kDownPatchId};
    static constexpr ClickFields kUpFields{kUpPitchId, kUpVelocityId, kUpDurationId, kUpChannelId, kUpPatchId};
    // The click of a column as stored (channel and patch counting from 0); false when a field
    // holds no whole number.
    bool ReadClick(const ClickFields& ids, play::MetronomeTestPlayer::Click& click) const;
    // False, with the range's message and the field focused, when the column holds a value
    // MIDI cannot carry or a length below 0.
    bool CheckClick(const ClickFields& ids);
    bool CheckRange(int id, int low, int high);
    void SoundNote(const ClickFields& ids);
    void CmTest();
    void StopTest();
    void UpdateButtons();

    IContext* m_context;
    std::vector<MidiDevice> m_devices;
    std::atomic<bool> m_noteSounding = false;  // cleared by the note's task
    bool m_testRunning = false;
    play::MetronomeTestPlayer m_ownTestPlayer;
    play::MetronomeTestPlayer* m_testPlayer;
    owl::TComboBox m_deviceList{this, kDeviceId};
};

}  // namespace zt::dlg
