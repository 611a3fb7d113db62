#pragma once
// Typing free text onto the page: as the lyric tool, but the text lies at the clicked page
// point on no stave and at no time, shown on the page it was typed on. Tab does nothing, and
// Enter ends typing only while an entry is in progress; the marker stays followed after it.

#include "tools/lyrictool.h"

class TextTool : public LyricTool {
public:
    using LyricTool::LyricTool;

    int GetType() const override { return kTextToolType; }
    // Cursor resource 1008.
    void LoadCursor() override;
    void CreateTextObject() override;
    void OnTabKey() override {}
    void OnShiftTabKey() override {}
    void OnEnterKey() override;

protected:
    // A text needs no stave.
    [[nodiscard]] bool CanAdd() const override { return m_textObject != nullptr; }
};
