#pragma once
// The tuplet tool: a drag from one note to another, or a rubber band over notes, opens the
// Tuplet dialog on the notes between; on OK the notes are fitted into the tuplet.

#include "tools/connectingtool.h"

namespace zt {
class ISelectList;
}

class TripletTool : public ConnectingTool {
public:
    TripletTool(zt::IContext* context, zt::INotifier* notifier);

    int GetType() const override;
    // Cursor resource 1004.
    void LoadCursor() override;
    // Over the earliest and latest selected notes, fitting the whole selection.
    bool ApplyToSelection() override;

protected:
    bool IsFullyJoined(const MusicObjectImpl& object) const override;
    // The dialog's OK opens the undo operation, so none is opened before.
    void Connect() override;
    // The dialog makes the tuplet, so nothing joins here.
    int Join(zt::ITieable&, const std::shared_ptr<zt::ITieable>&) override { return 0; }

private:
    // A tuplet from first to last counting the notes between, shown in the Tuplet dialog;
    // on OK the notes are fitted into it.
    void RunTuplet(const std::shared_ptr<zt::ITieable>& first, const std::shared_ptr<zt::ITieable>& last,
                   const zt::ISelectList& notes);
};
