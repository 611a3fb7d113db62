#pragma once
// The slur tool: a drag from one note to another slurs them; a rubber band slurs the
// selected notes from the earliest to the latest.

#include "tools/connectingtool.h"

class SlurTool : public ConnectingTool {
public:
    SlurTool(zt::IContext* context, zt::INotifier* notifier);

    int GetType() const override;
    // Cursor resource 1002.
    void LoadCursor() override;
    bool ApplyToSelection() override;

protected:
    bool IsFullyJoined(const MusicObjectImpl& object) const override;
    int Join(zt::ITieable& from, const std::shared_ptr<zt::ITieable>& to) override;
};
