#pragma once
// owl::TDC: a device context. It wraps a handle whose drawing state (mapping, selected
// objects, colours, modes, clip region) every TDC on that handle shares. A TDC puts back the
// pen, brush and font that it replaced when it goes, so a second TDC on the same handle is a
// scope guard for the objects it selects.
//
// Coordinates are logical units, mapped to device pixels by the mapping mode and the window
// and viewport origins and extents:
//   device = (logical - window origin) * viewport extent / window extent + viewport origin.
// Shapes are placed on whole device pixels, as the drawing code expects; rectangles and
// ellipses exclude their right and bottom edges, and a line excludes its end point.

#include <memory>
#include <string>

#include "platform/gdi/brush.h"
#include "platform/gdi/color.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"

namespace owl {

class TDC {
public:
    // Wraps a handle that someone else owns.
    explicit TDC(HDC handle);
    virtual ~TDC();
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;

    HDC GetHDC() const { return m_handle; }
    operator HDC() const { return m_handle; }
    // The context that text measuring uses; always this one's handle here.
    HDC GetAttributeHDC() const { return m_handle; }

    // Objects. Selecting returns the previous object of that kind; the Restore calls put back
    // the object that this TDC first replaced.
    void SelectObject(const TPen& pen);
    void SelectObject(const TBrush& brush);
    void SelectObject(const TFont& font);
    HPEN SelectObject(HPEN pen);
    HBRUSH SelectObject(HBRUSH brush);
    HFONT SelectObject(HFONT font);
    void SelectStockObject(int index);
    void RestorePen();
    void RestoreBrush();
    void RestoreFont();
    virtual void RestoreObjects();
    HPEN GetCurrentPen() const;
    HBRUSH GetCurrentBrush() const;
    HFONT GetCurrentFont() const;

    // Whole-state save and restore; RestoreDC(-1) goes back to the last save, RestoreDC(n) to
    // the n-th (counting from 1) and drops the later ones.
    int SaveDC();
    bool RestoreDC(int savedIndex = -1);

    int GetDeviceCaps(int index) const;

    // Mapping.
    int SetMapMode(int mode);
    int GetMapMode() const;
    int SetGraphicsMode(int mode);
    bool SetWindowOrg(const TPoint& origin, TPoint* oldOrigin = nullptr);
    bool SetViewportOrg(const TPoint& origin, TPoint* oldOrigin = nullptr);
    bool SetWindowExt(const TSize& extent, TSize* oldExtent = nullptr);
    bool SetViewportExt(const TSize& extent, TSize* oldExtent = nullptr);
    TPoint GetWindowOrg() const;
    TPoint GetViewportOrg() const;
    TSize GetWindowExt() const;
    TSize GetViewportExt() const;
    bool LPtoDP(TPoint* points, int count = 1) const;
    bool DPtoLP(TPoint* points, int count = 1) const;
    bool LPtoDP(TRect& rect) const;
    bool DPtoLP(TRect& rect) const;

    // Modes and colours; each setter returns the previous value.
    int SetROP2(int mode);
    int GetROP2() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    TColor SetBkColor(const TColor& color);
    TColor GetBkColor() const;
    TColor SetTextColor(const TColor& color);
    TColor GetTextColor() const;
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    // Spreads extra logical units over the break characters (spaces) of the next texts.
    bool SetTextJustification(int extra, int breakCount);

    // Clipping; regions are in device units, rectangles in logical units.
    int SelectClipRgn(const TRegion& region);
    int SelectClipRgn(HRGN region);  // null: no clip region
    int IntersectClipRect(const TRect& rect);
    int GetClipBox(TRect& rect) const;
    bool PtVisible(const TPoint& point) const;
    bool RectVisible(const TRect& rect) const;

    // Bounds accumulation, which the context's saved states leave alone. While it is enabled,
    // every drawing call adds to the bounds the device pixels it may touch, whatever the clip
    // lets through. SetBoundsRect takes DCB_ENABLE or DCB_DISABLE, with DCB_RESET to empty the
    // bounds first, and answers the state before: DCB_ENABLE or DCB_DISABLE, with DCB_SET when
    // the bounds held something, else DCB_RESET.
    UINT SetBoundsRect(UINT flags);
    // The bounds as the logical rectangle that covers all their pixels; DCB_RESET in the flags
    // empties them afterwards. DCB_SET when something was drawn, else DCB_RESET and an empty
    // rectangle.
    UINT GetBoundsRect(TRect& rect, UINT flags);

    // Text, placed by the text alignment; length -1 takes the text up to its terminating zero.
    bool TextOut(int x, int y, const char* text, int length = -1);
    bool TextOut(const TPoint& point, const std::string& text);
    bool ExtTextOut(int x, int y, UINT options, const TRect* rect, const char* text, int length = -1,
                    const int* dx = nullptr);
    bool GetTextExtentPoint32(const char* text, int length, TSize& size) const;
    TSize GetTextExtent(const std::string& text) const;
    bool GetTextMetrics(TEXTMETRICA& metrics) const;

    // Lines and shapes, with the selected pen and brush and the raster operation.
    TPoint MoveTo(int x, int y);
    TPoint MoveTo(const TPoint& point) { return MoveTo(point.x, point.y); }
    bool LineTo(int x, int y);
    bool LineTo(const TPoint& point) { return LineTo(point.x, point.y); }
    TPoint GetCurrentPosition() const;
    bool Rectangle(int left, int top, int right, int bottom);
    bool Rectangle(const TRect& rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    bool Ellipse(int left, int top, int right, int bottom);
    bool Ellipse(const TRect& rect) { return Ellipse(rect.left, rect.top, rect.right, rect.bottom); }
    // A rectangle with its corners rounded by an ellipse of the given size.
    bool RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    bool Polygon(const TPoint* points, int count);
    // Several polygons (a beam's lines), each of counts[i] points, one after another in points:
    // drawn as Polygon draws each. Polygons that overlap turn the same way round, so that on a
    // PDF page, where all go out as one path filled by winding, their union is filled.
    bool PolyPolygon(const TPoint* points, const int* counts, int polygons);
    bool Polyline(const TPoint* points, int count);
    // Several polylines of counts[i] points each, one after another in points, each segment
    // drawn as LineTo draws it, with the current position left as it was. On a PDF page all in
    // one call: the writer's cost is by call more than by segment.
    bool PolyPolyline(const TPoint* points, const int* counts, int polylines);
    bool FillRect(const TRect& rect, const TBrush& brush);
    bool FillRect(const TRect& rect, HBRUSH brush);

    // Copies between contexts; sizes in logical units of each context.
    bool BitBlt(int x, int y, int width, int height, const TDC& source, int sourceX, int sourceY, DWORD rop = SRCCOPY);
    bool BitBlt(const TRect& destination, const TDC& source, const TPoint& sourcePoint, DWORD rop = SRCCOPY);

    // The colour of the device pixel under a logical point; black outside the device.
    TColor GetPixel(int x, int y) const;
    TColor GetPixel(const TPoint& point) const { return GetPixel(point.x, point.y); }

protected:
    // Takes ownership of a handle made by the platform layer.
    explicit TDC(gdi::DcPtr owned);
    HGDIOBJ SelectAny(HGDIOBJ object);

private:
    gdi::DcPtr m_owned;
    HDC m_handle = nullptr;
    HPEN m_originalPen = nullptr;
    HBRUSH m_originalBrush = nullptr;
    HFONT m_originalFont = nullptr;
};

}  // namespace owl
