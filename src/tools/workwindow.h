#pragma once
// The main window's area below the bars: it holds the page window and the floating palettes,
// restores and saves where the palettes stand and whether they show, lines them up on
// request, and hands the current palette's and the current tool's names on to them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/inotifier.h"
#include "platform/kit/window.h"

class PageWindow;

namespace zt {
class IContext;
}

class WorkWindow : public owl::TWindow {
public:
    // A palette as the work window knows it: its window, the name its layout is stored under
    // ("Layout.<name>.Visible", "Layout.<name>.x/.y"), and what it does when the current
    // palette or the current tool changes.
    struct PaletteEntry {
        owl::TWindow* window = nullptr;
        std::string layoutName;
        std::function<void(const std::string&)> onCurrentPaletteChanged;
        std::function<void(const std::string&)> onMusicToolSelected;
        // Fills the palette's list from the context's definitions once its layout is restored.
        std::function<void()> fillList;
    };

    // Registers itself with the context and makes the page window.
    WorkWindow(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);
    ~WorkWindow() override;

    void SetupWindow() override;
    void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;

    PageWindow* GetPageWindow() const { return m_pageWindow.get(); }

    // A palette made by its own code joins the work window here; the palette is one of its
    // children and lives as long as it does.
    void AddPalette(PaletteEntry entry);
    [[nodiscard]] const PaletteEntry* FindPalette(const std::string& layoutName) const;

    // Start-up: each palette shown where it was, or hidden; the stave and track lists told to
    // fill themselves.
    void RestorePaletteLayout();
    // Closing: each palette's visibility, and the place of those that show.
    void SavePaletteLayout();
    // Two staircases from the top left: the list palettes from x 50, the button palettes
    // from the corner.
    void CascadePalettes();

private:
    void RestorePalette(const std::string& layoutName);
    void SavePalette(const std::string& layoutName);
    void HandOut(const std::string& value, bool currentPalette);

    zt::IContext* m_context;
    zt::INotifier* m_notifier;
    std::unique_ptr<PageWindow> m_pageWindow;
    std::vector<PaletteEntry> m_palettes;
    std::vector<zt::INotifier::Connection> m_connections;
};
