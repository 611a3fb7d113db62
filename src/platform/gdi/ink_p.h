#pragma once
// Symbols of the music fonts are ink: where two of them overlap (the cells of a chord diagram,
// a note head on a flag) the picture must be their union in one colour. Drawn one after the
// other, the half-covered pixels along their edges would be blended twice and come out darker
// in every overlap. So on a raster device a symbol is drawn on white in a layer of its own,
// which gives each pixel's coverage, and laid on the device pixel by pixel: a pixel that
// already holds this ink on white takes the larger coverage; any other pixel (the page, a
// staff line of another colour) is blended as usual, so a coloured head still covers a black
// line.
//
// A page draws the same few symbols thousands of times, so a symbol's layer is kept: drawn
// once for its glyphs, size, colour and position within a pixel, and laid wherever it is drawn
// again. The text engine draws a glyph of a screen's sizes from a picture made for a quarter
// of a pixel across and a whole pixel down: a symbol whose glyph positions are known shares
// the layer of every position that the engine draws alike.

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QRegion>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace owl::gdi {

// What a symbol's layer depends on besides its position.
struct InkKey {
    std::shared_ptr<const void> text;  // the shaped text drawn (kept while its layer is)
    std::vector<double> advances;      // when drawn at advances of its own
    double left = 0;                   // the text's start and baseline in its local frame
    double baseline = 0;
    QTransform linear;  // local frame to device units, without the translation
    QRgb colour = 0;
};

// Lays the symbol that `draw` paints in its local frame (inking within `bounds` there) at
// `origin` in device units onto `device`, within `clip` (device units). `glyphs` are the origins
// of its glyphs in the local frame, when it is drawn as glyphs; `draw` is called only when the
// symbol's layer is not kept yet.
void LayInk(QImage& device, const QRegion& clip, const InkKey& key, const QRectF& bounds, QPointF origin,
            const std::vector<QPointF>& glyphs, const std::function<void(QPainter&)>& draw);

}  // namespace owl::gdi
