/*
 * Draws the transport button pictures with plain GDI shapes and registers them with
 * zt::pictures::Add under PlayWindow's bitmap ids. The down forms reuse the drawing function of
 * the plain ones and differ in background and, for play and record, in ink. The shapes are placed
 * about a common centre line, at fixed x positions.
 */
#include "play/transportpictures.h"

#include <functional>

#include "display/buttonpictures.h"
#include "platform/gdi/dc.h"
#include "play/playwindow.h"

namespace {

constexpr int kMiddle = zt::pictures::kPalettePictureHeight / 2;

void AddTransportPicture(int id, COLORREF background, COLORREF ink, const std::function<void(owl::TDC&)>& draw) {
    zt::pictures::Add(id, zt::pictures::kPalettePictureWidth, zt::pictures::kPalettePictureHeight, background, draw,
                      ink);
}

// The tip lies on the centre line and the base spans six units either way: 9, 16, false gives (16,
// kMiddle - 6), (9, kMiddle), (16, kMiddle + 6).
void Triangle(owl::TDC& dc, int left, int right, bool pointsRight) {
    const int tip = pointsRight ? right : left;
    const int base = pointsRight ? left : right;
    const owl::TPoint points[] = {{base, kMiddle - 6}, {tip, kMiddle}, {base, kMiddle + 6}};
    dc.Polygon(points, 3);
}

void Rewind(owl::TDC& dc) {
    // GDI leaves out a rectangle's right and bottom edges, so + 7 makes the bar end level with the
    // triangles' lower corners at + 6.
    dc.Rectangle(7, kMiddle - 6, 9, kMiddle + 7);
    Triangle(dc, 9, 16, false);
    Triangle(dc, 16, 23, false);
}
void PlayArrow(owl::TDC& dc) {
    Triangle(dc, 10, 21, true);
}
void PauseBars(owl::TDC& dc) {
    dc.Rectangle(10, kMiddle - 6, 13, kMiddle + 7);
    dc.Rectangle(17, kMiddle - 6, 20, kMiddle + 7);
}
void StopSquare(owl::TDC& dc) {
    dc.Rectangle(9, kMiddle - 6, 21, kMiddle + 6);
}
void RecordDot(owl::TDC& dc) {
    dc.Ellipse(9, kMiddle - 6, 21, kMiddle + 6);
}

}  // namespace

void AddTransportPictures() {
    const COLORREF black = 0x00000000;
    // A COLORREF holds red in its lowest byte and green in the next, so 0xC0 is a dark red and
    // 0x8000 a green.
    const COLORREF red = 0x000000C0;
    AddTransportPicture(PlayWindow::kRewindBitmap, zt::pictures::kFace, black, Rewind);
    AddTransportPicture(PlayWindow::kPlayBitmap, zt::pictures::kFace, black, PlayArrow);
    AddTransportPicture(PlayWindow::kPlayDownBitmap, zt::pictures::kLit, 0x00008000, PlayArrow);
    AddTransportPicture(PlayWindow::kPauseBitmap, zt::pictures::kFace, black, PauseBars);
    AddTransportPicture(PlayWindow::kPauseDownBitmap, zt::pictures::kLit, black, PauseBars);
    AddTransportPicture(PlayWindow::kStopBitmap, zt::pictures::kFace, black, StopSquare);
    AddTransportPicture(PlayWindow::kRecordBitmap, zt::pictures::kFace, red, RecordDot);
    AddTransportPicture(PlayWindow::kRecordDownBitmap, zt::pictures::kLit, 0x000000FF, RecordDot);
}
