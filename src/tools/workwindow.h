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
    // Lines the shown palettes up from the top left, the button palettes first, each where it
    // covers none lined up before it and none of the page's scroll bars; only where the area
    // has no such room does one overlap, as little as it can.
    void CascadePalettes();
    // Shows a palette where the user (or the saved layout) put it; one the program placed, or
    // never placed, goes where it covers no other shown palette and none of the page's scroll
    // bars, its last place when that is still free.
    void ShowPalette(const std::string& layoutName);
    // The user dragged the palette: its place is the user's from now on.
    void PaletteMovedByUser(const Palette& palette);
    // Moves each shown palette that stands wholly or partly outside the area back inside it, as
    // little as it takes. A palette pushed in this way returns to where it stood when the area
    // grows again, unless the user has moved it since.
    void KeepPalettesInView();

private:
    // Who chose where a palette stands: nobody yet, the program, or the user (a drag, or the
    // layout saved at the last close).
    enum class Placement { None, Program, User };

    struct Held {
        std::unique_ptr<Palette> palette;
        std::string layoutName;
        std::function<void()> fillList;
        // Where the palette was put (restored, cascaded or dragged) and where the area last
        // had to show it instead.
        owl::TPoint wanted;
        std::optional<owl::TPoint> keptAt;
        Placement placement = Placement::None;
    };

    // The palettes this program has, in the family's order (workwindowpalettes.cpp).
    void MakePalettes();
    [[nodiscard]] const Held* Find(const std::string& layoutName) const;
    [[nodiscard]] Held* Find(const std::string& layoutName);
    void RestorePalette(const std::string& layoutName);
    void SavePalette(const std::string& layoutName);
    void HandOut(const std::string& value, bool currentPalette);
    // The part of the area that the page shows, without its scroll bars (this window's pixels).
    [[nodiscard]] owl::TRect FreeArea() const;
    // The rectangles of the shown palettes other than this one.
    [[nodiscard]] std::vector<owl::TRect> OtherShownPalettes(const Palette& palette) const;
    // Moves the palette to the first place, row by row from the top left, where it covers none of
    // the rectangles taken and stays in the free area; where there is none, to the place that
    // covers least of them.
    void PlaceClear(Held& held, const std::vector<owl::TRect>& taken);
    zt::IContext* m_context;
    zt::INotifier* m_notifier;
    std::vector<Held> m_palettes;
    std::unique_ptr<PageWindow> m_pageWindow;
    std::vector<zt::INotifier::Connection> m_connections;
};
