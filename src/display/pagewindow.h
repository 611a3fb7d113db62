#pragma once
// The child window that shows one page of the score. It maps the page's units (1/50 mm, origin
// at the paper's top left corner, y downwards) to the screen at the zoom in force, to a
// printed page or to a metafile picture, by the context's output mode (1 screen, 2 printer,
// 4 metafile). Its paint draws the paper and margins and has the page's contents laid out and
// drawn. It also owns the two music fonts and the drawing primitives that the lines, staves,
// display objects and tools draw through.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <span>
#include <utility>
#include <vector>

#include "core/inotifier.h"
#include "core/ipageview.h"
#include "display/ipagebuilder.h"
#include "display/rulerbuilder.h"
#include "display/stavelayout.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pen.h"
#include "platform/geometry.h"
#include "platform/kit/window.h"
#include "platform/wintypes.h"

class DisplayList;
class IPageContents;
class Ruler;
class RulerList;

namespace owl {
class TDC;
}

namespace zt {
class IContext;
class IFont;
}  // namespace zt

// It is also the page view that the model asks for positions, lines and feedback drawing,
// and the builder that the page table lays pages out through.
class PageWindow : public owl::TWindow, public zt::IPageView, public IPageBuilder {
public:
    PageWindow(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);
    ~PageWindow() override;

    // Mapping. SetupDC gives the screen mapping (the paper at real size times the zoom) and
    // sets the scroller's range; SetWorld gives the mapping of the current output mode.
    virtual void SetupDC(owl::TDC& dc);
    virtual void SetWorld(owl::TDC& dc);
    // Convert a horizontal length in place; the screen mapping is isotropic, so callers use
    // them for vertical lengths too.
    void DeviceToLogicalLength(owl::TDC& dc, int& length);
    void LogicalToDeviceLength(owl::TDC& dc, int& length);

    // Zoom commands; each repaints.
    void ZoomPage();
    void ZoomPageWidth();
    void ZoomOut(int steps);
    void ZoomIn(int steps);
    // Shows the logical rectangle as large as the client area allows, centred.
    void ZoomToRect(owl::TDC& dc, owl::TRect rect);

    // Invalidates the whole client area without erasing.
    virtual void Refresh();

    // Navigation. The page steps move the scroll position only (the caller repaints) and
    // answer whether it moved.
    bool PgUp();
    bool PgDn();
    bool PgLeft();
    bool PgRight();
    // Ctrl zooms, Shift scrolls four times as far; announces "PageWindow.Scroll" around a scroll.
    void EvMouseWheel(UINT modKeys, int zDelta, const owl::TPoint& point) override;
    void EvHScroll(UINT scrollCode, UINT thumbPos, owl::TWindow* control) override;
    void EvVScroll(UINT scrollCode, UINT thumbPos, owl::TWindow* control) override;

    // The mouse goes to the context's current tool, on a client context with the page's
    // mapping and with the point in page units; the window itself edits nothing. A move also
    // keeps the current line, the stave under the mouse and the status line in step.
    void EvMouseMove(UINT modKeys, const owl::TPoint& point) override;
    // The tool's cursor goes with the mouse: nothing of it stays on the page.
    void EvMouseLeave() override;
    void EvLButtonDown(UINT modKeys, const owl::TPoint& point) override;
    void EvLButtonUp(UINT modKeys, const owl::TPoint& point) override;
    void EvLButtonDblClk(UINT modKeys, const owl::TPoint& point) override;
    // Only with "Preferences.RightButtonSetPointer": the tool's call, then the pointer tool.
    void EvRButtonDown(UINT modKeys, const owl::TPoint& point) override;
    void EvRButtonDblClk(UINT modKeys, const owl::TPoint& point) override;
    // Escape, Tab, Shift+Tab and Enter go to the tool.
    void EvKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    // The focus changes nothing on the page.
    void EvSetFocus(owl::TWindow* lostFocus) override;
    void EvKillFocus(owl::TWindow* gainsFocus) override;
    void EvSize(UINT sizeType, const owl::TSize& size) override;

