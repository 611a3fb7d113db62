#pragma once
// A music tool that does nothing, for tests of the tool's callers: a test overrides what it
// watches.

#include <memory>

#include "core/imusictool.h"

namespace zt::test {

class NullMusicTool : public IMusicTool {
public:
    int GetType() const override { return 1; }
    bool OnLButtonDown(owl::TDC&, int, int, unsigned) override { return false; }
    bool OnLButtonUp(owl::TDC&, const owl::TPoint&, unsigned) override { return false; }
    bool OnLButtonUpAt(owl::TDC&, int, int, unsigned) override { return false; }
    bool OnLButtonDblClk(owl::TDC&, int, int, unsigned) override { return false; }
    bool OnRButtonDown(owl::TDC&, int, int, unsigned) override { return false; }
    bool IsSelectingTool(owl::TDC&, int, int, unsigned) override { return false; }
    bool OnRButtonDblClk(owl::TDC&, int, int, unsigned) override { return false; }
    bool OnMouseMove(owl::TDC&, int, int, unsigned) override { return false; }
    void LoadCursor() override {}
    owl::HCURSOR GetCursor() const override { return nullptr; }
    bool IsActive() const override { return false; }
    void EraseUserCursor(owl::TDC&) override {}
    void OnMouseLeave(owl::TDC&) override {}
    void ShowUserCursor(owl::TDC&, int, int) override {}
    void RefreshUserCursor() override {}
    std::shared_ptr<MusicObjectImpl> GetUserCursorObject() const override { return nullptr; }
    bool IsDragging() const override { return false; }
    void SetDragObject(std::shared_ptr<MusicObjectImpl>) override {}
    void OnEscapeKey() override {}
    void OnTabKey() override {}
    void OnShiftTabKey() override {}
    void OnEnterKey() override {}
    std::shared_ptr<zt::IDisplayable> GetDisplayObject() const override { return nullptr; }
    zt::INotePlayer* GetNotePlayer() const override { return nullptr; }
    void SetNotePlayer(std::unique_ptr<zt::INotePlayer>) override {}
    void ReleaseNotePlayer() override {}
    void SetCurrentStave(std::shared_ptr<Stave>) override {}
    void PressAtTick(int) override {}
};

}  // namespace zt::test
