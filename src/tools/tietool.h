#pragma once
// The tie tool: a drag from one note to the next ties them ("Tie Notes"); a rubber band ties
// the notes it selects.

#include "tools/connectingtool.h"

class TieTool : public ConnectingTool {
public:
    TieTool(zt::IContext* context, zt::INotifier* notifier);

    int GetType() const override;
    // Cursor resource 1001.
    void LoadCursor() override;
    bool ApplyToSelection() override;

protected:
    bool IsFullyJoined(const MusicObjectImpl& object) const override;
    int Join(zt::ITieable& from, const std::shared_ptr<zt::ITieable>& to) override;
};
