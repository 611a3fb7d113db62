#pragma once
// The base of the small floating windows from which the user picks what the note tool
// places. It draws its own caption strip, can be dragged around the work window by any part
// that is not a control, closes on a double click, and keeps in step with the main window's
// current palette and the current tool.

#include <string>
#include <vector>

#include "core/inotifier.h"
#include "platform/geometry.h"
#include "platform/kit/window.h"

class IPaletteFrame;

namespace zt {
class IContext;
}

class Palette : public owl::TWindow {
public:
    // The caption strip's height, which is also the y of the first row of buttons.
    static constexpr int kCaptionHeight = 18;
    static constexpr int kCellWidth = 36;
    static constexpr int kCellHeight = 26;
    static constexpr COLORREF kBackground = 0x00D2C8C8;
    static constexpr COLORREF kCaptionColour = 0x0082604D;

    // parent: the work window; caption: the palette's title, shown in its strip and
    // announced when it becomes current.
    Palette(owl::TWindow* parent, const std::string& caption, zt::IContext* context, zt::INotifier* notifier);
    ~Palette() override;

    // The palette's window class name ("NotePalette", "RestPalette", ...).
    [[nodiscard]] virtual std::string GetClassName() const = 0;
    // Releases every button (state 0, redrawn); list palettes do their own.
    virtual void ResetButtons() = 0;
    // The main window's current palette changed to the one with this caption (empty: none).
    // Another palette's caption: the buttons are released and the connections dropped.
    virtual void OnCurrentPaletteChanged(const std::string& caption);
    // The current tool changed to the one of this name: any tool but the note tool leaves no
    // palette current.
    virtual void OnMusicToolSelected(const std::string& toolName);
    // The user asked to close the palette. The base makes the palette current again that
    // was current before the last click; derived palettes hide themselves first.
    virtual void OnClose();

    // Derived palettes that set up more call this first: the background colour needs the window.
    void SetupWindow() override;
    void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
    void EvLButtonDown(UINT modKeys, const owl::TPoint& point) override;
    void EvMouseMove(UINT modKeys, const owl::TPoint& point) override;
    void EvLButtonUp(UINT modKeys, const owl::TPoint& point) override;
    void EvLButtonDblClk(UINT modKeys, const owl::TPoint& point) override;
    void EvShowWindow(bool show, UINT status) override;

    // Where the button of grid column and row stands (fractional rows are truncated), and
    // the size of a palette of columns by rows with its border.
    [[nodiscard]] static owl::TPoint CellPlace(double column, double row);
    [[nodiscard]] static owl::TSize GridSize(double columns, double rows);

    [[nodiscard]] bool IsDragging() const { return m_dragging; }
    [[nodiscard]] owl::TWindow* GetPreviousPalette() const { return m_previousPalette; }

protected:
    // The main window as palettes see it; null before it exists (tests, start-up).
    [[nodiscard]] IPaletteFrame* GetFrame() const;
    // Makes this palette current, or none.
    void MakeCurrent(bool current);
    // Whether the main window's current palette is this one.
    [[nodiscard]] bool IsCurrent() const;
    // Gives the keyboard focus back to the page, so that a palette never keeps it from the
    // main window's keys.
    void FocusPage();
    // Ends every connection held while current and empties the list.
    void DropConnections();

    zt::IContext* m_context;
    zt::INotifier* m_notifier;
    // The subscriptions held while this palette is current.
    std::vector<zt::INotifier::Connection> m_connections;

private:
    bool m_dragging = false;
    owl::TPoint m_pressPoint;
    owl::TPoint m_originAtPress;
    owl::TWindow* m_previousPalette = nullptr;
};