    // The keyboard marker: a small inverting cross at a tick and display pitch on a stave,
    // where keyboard editing and pasting act and where the play position shows. Each move
    // announces the cursor location.
    void Left();
    void Right();
    void Up();
    void Down();
    // One division forward or back; past the page's lines the next or previous page is laid
    // out and painted.
    void StepMarkerForward();
    void StepMarkerBack();
    // The current tool presses at the marker.
    void ClickAtMarker();
    // Places the marker at the tick and pitch on the stave (by number), turning pages and
    // scrolling it into view; never at or past the end mark. Without placed the point stays.
    void SetMarkerPos(owl::TDC& dc, int tick, std::int16_t pitch, int stave, bool placed);
    // Places it at a page point, taking the tick and pitch there.
    void SetMarkerPosXY(owl::TDC& dc, int stave, bool placed, int x, int y);
    void RedrawMarker();
    // RedrawMarker, the marker keeping its exact tick where its x would round it to the grid.
    void RedrawMarkerKeepingTick();
    // After the page was laid out again the cross stands where its tick, step and stave now
    // lie, not where they lay before; a marker off this page keeps its point.
    void KeepMarkerAtItsPlace();
    void SetMarkerPoint(const owl::TPoint& point);
    // Draws the marker unless it is shown already.
    void ShowMarker(owl::TDC& dc);
    // Toggles the cross at the marker point.
    void DrawMarker(owl::TDC& dc) override;
    bool IsMarkerShown() const override { return m_markerShown; }
    void SetMarkerShown(bool shown) override { m_markerShown = shown; }
    void NotifyCursorLocation(int tick, std::int16_t pitch);
    // Whether the stave plays drums, so that the status line names the drum under the cursor:
    // found once for the stave, and again after any change of the song.
    bool IsDrumStave(const std::shared_ptr<Stave>& stave);
    // Another song: the marker is taken off the page and goes back to the song's start.
    void ForgetMarker();
    // The play position: the marker goes to the tick on the current stave's middle step and
    // is shown, turning the page when the tick lies beyond it.
    void FollowPlayPosition(int tick);
    [[nodiscard]] owl::TPoint GetMarkerPoint() const { return m_markerPoint; }
    [[nodiscard]] int GetMarkerStave() const { return m_markerStave; }
    void Paint(owl::TDC& dc, bool erase, owl::TRect& invalid) override;
    // Lays out the current page and puts its display objects in the display list (or has
    // the page contents do it, when set).
    void DoPage(owl::TDC& dc);
    // Puts the display objects of the current page in the display list on the lines the line
    // list holds for it already, laid out on the same terms (a print job keeps the lines it laid
    // out to count its pages): a second layout would give the same lines.
    void DoLaidOutPage(owl::TDC& dc);
    // Whether the lines built last are the page's, laid out for this output: the page table's
    // walk to a page builds it (a page turn) on a line list that still holds other pages'
    // lines. Those go, and the list holds the page's lines alone, as the paint would build
    // them; the paint that follows a redraw (the display list's RedrawPage) draws on them.
    bool TakeBuiltLines(int page);
    // Replaces the display list as what the paint lays out and draws; not owned. Null goes
    // back to the display list.
    void SetPageContents(IPageContents* contents) { m_contents = contents; }
    // The display objects of the page in view.
    [[nodiscard]] DisplayList* GetDisplayList() const { return m_displayList.get(); }

    // Page layout. Adds the page's lines to the line list, measuring titles on the context.
    void ConstructRulers(owl::TDC& dc, int page, int startTick);
    // The same on the window's own context (the page table lays pages out through it).
    void ConstructRulers(int page, int startTick) override;
    [[nodiscard]] int MaxStaveTitleWidth(owl::TDC& dc);
    // Measures titles in the stave-title font on the context, which must outlive it.
    [[nodiscard]] TextMeasurer MakeTextMeasurer(owl::TDC& dc);
    // Lays the line out again after one of its objects changed its spacing, and the following
    // lines when its end moved; answers its new end tick. Without a line the whole page is
    // rebuilt on the next paint and the answer is 0.
    int RebuildLineOfObject(const std::shared_ptr<Ruler>& line);

