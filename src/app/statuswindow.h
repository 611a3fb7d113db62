#pragma once
// The main window's status line: page, position, pitch and stave under the mouse on the page;
// the previous and next page buttons and four mode buttons (play note when dragging, snap,
// divisions match note, show handles); and a one-line text field in which the lyric and
// text tools take typed text. It learns everything through the notifier and acts only by
// posting commands to the main window and by announcing "StatusEdit.Char".

#include <memory>
#include <string>
#include <vector>

#include "core/inotifier.h"
#include "platform/kit/edit.h"
#include "platform/kit/window.h"

namespace zt {
class IContext;
class QRBBitButton;
struct CursorLocation;
}  // namespace zt

class StatusWindow : public owl::TWindow {
public:
    // The text field: while it shows, it has the focus and the main window uses the
    // accelerator table without the single-key commands, so that letters reach it.
    class Edit : public owl::TEdit {
    public:
        static constexpr int kId = 4000;
        Edit(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

        void EvChar(UINT key, UINT repeatCount, UINT flags) override;
        // Shows or hides the field, switching the main window's accelerator table with it.
        void ShowField(bool show);

    private:
        void PassKeyToTool(int command);
        // Ctrl+Z while the field is open: the syllable being typed empties; with nothing
        // typed nothing happens.
        void UndoTyping();

        zt::IContext* m_context;
        zt::INotifier* m_notifier;
    };

    static constexpr COLORREF kBackground = 0x00E5D6CF;
    static constexpr int kPageButtonWidth = 30;
    static constexpr int kPositionX = 154;

    StatusWindow(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);
    ~StatusWindow() override;

    void SetupWindow() override;
    void EvSize(UINT sizeType, const owl::TSize& size) override;
    void EvLButtonUp(UINT modKeys, const owl::TPoint& point) override;
    void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;

    // The readouts after a cursor report from the page window.
    void UpdateReadouts(const zt::CursorLocation& location);
    // "begin" opens the text field, "end" closes it.
    void OnLyricEditText(const std::string& value);

    [[nodiscard]] const std::string& GetPageText() const { return m_page; }
    [[nodiscard]] const std::string& GetPositionText() const { return m_position; }
    [[nodiscard]] const std::string& GetPitchText() const { return m_pitch; }
    [[nodiscard]] const std::string& GetStaveText() const { return m_stave; }
    [[nodiscard]] bool ShowsPosition() const { return m_showPosition; }
    [[nodiscard]] bool ShowsPitch() const { return m_showPitch; }
    [[nodiscard]] bool ShowsStave() const { return m_showStave; }
    [[nodiscard]] int GetPageX() const { return m_pageX; }
    [[nodiscard]] zt::QRBBitButton* GetButton(int id) const;
    [[nodiscard]] Edit* GetEdit() const { return m_edit.get(); }

private:
    void ButtonClicked(int id);
    void FollowMode(int buttonId, const std::string& value);
    void SetText(std::string& stored, const std::string& text, const owl::TRect& rect);
    [[nodiscard]] std::string PitchText(const zt::CursorLocation& location) const;
    [[nodiscard]] int PitchX() const { return kPositionX + m_beatWidth + 10; }
    [[nodiscard]] int StaveX() const { return PitchX() + m_pitchWidth + 10; }
    [[nodiscard]] owl::TRect PageValueRect() const;
    [[nodiscard]] owl::TRect StaveValueRect() const;
    [[nodiscard]] owl::TRect PositionValueRect() const;
    [[nodiscard]] owl::TRect PitchValueRect() const;

    zt::IContext* m_context;
    zt::INotifier* m_notifier;
    std::vector<std::unique_ptr<zt::QRBBitButton>> m_buttons;
    std::unique_ptr<Edit> m_edit;
    std::string m_page;
    std::string m_stave;
    std::string m_position;
    std::string m_pitch;
    int m_beatWidth;
    int m_pitchWidth;
    int m_titleWidth;
    int m_pageNumWidth;
    int m_pageX = 120;
    bool m_showPosition = true;
    bool m_showPitch = true;
    bool m_showStave = true;
    std::vector<zt::INotifier::Connection> m_connections;
};
