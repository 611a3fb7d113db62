/*
 * Draws through a memory device context and answers questions by reading the bitmap beneath it.
 * The box and count queries scan every pixel with a caller's test, and the ink versions pass IsInk
 * as that test.
 */
#include "canvas.h"

#include <algorithm>

namespace zt::test {

// The bitmap member is declared before the device context, so it exists when the context is built
// on it and outlives it.
Canvas::Canvas(int width, int height, owl::TColor background) : m_bitmap(width, height), m_dc(m_bitmap) {
    owl::TBrush brush(background);
    m_dc.FillRect(owl::TRect(0, 0, width, height), brush);
}

bool IsInk(owl::TColor colour) {
    // The limit is strict: grey 128 sums to 384 and is not ink, while grey 127 sums to 381 and is.
    return colour.Red() + colour.Green() + colour.Blue() < 3 * 128;
}

std::optional<owl::TRect> Canvas::BoxOf(const std::function<bool(owl::TColor)>& test) const {
    std::optional<owl::TRect> box;
    const auto pixels = m_bitmap.GetPixels();
    const int width = m_bitmap.Width();
    for (int y = 0; y < m_bitmap.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            if (!test(pixels[static_cast<size_t>(y) * width + x])) continue;
            if (!box) {
                box = owl::TRect(x, y, x + 1, y + 1);
                continue;
            }
            box->left = std::min(box->left, x);
            box->top = std::min(box->top, y);
            box->right = std::max(box->right, x + 1);
            box->bottom = std::max(box->bottom, y + 1);
        }
    }
    return box;
}

std::optional<owl::TRect> Canvas::InkBox() const {
    return BoxOf(IsInk);
}

int Canvas::CountPixels(const std::function<bool(owl::TColor)>& test) const {
    int count = 0;
    for (const auto pixel : m_bitmap.GetPixels()) count += test(pixel) ? 1 : 0;
    return count;
}

int Canvas::CountInk() const {
    return CountPixels(IsInk);
}

int Canvas::InkRunThrough(int x, int y) const {
    // Columns outside the bitmap count as blank, which stops both walks below at the edges.
    const auto ink = [&](int at) { return at >= 0 && at < m_bitmap.Width() && IsInk(m_bitmap.GetPixel(at, y)); };
    if (!ink(x)) return 0;
    int left = x;
    int right = x + 1;
    while (ink(left - 1)) --left;
    while (ink(right)) ++right;
    // The right end is one past the last ink pixel: ink in columns 3 to 5 gives 6 - 3 = 3.
    return right - left;
}

void Canvas::FillWithPattern() {
    for (int y = 0; y < m_bitmap.Height(); y += 4) {
        for (int x = 0; x < m_bitmap.Width(); x += 4) {
            owl::TBrush brush(owl::TColor((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
            m_dc.FillRect(owl::TRect(x, y, x + 4, y + 4), brush);
        }
    }
}

}  // namespace zt::test