    // Music fonts. A music font's height is trunc(stave spacing x -5.29 x factor) page units.
    [[nodiscard]] HFONT CreateMusicFont(double factor, LOGFONTA& description) const;
    // Replaces both fonts (the normal and the grace size); returns the music font.
    HFONT BuildMusicFonts();
    // Replaces the music font by one of the factor's size; returns it. A font that a context
    // prepared by StartDraw may still hold lives until EndDraw.
    HFONT SetMusicFontSize(double factor);
    // The extent of a stave title in the font (height in points), plus one stave spacing.
    [[nodiscard]] zt::geom::Size MeasureText(owl::TDC& dc, const zt::IFont* font, const std::string& text);
    // Bracket all glyph drawing of a pass: the music font, a transparent background and
    // baseline alignment between them.
    void StartDraw(owl::TDC& dc);
    void EndDraw(owl::TDC& dc);

    // Lines and shapes, in the units of the context's mapping; each leaves pen, brush,
    // background mode and raster operation as it found them.
    void DrawBarLine(owl::TDC& dc, int x, int top, int bottom, int width) override;
    // A 6 by 6 pixel square at a page point, whatever the zoom; only on the screen.
    void DrawHandle(owl::TDC& dc, int x, int y, bool selected) override;
    // Feedback in the highlight colour that a second identical call erases.
    void DrawXorLine(owl::TDC& dc, int x1, int y1, int x2, int y2);
    void DrawXorDottedLine(owl::TDC& dc, const owl::TRect& line);
    void DrawXorRect(owl::TDC& dc, const owl::TRect& rect);
    void DrawXorHorizontalGuide(int y) override;
    void DrawXorVerticalGuide(int x) override;
    // Dashes of two thirds of the period, none passing the far end.
    void DrawDashedLine(owl::TDC& dc, int x1, int y, int x2, int width, COLORREF colour, int period);
    // Two hooked halves with the middle left open at gapX for the number.
    void DrawTupletBracket(owl::TDC& dc, COLORREF colour, int x1, int y1, int x2, int y2, int gapX, int unused,
                           int hook, int thickness) override;
    // A filled crescent between the points; height bends it, arc (below 2) rounds it.
    void DrawCurve(owl::TDC& dc, COLORREF colour, int x1, int y1, int x2, int y2, int height, int thickness,
                   double arc) override;
    // The same, keeping only the outline points inside the rectangle.
    void DrawCurveInRect(owl::TDC& dc, COLORREF colour, int x1, int y1, int x2, int y2, int left, int top, int right,
                         int bottom, int height, int thickness, double arc);
    // A curve in page units, left open between the two gap x.
    void DrawTupletCurve(owl::TDC& dc, COLORREF colour, int x1, int y1, int x2, int y2, int gapLeft, int gapRight,
                         int height, int thickness, double arc) override;
    void DrawBeamLines(owl::TDC& dc, int x1, int y1, int x2, int y2, int count, int from, int to,
                       int stemsUp) override;
    // In one call.
    void DrawBeamLineRuns(owl::TDC& dc, int x1, int y1, int x2, int y2, std::span<const zt::BeamLineRun> runs,
                          int stemsUp) override;
    // The corners of the run's lines, four each, after those in bars.
    void AddBeamLines(std::vector<owl::TPoint>& bars, int x1, int y1, int x2, int y2, int count, int from, int to,
                      int stemsUp) const;
    void DrawBeamStem(owl::TDC& dc, int x1, int y1, int x2, int y2, int noteX, int noteY, int stemsUp,
                      COLORREF colour) override;
    // In one call with one pen.
    void DrawBeamStems(owl::TDC& dc, int x1, int y1, int x2, int y2, std::span<const owl::TPoint> notes, int stemsUp,
                       COLORREF colour) override;
    // A beam stem's two ends, at the beam and at the note, for a pen w wide.
    [[nodiscard]] std::pair<owl::TPoint, owl::TPoint> BeamStemEnds(int x1, int y1, int x2, int y2, int noteX, int noteY,
                                                                   bool up, int w) const;

