#include "platform/gdi/ink_p.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace owl::gdi {

namespace {

// The text engine's grid for glyph pictures: positions in 1/64 pixel, glyph pictures for each
// quarter pixel across, whole pixels down (rounded).
constexpr int kFixed = 64;
constexpr int kAcross = 4;
// Enough for the symbols of many pages; the kept layers start again when it is full.
constexpr std::size_t kCapacity = 4096;

// A symbol's layer: for each pixel of its box, how light the layer is there (255: no ink).
struct Layer {
    QPoint offset;  // of the box's top left from the whole pixel of the symbol's origin
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> shade;
    std::vector<QRgb> onWhite;  // the pixel laid on plain page
    std::vector<std::pair<int, int>> inkedColumns;  // per row: first and past-last inked column
};

struct FullKey {
    InkKey key;
    QPointF within;  // the symbol's origin from the whole pixel its layer is placed from

    bool operator==(const FullKey& other) const {
        const auto& a = key;
        const auto& b = other.key;
        return within == other.within && a.text == b.text && a.colour == b.colour &&
               a.left == b.left && a.baseline == b.baseline && a.linear.m11() == b.linear.m11() &&
               a.linear.m12() == b.linear.m12() && a.linear.m21() == b.linear.m21() &&
               a.linear.m22() == b.linear.m22() && a.advances == b.advances;
    }
};

struct FullKeyHash {
    std::size_t operator()(const FullKey& k) const {
        std::size_t h = std::hash<const void*>()(k.key.text.get());
        const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<double>()(k.key.left));
        mix(std::hash<double>()(k.key.baseline));
        mix(std::hash<double>()(k.key.linear.m11()));
        mix(std::hash<double>()(k.key.linear.m22()));
        mix(k.key.colour);
        mix(std::hash<double>()(k.within.x()));
        mix(std::hash<double>()(k.within.y()));
        return h;
    }
};

QRgb Mix(QRgb from, QRgb to, double a);

// How much of the ink a pixel of that shade in the layer holds.
double Coverage(int shade, QRgb ink) {
    const double span = 255 - std::min({qRed(ink), qGreen(ink), qBlue(ink)});
    return std::min((255 - shade) / span, 1.0);
}

Layer Draw(const InkKey& key, const QRectF& bounds, QPointF within, const std::function<void(QPainter&)>& draw) {
    const QTransform local = key.linear * QTransform::fromTranslate(within.x(), within.y());
    const QRect box = local.mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1);
    Layer layer;
    layer.offset = box.topLeft();
    layer.width = box.width();
    layer.height = box.height();
    if (box.isEmpty()) return layer;
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setWorldTransform(local * QTransform::fromTranslate(-box.left(), -box.top()));
        draw(painter);
    }
    layer.shade.resize(static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height));
    layer.onWhite.resize(layer.shade.size());
    const QRgb white = qRgb(255, 255, 255);
    layer.inkedColumns.resize(static_cast<std::size_t>(layer.height));
    for (int y = 0; y < layer.height; ++y) {
        const auto* drawn = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* shade = layer.shade.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(layer.width);
        int first = layer.width;
        int last = 0;
        for (int x = 0; x < layer.width; ++x) {
            shade[x] = static_cast<std::uint8_t>(std::min({qRed(drawn[x]), qGreen(drawn[x]), qBlue(drawn[x])}));
            if (shade[x] == 255) continue;
            layer.onWhite[static_cast<std::size_t>(y) * static_cast<std::size_t>(layer.width) + x] =
                Mix(white, key.colour, Coverage(shade[x], key.colour));
            first = std::min(first, x);
            last = x + 1;
        }
        layer.inkedColumns[static_cast<std::size_t>(y)] = {first, last};
    }
    return layer;
}

// How far colour d lies from white towards ink s (0 white, 1 ink), or -1 when d is no mix of
// the two.
double CoverageOnWhite(QRgb d, QRgb s) {
    const int channels[3][2] = {{qRed(d), qRed(s)}, {qGreen(d), qGreen(s)}, {qBlue(d), qBlue(s)}};
    int widest = 0;
    for (int c = 1; c < 3; ++c) {
        if (255 - channels[c][1] > 255 - channels[widest][1]) widest = c;
    }
    const double a = double(255 - channels[widest][0]) / (255 - channels[widest][1]);
    if (a < -0.02 || a > 1.02) return -1;
    for (const auto& [dc, sc] : channels) {
        if (std::abs(dc - (255 + (sc - 255) * a)) > 3) return -1;
    }
    return std::clamp(a, 0.0, 1.0);
}

