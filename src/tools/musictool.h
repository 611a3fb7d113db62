#pragma once
// What every music tool shares: the user cursor (the object to place, drawn at the snapped
// tick and stave step, with ledger lines for notes), the saved copy of the screen under a
// glyph cursor, the note player, the mouse cursor and the reaction to scrolling. The mouse
// operations do nothing here; each tool overrides those it answers.
//
// Feedback goes straight onto the page window's client area: glyph objects are drawn over a
// saved copy of the screen beneath, everything else with inverting raster operations, so
// that nothing repaints the page while the mouse moves.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/imusictool.h"
#include "core/inotifier.h"
#include "platform/geometry.h"

class PageWindow;

namespace owl {
class TBitmap;
class TMemoryDC;
}  // namespace owl

namespace zt {
class IContext;
}

// The screen beneath a glyph user cursor: a bitmap the size of the object's extent, the
// memory context it is selected into, where it was last taken from, and the extent in
// device pixels about the object's reference point.
struct ScreenSaveUnder {
    ScreenSaveUnder();
    ~ScreenSaveUnder();
    ScreenSaveUnder(const ScreenSaveUnder&) = delete;
    ScreenSaveUnder& operator=(const ScreenSaveUnder&) = delete;

    // A white bitmap of the rectangle's size, compatible with the screen context.
    void Rebuild(const owl::TDC& screen, const owl::TRect& deviceRect);
    // Copies the screen about the device point into the bitmap / back onto the screen where
    // it was taken. The screen context's mapping is left as it was.
    void BitBltFromScreen(owl::TDC& screen, const owl::TPoint& devicePoint);
    void BitBltToScreen(owl::TDC& screen) const;
    [[nodiscard]] bool IsEmpty() const { return !bitmap; }

    std::unique_ptr<owl::TBitmap> bitmap;
    std::unique_ptr<owl::TMemoryDC> memoryDc;
    owl::TPoint savedAt;
    owl::TRect rect;
};

class MusicToolBase : public IMusicTool, public std::enable_shared_from_this<MusicToolBase> {
public:
    MusicToolBase(zt::IContext* context, zt::INotifier* notifier);
    ~MusicToolBase() override;
    MusicToolBase(const MusicToolBase&) = delete;
    MusicToolBase& operator=(const MusicToolBase&) = delete;