    // Invalidation of small page areas, without erasing.
    void InvalidateRegion(int x, int y, int dx, int dy, int width, int height);
    void InvalidateLogicalRect(const owl::TRect& rect);
    void InvalidateLogicalRect(int left, int top, int right, int bottom);
    // Leaves the context in MM_TEXT.
    void InvalidateAround(owl::TDC& dc, int x, int y) override;

    // zt::IPageView, for the model: the page's lines, staves and display objects.
    std::unique_ptr<owl::TDC> MakeClientDC() override;
    void DrawXorRect(owl::TDC& dc, const owl::TPoint& from, const owl::TPoint& to) override;
    void DrawXorDottedLine(owl::TDC& dc, const owl::TPoint& from, const owl::TPoint& to) override;
    // The normal size, whichever font was made last.
    LOGFONTA GetMusicFont() const override;
    std::shared_ptr<zt::IPageLine> FindLine(int tick) const override;
    int TickToX(int tick, int mode) const override;
    int GetLineTop(int tick) const override;
    zt::PagePosition GetObjectPosition(int tick, int tone, const std::shared_ptr<Stave>& stave) const override;
    std::shared_ptr<Stave> GetNextStaveOnLine(const Stave& stave) const override;
    std::shared_ptr<Stave> GetPreviousVisibleStave(const Stave& stave) const override;
    void MoveStaveToY(const std::shared_ptr<Stave>& stave, int y) override;
    void ForEachDisplayItem(const std::function<void(const zt::IDisplayItem&)>& visit) const override;
    void RebuildPage() override;
    void ShowObject(const std::shared_ptr<MusicObjectImpl>& object) override;
    void SelectMusicFont(owl::TDC& dc, int spacing) override;
    void InvalidatePage(bool erase) override { Invalidate(erase); }
    void RebuildLineOfObject(const zt::IDisplayItem& item) override;
    int GetGapToPreviousStave(const Stave& stave) const override;
    int DeviceToLogicalLength(int pixels) const override;
    int HandleHalfSize() const override;
    // Measured once for each text, font and mapping: every rest of a page asks.
    std::optional<int> MusicTextWidth(const std::string& text) const override;
    // Up to this half side a handle is a filled square; bigger, a frame.
    static constexpr int kSmallHandleHalf = 3;
    // The line the layout is at now, and the range of the page being laid out.
    std::shared_ptr<zt::IPageLine> GetCurrentLine() const override;
    zt::PageTickRange GetPageTickRange() const override;

    // Selected directly by the note, beam and stave drawing; the description is that of the
    // font created last.
    HFONT musicFont = nullptr;
    HFONT graceMusicFont = nullptr;
    LOGFONTA fontDescription{};

protected:
    void SetupWindow() override;

private:
    // The paper and margins in page units.
    owl::TSize PaperSize() const;
    owl::TRect Margins() const;
    int StaveSpacing() const;
    // Fits the paper's width or height into the client area.
    void ZoomToFit(bool width);
    // Shows percent more of the page each way (less when negative), around the same centre.
    void ZoomView(int percent);
    // A dotted feedback line on the window, in page units.
    void DrawXorGuide(const owl::TRect& line);
    // The feedback pen of a style in the highlight colour, made once: a drag draws hundreds of
    // outlines a step, and making a pen for each cost as much as drawing them.
    HPEN FeedbackPen(int style);
    struct FeedbackPenEntry {
        COLORREF colour;
        int style;
        std::unique_ptr<owl::TPen> pen;
    };
    std::vector<FeedbackPenEntry> m_feedbackPens;
    // Frees a font, or keeps it until the open drawing pass ends.
    void RetireFont(HFONT& font);
    void FreeRetiredFonts();

