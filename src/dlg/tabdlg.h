#pragma once
// The Edit Guitar Tab dialog: the chord, its track, beat and position on the stave, whether
// the title and the diagram show, and the font of all chord titles; and its launcher.

#include <memory>

#include "core/resourceids.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"
#include "platform/wintypes.h"

class GuitarTab;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct TabArgs {
    owl::TComboBoxData tracks;
    owl::TComboBoxData chords;
    std::string beat;
    // Stave steps above the stave's reference line.
    int position = 0;
    bool showName = false;
    bool showMatrix = false;
    // Edited by the font button, not transferred.
    LOGFONTA* font = nullptr;
};

class TabDlg : public owl::TTransferDialog<TabArgs> {
public:
    static constexpr int kResourceId = ids::kGuitarTabDialog;
    static constexpr int kTrackId = ids::kGuitarTabTrack;
    static constexpr int kChordId = ids::kGuitarTabChord;
    static constexpr int kBeatId = ids::kGuitarTabBeat;
    static constexpr int kPositionId = ids::kGuitarTabPosition;
    static constexpr int kShowNameId = ids::kGuitarTabShowName;
    static constexpr int kShowMatrixId = ids::kGuitarTabShowMatrix;
    static constexpr int kFontId = ids::kGuitarTabFont;

    TabDlg(owl::TWindow* parent, TabArgs& args);

    // The position's range, as a lyric's.
    void SetupWindow() override;
    // A beat that is not whole numbers joined by ":", or a position out of range, keeps the
    // dialog open.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, TabArgs& args) override;

private:
    // The system font chooser on the record's font: screen fonts, starting from it.
    void ChooseFont();

    owl::TEdit m_beat{this, kBeatId};
    owl::TEdit m_position{this, kPositionId};
};

// Nothing while the song plays. Runs the dialog on the chord; on OK, in the operation
// "Edit Tab", sets the chord name, the tick of the beat, the position, the context's
// guitar tab font (for every chord, not undoable), the track and both flags, and has the
// page rebuilt. False, changing nothing, on Cancel or a beat that is not a position.
bool EditGuitarTab(IContext& context, const std::shared_ptr<GuitarTab>& tab);

}  // namespace zt::dlg
