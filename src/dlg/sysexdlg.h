#pragma once
// The System Exclusive dialog: the message's position, its bytes as text and its track; the
// message can be loaded from and saved to a ".syx" file, and its checksum written in.

#include <memory>
#include <optional>
#include <string>

#include "core/resourceids.h"
#include "notes/eventimpl.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

class SysEx;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct SysExArgs {
    std::string beat;
    std::string message;
    owl::TComboBoxData tracks;
};

// The bytes as the dialog first shows them: "0xf0;0x43;0x10".
[[nodiscard]] std::string FormatSysExText(const EventImpl::Data& bytes);
// The bytes of a file just loaded: " F0 43 10", each after a blank.
[[nodiscard]] std::string FormatLoadedSysEx(const EventImpl::Data& bytes);
// The bytes of a message text: hexadecimal tokens (0x allowed) between any of ", ;:\t";
// empty when a token is no byte 00..FF or there is none.
[[nodiscard]] std::optional<EventImpl::Data> ParseSysExText(const std::string& text);

struct SysExChecksum {
    std::string text;  // the message with the checksum written in
    int checksum = 0;
};

// The 7-bit checksum (minus the sum, modulo 128) written into the message text. With a
// selection [selStart, selEnd) every token in it is summed and the checksum replaces the
// token after it (or follows the selection when none does). Without one, the first skip
// tokens are passed over and the last token (the end byte) is left out of the sum; the
// checksum replaces the token in front of the last. Empty when there is nothing to sum or
// no place for the result.
[[nodiscard]] std::optional<SysExChecksum> WriteSysExChecksum(const std::string& text, int selStart, int selEnd,
                                                              int skip);

class SysExDlg : public owl::TTransferDialog<SysExArgs> {
public:
    static constexpr int kResourceId = ids::kSysExDialog;
    static constexpr int kBeatId = ids::kSysExBeat;
    static constexpr int kMessageId = ids::kSysExMessage;
    static constexpr int kTrackId = ids::kSysExTrack;
    static constexpr int kSaveId = ids::kSysExSave;
    static constexpr int kLoadId = ids::kSysExLoad;
    static constexpr int kChecksumId = ids::kSysExChecksum;

    // The context gives "SysEx.NumberToSkip", the header tokens the checksum passes over.
    SysExDlg(owl::TWindow* parent, SysExArgs& args, IContext& context);

    // A beat that is no position, or a message that is no list of bytes, keeps the dialog open.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, SysExArgs& args) override;

private:
    void CmLoad();
    void CmSave();
    void CmChecksum();
    void Tell(const std::string& text);

    IContext& m_context;
    owl::TEdit m_beat{this, kBeatId};
    owl::TEdit m_message{this, kMessageId};
};

// Runs the dialog on the message; on OK, in the operation "Edit System Exclusive", moves it
// to the beat, puts it on the chosen track and stores the bytes of the message text. False,
// changing nothing, on Cancel or while the song plays.
bool EditSysEx(IContext& context, const std::shared_ptr<SysEx>& event);

}  // namespace zt::dlg
