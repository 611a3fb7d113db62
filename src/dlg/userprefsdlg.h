#pragma once
// The User Preferences dialog: the measuring unit, patch numbering, the language, editing and
// display switches, the number of recent files and the undo list size.

#include "core/commandids.h"
#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct PreferencesArgs {
    int units = 0;     // radio index: mm, cm, inches, picas, points
    int patches = 1;   // radio index: 0 based, 1 based
    int language = 1;  // radio index: American, European
    bool audibleNoteDrag = false;
    bool snapToDivisions = true;
    bool showObjectHandles = false;
    bool showWarnings = false;
    bool openAtLastLocation = true;
    bool forceBlackPrinting = true;
    bool followPlayback = true;
    bool displayWhileRecording = false;
    int recentFiles = 5;
    int undoListSize = 0;
};

class PreferencesDlg : public owl::TTransferDialog<PreferencesArgs> {
public:
    static constexpr int kResourceId = ids::kUserPreferencesDialog;
    static constexpr int kMillimetresId = ids::kUserPrefsMillimetres;
    static constexpr int kZeroBasedId = ids::kUserPrefsZeroBasedPatches;
    static constexpr int kAmericanId = ids::kUserPrefsAmerican;
    static constexpr int kAudibleDragId = ids::kUserPrefsAudibleDrag;
    static constexpr int kSnapId = ids::kUserPrefsSnap;
    static constexpr int kShowHandlesId = ids::kUserPrefsShowHandles;
    static constexpr int kShowWarningsId = ids::kUserPrefsShowWarnings;
    static constexpr int kOpenAtLastLocationId = ids::kUserPrefsOpenAtLastLocation;
    static constexpr int kForceBlackId = ids::kUserPrefsForceBlack;
    static constexpr int kFollowPlaybackId = ids::kUserPrefsFollowPlayback;
    static constexpr int kDisplayWhileRecordingId = ids::kUserPrefsDisplayWhileRecording;
    static constexpr int kRecentFilesId = ids::kUserPrefsRecentFiles;
    static constexpr int kUndoSizeId = ids::kUserPrefsUndoSize;
    static constexpr int kUndoSizeLabelId = ids::kUserPrefsUndoSizeLabel;
    // The recent-file menu carries commands for this many entries.
    static constexpr int kMaxRecentFiles = cmd::kRecentFileCommands;

    PreferencesDlg(owl::TWindow* parent, PreferencesArgs* args) : TTransferDialog(parent, kResourceId, *args) {}

    void SetupWindow() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, PreferencesArgs& args) override;
};

}  // namespace zt::dlg
