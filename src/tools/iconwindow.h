#pragma once
// The tool bar under the main window's menu: one row of twenty picture buttons. Four send
// file commands, nine choose the page tool and stay lit while it is current, seven send view
// and layout commands. It keeps no state of its own beyond its buttons: the current tool
// lives in the context, and the tool bar follows it through "Context.MusicTool".

#include <cstdint>
#include <memory>
#include <vector>

#include "core/inotifier.h"
#include "core/musictooltype.h"
#include "platform/kit/window.h"

namespace zt {
class IContext;
class QRBBitButton;
}  // namespace zt

class IconWindow : public owl::TWindow {
public:
    static constexpr int kButtonWidth = 36;
    static constexpr int kButtonHeight = 26;
    static constexpr COLORREF kBackground = 0x00E5D6CF;  // RGB(207, 214, 229)

    struct ButtonEntry {
        std::unique_ptr<zt::QRBBitButton> button;
        int id = 0;
        double position = 0;  // in button widths
        int y = 0;
        std::uint16_t upBitmap = 0;
        std::uint16_t downBitmap = 0;  // 0: the up picture in every state
        MusicToolType toolType = 0;    // 0: none
        int command = 0;               // 0: none
    };

    // Registers itself with the context as its icon window.
    IconWindow(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);
    ~IconWindow() override;

    void SetupWindow() override;
    void EvSize(UINT sizeType, const owl::TSize& size) override;

    // A button was clicked: its tool made current, or its command posted to the main window.
    void ButtonClicked(int id);
    const std::vector<ButtonEntry>& GetButtons() const { return m_buttons; }
    [[nodiscard]] zt::QRBBitButton* GetButton(int id) const;

private:
    void OnMusicTool(const std::string& name);

    zt::IContext* m_context;
    zt::INotifier* m_notifier;
    std::vector<ButtonEntry> m_buttons;
    zt::INotifier::Connection m_toolConnection;
};