    bool IsRebuildNeeded() const;
    void KeepRulerInStep();
    // Lays the page's lines out unless they stand in the line list already.
    void LayOutPage(owl::TDC& dc, bool linesLaidOut = false);
    // Whether the page's line list holds the lines last laid out for the page.
    [[nodiscard]] bool ShowsLinesOf(int page) const;
    void ShowLineAfterLayout(RulerList& lines, const std::shared_ptr<Ruler>& before);
    // Asks for the parts of the areas (page units) that lie outside the painted client
    // rectangle to be painted next; all of them when no rectangle was painted whole.
    void InvalidateBeyond(owl::TDC& dc, const owl::TRect& painted, const std::vector<owl::TRect>& areas);
    // Lays out the page and paints it at once.
    void ShowPage(int page);
    // Shows the page with the bars after (1) or before (-1) those shown, on the same staves.
    void TurnPage(int direction);
    // Repaints without erasing, at once.
    void RepaintNow();
    void StepMarker(int direction);
    // Places a marker that has no place in this song yet where the keys start from.
    void StartMarker();
    // How far Tab moves the marker from the ruler mark at the tick.
    [[nodiscard]] int DivisionStep(int tick) const;
    void MoveMarkerByTicks(int direction);
    void MoveMarkerVertically(int direction);
    // A client context with the page's mapping and the client point in page units.
    struct MouseContext;
    [[nodiscard]] MouseContext PrepareMouse(const owl::TPoint& point);
    // Scrolls page by page until the point is in view or the view stops moving.
    owl::TPoint BringIntoView(owl::TDC& dc, owl::TPoint target);

    zt::IContext* m_context;
    zt::INotifier* m_notifier;
    IPageContents* m_contents = nullptr;
    std::unique_ptr<DisplayList> m_displayList;
    RulerBuilder m_builder;
    // The context that ConstructRulers measures the stave titles on.
    owl::TDC* m_measureDc = nullptr;
    std::vector<zt::INotifier::Connection> m_connections;

    // The drawing pass that StartDraw opened: what EndDraw puts back.
    struct DrawPass {
        bool open = false;
        HFONT savedFont = nullptr;
        int bkMode = 0;
        UINT textAlign = 0;
    };
    DrawPass m_pass;

    int m_markerStave = 0;
    int m_markerTick = 0;
    std::int16_t m_markerPitch = 35;
    owl::TPoint m_markerPoint;
    bool m_markerShown = false;
    bool m_markerPlaced = false;
    // The sideways scroll position the ruler was last asked to draw at.
    long m_rulerScrollX = 0;
    std::weak_ptr<Stave> m_staveUnderCursor;
    struct DrumStaveAnswer {
        std::weak_ptr<Stave> stave;
        const void* song = nullptr;
        int operation = -1;
        int drumChannels = 0;
        bool drums = false;
    } m_drumStave;
    std::vector<HFONT> m_retiredFonts;

    struct LengthKey {
        double zoom = 0;
        owl::TSize paper;
        int target = 0;
        int pixels = 0;
        bool operator==(const LengthKey&) const = default;
    };
    mutable std::optional<std::pair<LengthKey, int>> m_lengthCache;
    // The music font's text widths (MusicTextWidth), for the mapping and font they were
    // measured with.
    struct TextWidthTerms {
        double zoom = 0;
        owl::TSize paper;
        int target = 0;
        int metafileMethod = 0;
        owl::TSize metafileMillimetres;
        LOGFONTA font{};
        [[nodiscard]] bool operator==(const TextWidthTerms& other) const;
    };
    mutable TextWidthTerms m_textWidthTerms;
    mutable std::map<std::string, int, std::less<>> m_textWidths;
};

// The colour moved toward white by f (0..1): each part becomes trunc((255 - c) x f + c).
[[nodiscard]] COLORREF LightenColor(COLORREF colour, double f);

// One glyph of the context's current font at its baseline origin.
void DrawMusicChar(owl::TDC& dc, char glyph, const owl::TPoint& at);

[[nodiscard]] const char* BoolToString(bool value);
