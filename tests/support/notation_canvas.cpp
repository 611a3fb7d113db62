#include "support/notation_canvas.h"

#include <algorithm>
#include <filesystem>

#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "song/musicobjectimpl.h"

namespace zt::test {

namespace {

// Runs the drawing with the page's music font and alignment, restoring both after.
template <typename Drawing>
void WithMusicFont(owl::TDC& dc, int spacing, Drawing&& drawing) {
    owl::TFont music(MusicFontFor(spacing));
    owl::TSelectGuard<HFONT> font(dc, static_cast<HFONT>(music));
    owl::TTextAlignGuard align(dc, TA_BASELINE | TA_LEFT);
    drawing();
}

}  // namespace

NotationCanvas::NotationCanvas(int width, int height, int spacing, int scale)
    : m_scale(scale), m_canvas(width / scale, height / scale), m_spacing(spacing) {
    auto& dc = m_canvas.Dc();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt({m_scale, m_scale});
    dc.SetViewportExt({1, 1});
    dc.SetBkMode(TRANSPARENT);
}

void NotationCanvas::Draw(MusicObjectImpl& object, const Item& item) {
    const DisplayItem displayItem(item);
    auto& dc = m_canvas.Dc();
    WithMusicFont(dc, m_spacing, [&] { object.Draw(dc, item.position.x, item.position.y, displayItem); });
}

void NotationCanvas::Glyph(char code, int x, int y) {
    auto& dc = m_canvas.Dc();
    WithMusicFont(dc, m_spacing, [&] { dc.TextOut(x, y, &code, 1); });
}

bool NotationCanvas::SameAs(const NotationCanvas& other) const {
    return m_canvas.Bitmap().GetPixels() == other.m_canvas.Bitmap().GetPixels();
}

bool NotationCanvas::InkIn(const owl::TRect& pageRect) const {
    const auto& bitmap = m_canvas.Bitmap();
    const int left = std::max(0, pageRect.left / m_scale), right = std::min(bitmap.Width(), pageRect.right / m_scale);
    const int top = std::max(0, pageRect.top / m_scale), bottom = std::min(bitmap.Height(), pageRect.bottom / m_scale);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (IsInk(bitmap.GetPixel(x, y))) return true;
        }
    }
    return false;
}

bool NotationCanvas::Save(const std::string& fileName) const {
    return m_canvas.Bitmap().SaveAsPng((std::filesystem::current_path() / fileName).string());
}

}  // namespace zt::test
