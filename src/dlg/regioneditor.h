#pragma once
// The main window's region operations: Insert Region and Delete Region read the length of the
// stretch and the staves from their dialog's record and hand them to the song, from the marker
// on. It also keeps the Replicate dialog's last values for the run (not saved).

#include <string>

#include "dlg/deleteargs.h"

namespace owl {
class TDialog;
class TWindow;
}

namespace zt {
class IContext;
}

namespace zt::dlg {

// The OK test of the Insert and Delete Region dialogs: a length text that is no
// bars[:beats[:ticks]] is told over the dialog, which stays open with the text in its edit.
bool AcceptRegionLength(owl::TDialog& dialog, int lengthId);

class RegionEditor {
public:
    // The Replicate dialog's values: all 0 until the first replicate of the run.
    struct ReplicateValues {
        int bars = 0;
        int beats = 0;
        int count = 0;
    };

    explicit RegionEditor(IContext& context) : m_context(context) {}

    // Each opens its undo operation ("Insert Region", "Delete Region") on the current stave
    // (staves 0) or every stave. A length that does not read as bars[:beats[:ticks]] of
    // counts that are not negative is refused with a message over the owner and changes
    // nothing, as is "Current Stave" with no current stave. False when nothing was handed to
    // the song.
    bool InsertRegion(const InsertArgs& args, owl::TWindow* owner = nullptr);
    bool DeleteRegion(const DeleteArgs& args, owl::TWindow* owner = nullptr);

    [[nodiscard]] const ReplicateValues& GetReplicateValues() const { return m_replicate; }
    void SetReplicateValues(const ReplicateValues& values) { m_replicate = values; }

    static constexpr const char* kBadLengthText = "The length \"%s\" is not a number of bars, beats and ticks.";
    static constexpr const char* kNoCurrentStaveText =
        "No stave is current: click on the stave first, or choose \"All Staves\".";

private:
    template <class Operation>
    bool RunOnStaves(const std::string& length, int staves, owl::TWindow* owner, Operation&& operation);

    IContext& m_context;
    ReplicateValues m_replicate;
};

}  // namespace zt::dlg
