#pragma once
// The beam tool: a drag from one note to another beams them, in the order pressed ("Beam
// Notes"); a rubber band beams the notes it selects.

#include "tools/connectingtool.h"

class BeamTool : public ConnectingTool {
public:
    BeamTool(zt::IContext* context, zt::INotifier* notifier);

    int GetType() const override;
    // Cursor resource 1005.
    void LoadCursor() override;
    bool ApplyToSelection() override;

protected:
    // Notes only.
    bool CanJoin(const MusicObjectImpl& object) const override;
    // A note may join beams any number of times.
    bool IsFullyJoined(const MusicObjectImpl&) const override { return false; }
    int Join(zt::ITieable& from, const std::shared_ptr<zt::ITieable>& to) override;
    // Codes past 7 share the last message.
    int ResultMessage(int code) const override;
    bool JoinsInTimeOrder() const override { return false; }
};