QRgb Mix(QRgb from, QRgb to, double a) {
    const auto mix = [a](int f, int t) { return static_cast<int>(std::lround(f + (t - f) * a)); };
    return qRgb(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to)));
}

// Lays the part of the layer within `part` (device units); the layer's box starts at `at`.
void LayPart(QImage& device, const Layer& layer, QPoint at, const QRect& part, QRgb ink) {
    const QRgb white = qRgb(255, 255, 255);
    const QRgb full = ink | 0xFF000000u;
    const int bytesPerLine = static_cast<int>(device.bytesPerLine());
    auto* bits = device.bits();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const int row = y - at.y();
        const auto [first, last] = layer.inkedColumns[static_cast<std::size_t>(row)];
        const int from = std::max(part.left(), at.x() + first);
        const int to = std::min(part.right() + 1, at.x() + last);
        if (from >= to) continue;
        const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(layer.width);
        const std::uint8_t* shades = layer.shade.data() + start;
        const QRgb* onWhite = layer.onWhite.data() + start;
        auto* pixel = reinterpret_cast<QRgb*>(bits + static_cast<std::ptrdiff_t>(y) * bytesPerLine);
        for (int x = from; x < to; ++x) {
            const int i = x - at.x();
            const int shade = shades[i];
            if (shade == 255) continue;  // no ink here
            // Plain page, or full ink: no need to know what the pixel held.
            if ((pixel[x] | 0xFF000000u) == white) {
                pixel[x] = onWhite[i];
                continue;
            }
            const double a = Coverage(shade, ink);
            if (a >= 1.0) {
                pixel[x] = full;
                continue;
            }
            const double before = CoverageOnWhite(pixel[x], ink);
            pixel[x] = before >= 0 ? Mix(white, ink, std::max(before, a)) : Mix(pixel[x], ink, a);
        }
    }
}

// Where the text engine draws a glyph whose origin falls at `at` (device units): the whole
// pixel down and the quarter pixel across.
QPoint EngineCell(QPointF at) {
    const auto fixedX = static_cast<long long>(std::llround(at.x() * kFixed));
    const auto fixedY = static_cast<long long>(std::llround(at.y() * kFixed));
    const auto floorDiv = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    return QPoint(static_cast<int>(floorDiv(fixedX, kFixed / kAcross)),
                  static_cast<int>(floorDiv(fixedY + kFixed / 2, kFixed)));
}

// The origin that draws the symbol as the engine would at `origin` and is the same for every
// origin drawn alike: the first glyph moved to the middle of its quarter pixel and onto its
// whole pixel down. None when another glyph of the symbol would change its cell by that.
std::optional<QPointF> SharedOrigin(const QTransform& linear, QPointF origin, const std::vector<QPointF>& glyphs) {
    if (glyphs.empty()) return std::nullopt;
    const QPointF first = origin + linear.map(glyphs.front());
    const QPoint cell = EngineCell(first);
    const QPointF moved((cell.x() + 0.5) / kAcross, cell.y());
    const QPointF shift = moved - first;
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        const QPointF at = origin + linear.map(glyphs[i]);
        if (EngineCell(at) != EngineCell(at + shift)) return std::nullopt;
    }
    return origin + shift;
}

}  // namespace

void LayInk(QImage& device, const QRegion& clip, const InkKey& key, const QRectF& bounds, QPointF origin,
            const std::vector<QPointF>& glyphs, const std::function<void(QPainter&)>& draw) {
    const QPointF shared = SharedOrigin(key.linear, origin, glyphs).value_or(origin);
    const QPoint whole(static_cast<int>(std::floor(shared.x())), static_cast<int>(std::floor(shared.y())));
    const QPointF within = shared - whole;
    FullKey full{key, within};

    // Each thread draws its own: a painter belongs to the thread that opened it.
    thread_local std::unordered_map<FullKey, Layer, FullKeyHash> kept;
    auto found = kept.find(full);
    if (found == kept.end()) {
        if (kept.size() >= kCapacity) kept.clear();
        Layer layer = Draw(key, bounds, within, draw);
        found = kept.emplace(std::move(full), std::move(layer)).first;
    }
    const Layer& layer = found->second;
    const QPoint at = whole + layer.offset;
    const QRect box = QRect(at, QSize(layer.width, layer.height)) & device.rect();
    if (box.isEmpty()) return;
    for (const QRect& rect : clip) {
        const QRect part = rect & box;
        if (!part.isEmpty()) LayPart(device, layer, at, part, key.colour);
    }
}

}  // namespace owl::gdi
