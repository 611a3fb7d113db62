#include "play/transportpictures.h"

#include <functional>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/memorydc.h"
#include "platform/gdi/pen.h"
#include "play/playwindow.h"

namespace {

// Pixels: the picture inside a button of 36 by 26 with a border of 3.
constexpr int kWidth = 30;
constexpr int kHeight = 20;
constexpr COLORREF kBackground = 0x00E5D6CF;  // the button's own background
constexpr COLORREF kLit = 0x0073C4FC;          // the button's highlight
constexpr int kMiddle = kHeight / 2;

void Add(int id, COLORREF background, COLORREF ink, const std::function<void(owl::TDC&)>& draw) {
    if (owl::LoadBitmapResource(id)) return;
    owl::TBitmap picture(kWidth, kHeight);
    {
        owl::TMemoryDC dc(picture);
        dc.FillRect(owl::TRect(0, 0, kWidth, kHeight), owl::TBrush(owl::TColor(background)));
        const owl::TPen pen{owl::TColor(ink)};
        const owl::TBrush brush{owl::TColor(ink)};
        dc.SelectObject(pen);
        dc.SelectObject(brush);
        draw(dc);
        dc.RestoreObjects();
    }
    owl::AddBitmapResource(id, picture);
}

void Triangle(owl::TDC& dc, int left, int right, bool pointsRight) {
    const int tip = pointsRight ? right : left;
    const int base = pointsRight ? left : right;
    const owl::TPoint points[] = {{base, kMiddle - 6}, {tip, kMiddle}, {base, kMiddle + 6}};
    dc.Polygon(points, 3);
}

void Rewind(owl::TDC& dc) {
    dc.Rectangle(7, kMiddle - 6, 9, kMiddle + 7);
    Triangle(dc, 9, 16, false);
    Triangle(dc, 16, 23, false);
}
void PlayArrow(owl::TDC& dc) { Triangle(dc, 10, 21, true); }
void PauseBars(owl::TDC& dc) {
    dc.Rectangle(10, kMiddle - 6, 13, kMiddle + 7);
    dc.Rectangle(17, kMiddle - 6, 20, kMiddle + 7);
}
void StopSquare(owl::TDC& dc) { dc.Rectangle(9, kMiddle - 6, 21, kMiddle + 6); }
void RecordDot(owl::TDC& dc) { dc.Ellipse(9, kMiddle - 6, 21, kMiddle + 6); }

}  // namespace

void AddTransportPictures() {
    const COLORREF black = 0x00000000;
    const COLORREF red = 0x000000C0;
    Add(PlayWindow::kRewindBitmap, kBackground, black, Rewind);
    Add(PlayWindow::kPlayBitmap, kBackground, black, PlayArrow);
    Add(PlayWindow::kPlayDownBitmap, kLit, 0x00008000, PlayArrow);
    Add(PlayWindow::kPauseBitmap, kBackground, black, PauseBars);
    Add(PlayWindow::kPauseDownBitmap, kLit, black, PauseBars);
    Add(PlayWindow::kStopBitmap, kBackground, black, StopSquare);
    Add(PlayWindow::kRecordBitmap, kBackground, red, RecordDot);
    Add(PlayWindow::kRecordDownBitmap, kLit, 0x000000FF, RecordDot);
}
