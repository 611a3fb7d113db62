#pragma once
// The main window's area below the bars: it holds the page window and the floating palettes,
// restores and saves where the palettes stand and whether they show, lines them up on
// request, and hands the current palette's and the current tool's names on to them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/inotifier.h"
#include "platform/kit/window.h"
#include "tools/palette.h"

class PageWindow;

namespace zt {
class IContext;
}

class WorkWindow : public owl::TWindow {
public:
    // Registers itself with the context, makes the palettes and the page window.
    WorkWindow(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);
    ~WorkWindow() override;

    void SetupWindow() override;
    void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
    // A smaller area keeps the palettes in view.
    void EvSize(UINT sizeType, const owl::TSize& size) override;

    PageWindow* GetPageWindow() const { return m_pageWindow.get(); }

    // A palette joins the work window here and lives as long as it does; one of the same
    // window class already held goes. fillList fills a list palette from the context's
    // definitions once its layout is restored.
    void AddPalette(std::unique_ptr<Palette> palette, std::function<void()> fillList = {});
    // The palette stored under this layout name ("NotePalette", "KeySignaturePalette", ...).
    [[nodiscard]] Palette* FindPalette(const std::string& layoutName) const;
    // The name a palette of this window class is stored under ("Layout.<name>.Visible",
    // "Layout.<name>.x/.y").
    [[nodiscard]] static std::string LayoutNameOf(const std::string& className);

    // Start-up: each palette shown where it was, or hidden; the stave and track lists told to
    // fill themselves.
    void RestorePaletteLayout();
    // Closing: each palette's visibility, and the place of those that show.
    void SavePaletteLayout();
    // Two staircases from the top left: the list palettes from x 50, the button palettes
    // from the corner.
    void CascadePalettes();
    // Moves each shown palette that stands wholly or partly outside the area back inside it, as
    // little as it takes. A palette pushed in this way returns to where it stood when the area
    // grows again, unless the user has moved it since.
    void KeepPalettesInView();

private:
    struct Held {
        std::unique_ptr<Palette> palette;
        std::string layoutName;
        std::function<void()> fillList;
        // Where the palette was put (restored, cascaded or dragged) and where the area last
        // had to show it instead.
        owl::TPoint wanted;
        std::optional<owl::TPoint> keptAt;
    };

    // The palettes this program has, in the family's order (workwindowpalettes.cpp).
    void MakePalettes();
    [[nodiscard]] const Held* Find(const std::string& layoutName) const;
    void RestorePalette(const std::string& layoutName);
    void SavePalette(const std::string& layoutName);
    void HandOut(const std::string& value, bool currentPalette);

    zt::IContext* m_context;
    zt::INotifier* m_notifier;
    std::vector<Held> m_palettes;
    std::unique_ptr<PageWindow> m_pageWindow;
    std::vector<zt::INotifier::Connection> m_connections;
};
