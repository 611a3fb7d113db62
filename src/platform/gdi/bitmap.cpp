/*
 * Wraps a QImage kept behind a bitmap handle. The constructors register a new image, and every
 * other method looks it up again through the handle, so a failed lookup yields zero, black, an
 * empty result, false or null. GetPixels and GetBoundsBelow read raw rows as QRgb, which holds
 * only while the image has a 32-bit format.
 */
#include "platform/gdi/bitmap.h"

#include <algorithm>

#include "platform/gdi/color_p.h"
#include "platform/gdi/gdiobject_p.h"

namespace owl {

TBitmap::TBitmap(int width, int height)
    : m_handle(gdi::FromObject<HBITMAP>(gdi::Register(gdi::BitmapData{gdi::NewImage(width, height)}))) {}

// The context is not consulted; the bitmap is the same whichever one is passed.
TBitmap::TBitmap(const TDC&, int width, int height) : TBitmap(width, height) {}

TBitmap::TBitmap(int width, int height, TColor colour)
    : m_handle(gdi::FromObject<HBITMAP>(
          gdi::Register(gdi::BitmapData{gdi::NewImage(width, height, gdi::ToQColor(colour))}))) {}

int TBitmap::Width() const {
    auto image = gdi::ImageOf(m_handle.Get());
    return image ? image->width() : 0;
}

int TBitmap::Height() const {
    auto image = gdi::ImageOf(m_handle.Get());
    return image ? image->height() : 0;
}

TColor TBitmap::GetPixel(int x, int y) const {
    auto image = gdi::ImageOf(m_handle.Get());
    if (!image || !image->valid(x, y)) return TColor::Black;
    const QRgb pixel = image->pixel(x, y);
    return TColor(gdi::FromQRgb(pixel));
}

std::vector<TColor> TBitmap::GetPixels() const {
    std::vector<TColor> pixels;
    auto image = gdi::ImageOf(m_handle.Get());
    if (!image) return pixels;
    // Widened before multiplying, so a large picture's pixel count cannot overflow int.
    pixels.reserve(static_cast<size_t>(image->width()) * image->height());
    for (int y = 0; y < image->height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image->constScanLine(y));
        for (int x = 0; x < image->width(); ++x) pixels.emplace_back(gdi::FromQRgb(row[x]));
    }
    return pixels;
}

TRect TBitmap::GetBoundsBelow(int level) const {
    auto image = gdi::ImageOf(m_handle.Get());
    if (!image) return {};
    // Starts inside out, so the first dark pixel sets all four edges; right still at -1 means none
    // was found.
    TRect bounds(image->width(), image->height(), -1, -1);
    for (int y = 0; y < image->height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image->constScanLine(y));
        for (int x = 0; x < image->width(); ++x) {
            const QRgb pixel = row[x];
            if (qRed(pixel) >= level || qGreen(pixel) >= level || qBlue(pixel) >= level) continue;
            bounds.left = std::min(bounds.left, x);
            bounds.top = std::min(bounds.top, y);
            // Right and bottom are exclusive: a single dark pixel at (3, 5) gives (3, 5, 4, 6).
            bounds.right = std::max(bounds.right, x + 1);
            bounds.bottom = std::max(bounds.bottom, y + 1);
        }
    }
    return bounds.right < 0 ? TRect() : bounds;
}

// A bitmap without an image equals nothing, not even itself.
bool TBitmap::operator==(const TBitmap& other) const {
    auto a = gdi::ImageOf(m_handle.Get());
    auto b = gdi::ImageOf(other.m_handle.Get());
    return a && b && *a == *b;
}

bool TBitmap::SaveAsPng(const std::string& path) const {
    auto image = gdi::ImageOf(m_handle.Get());
    return image && image->save(QString::fromStdString(path), "PNG");
}

std::unique_ptr<TBitmap> TBitmap::LoadPng(const std::string& path) {
    QImage loaded;
    if (!loaded.load(QString::fromStdString(path), "PNG")) return nullptr;
    auto bitmap = std::make_unique<TBitmap>(loaded.width(), loaded.height());
    // The registered image is overwritten in place, so the handle stays as it is; converting to
    // its format keeps the rows readable as QRgb.
    auto image = gdi::ImageOf(bitmap->m_handle.Get());
    if (!image) return nullptr;
    *image = loaded.convertToFormat(image->format());
    return bitmap;
}

}  // namespace owl