    // The mouse: nothing, false.
    bool OnLButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnLButtonUp(owl::TDC& dc, const owl::TPoint& point, unsigned keys) override;
    bool OnLButtonUpAt(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnLButtonDblClk(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnRButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool IsSelectingTool(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnRButtonDblClk(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnMouseMove(owl::TDC& dc, int x, int y, unsigned keys) override;

    // The system cross.
    void LoadCursor() override;
    owl::HCURSOR GetCursor() const override { return m_cursor; }
    bool IsActive() const override { return m_active; }
    void EraseUserCursor(owl::TDC& dc) override;
    void OnMouseLeave(owl::TDC& dc) override { EraseUserCursor(dc); }
    void ShowUserCursor(owl::TDC& dc, int x, int y) override;
    void RefreshUserCursor() override;
    std::shared_ptr<MusicObjectImpl> GetUserCursorObject() const override { return m_dragObject; }

    std::shared_ptr<zt::IDisplayable> GetDisplayObject() const override { return m_displayObject; }
    zt::INotePlayer* GetNotePlayer() const override { return m_notePlayer.get(); }
    void SetNotePlayer(std::unique_ptr<zt::INotePlayer> player) override;
    void ReleaseNotePlayer() override;
    void SetCurrentStave(std::shared_ptr<Stave> stave) override;
    void PressAtTick(int tick) override { m_pressTick = tick; }

    // Draws the user cursor's object at the point: the selection's outlines while a display
    // object is dragged among selected objects, else the object over a saved copy of the
    // screen (glyphs) or inverting (everything else).
    virtual void DrawUserCursorAt(owl::TDC& dc, const owl::TPoint& logical);

    // Read by tests and the tools built on this one.
    [[nodiscard]] int GetTick() const { return m_tick; }
    [[nodiscard]] std::int16_t GetPitch() const { return m_pitch; }
    [[nodiscard]] owl::TPoint GetCurrentPoint() const { return m_currentPoint; }
    [[nodiscard]] int GetLedgerCount() const { return m_ledgerCount; }
    [[nodiscard]] std::shared_ptr<Stave> GetCurrentStave() const { return m_stave; }

    // Scope guards for screen changes that must be undone in order, also on an exception.
    // Shows the user cursor at a point when it goes.
    class ShowCursorAtGuard {
    public:
        ShowCursorAtGuard(MusicToolBase& tool, const owl::TPoint& point) : m_tool(tool), m_point(point) {}
        ~ShowCursorAtGuard();
        ShowCursorAtGuard(const ShowCursorAtGuard&) = delete;
        ShowCursorAtGuard& operator=(const ShowCursorAtGuard&) = delete;

    private:
        MusicToolBase& m_tool;
        owl::TPoint m_point;
    };
    // Shows the user cursor at the tool's current point when it goes.
    class ShowCursorAtCurrentGuard {
    public:
        explicit ShowCursorAtCurrentGuard(MusicToolBase& tool) : m_tool(tool) {}
        ~ShowCursorAtCurrentGuard();
        ShowCursorAtCurrentGuard(const ShowCursorAtCurrentGuard&) = delete;
        ShowCursorAtCurrentGuard& operator=(const ShowCursorAtCurrentGuard&) = delete;

    private:
        MusicToolBase& m_tool;
    };
    // Draws the keyboard marker again when it went hidden and the page draws to the screen.
    class KeyboardMarkerGuard {
    public:
        explicit KeyboardMarkerGuard(zt::IContext* context) : m_context(context) {}
        ~KeyboardMarkerGuard();
        KeyboardMarkerGuard(const KeyboardMarkerGuard&) = delete;
        KeyboardMarkerGuard& operator=(const KeyboardMarkerGuard&) = delete;

    private:
        zt::IContext* m_context;
    };

protected:
    // The page window of the context, or null.
    [[nodiscard]] PageWindow* GetPageWindow() const;
    // A client context on the page window with the page's mapping; null without one.
    [[nodiscard]] std::unique_ptr<owl::TDC> MakePageDC() const;
    // Saves the screen beneath the glyph the drag object draws for the logical point: where the
    // object draws it, which need not be the point (a centred glyph, a line other than the one
    // under the pointer).
    void SaveScreenUnderGlyph(owl::TDC& dc, const owl::TPoint& logical);
    // The tick of the current line under x with the snap in force; -1 without a line.
    [[nodiscard]] int TickAt(int x) const;
    // Loads a cursor by id into the holder: a system cursor (IDC_ ids) or one of the tools'
    // cursor resources 1000..1008.
    void LoadCursorById(int id);
    // The drag object draws as it is over a saved copy of the screen.
    [[nodiscard]] bool DrawsAsGlyph() const;
    // Ledger lines of a note held above or below the stave at the point; drawing the same
    // lines again (ToggleLedgerLines) removes them.
    void DrawLedgerLines(owl::TDC& dc, int x, int y);
    void ToggleLedgerLines(owl::TDC& dc) const;
    // The outlines of the selected objects moved by the offset from the press point to the
    // point; a second call at the same point removes them.
    virtual void DragSelectedObjects(owl::TDC& dc, const owl::TPoint& point);
    // The user cursor is the selection's outlines: a display object is held while objects are
    // selected, and it is no part that reshapes its own object.
    [[nodiscard]] virtual bool ShowsSelectionOutlines() const;
    // The held display object is a part of an object other than a note (a region's end, a
    // pad's end mark): a drag of it reshapes that object alone, selected or not.
    [[nodiscard]] bool HoldsPartOfObject() const;
    // Makes the tool's display object for the drag object (none without one).
    void MakeDisplayObject();

    zt::IContext* m_context;
    zt::INotifier* m_notifier;
    int m_partKind = 0;
    bool m_active = false;
    ScreenSaveUnder m_saveUnder;
    owl::TPoint m_cursorDevicePoint;
    double m_zoom = 0;
    std::shared_ptr<zt::IDisplayable> m_displayObject;
    std::shared_ptr<Stave> m_stave;
    std::shared_ptr<MusicObjectImpl> m_dragObject;
    std::unique_ptr<zt::INotePlayer> m_notePlayer;
    owl::HCURSOR m_cursor = nullptr;
    owl::TPoint m_pressPoint;
    owl::TPoint m_currentPoint;
    int m_tick = 0;
    // The tick the presses land on, when not negative (PressAtTick).
    int m_pressTick = -1;
    std::int16_t m_pitch = 0;
    owl::TPoint m_ledgerPoint;
    int m_ledgerCount = 0;
    std::vector<zt::INotifier::Connection> m_connections;
};

// A new tool of the type (1 Pointer .. 10 Text), or null for a type that has no tool.
std::shared_ptr<IMusicTool> CreateMusicTool(zt::IContext* context, zt::INotifier* notifier, int type);
