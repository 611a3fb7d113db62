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
    : scale_(scale), canvas_(width / scale, height / scale), spacing_(spacing) {
    auto& dc = canvas_.Dc();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt({scale_, scale_});
    dc.SetViewportExt({1, 1});
    dc.SetBkMode(TRANSPARENT);
}

void NotationCanvas::Draw(MusicObjectImpl& object, const Item& item) {
    const DisplayItem displayItem(item);
    auto& dc = canvas_.Dc();
    WithMusicFont(dc, spacing_, [&] { object.Draw(dc, item.position.x, item.position.y, displayItem); });
}

void NotationCanvas::Glyph(char code, int x, int y) {
    auto& dc = canvas_.Dc();
    WithMusicFont(dc, spacing_, [&] { dc.TextOut(x, y, &code, 1); });
}

bool NotationCanvas::SameAs(const NotationCanvas& other) const {
    return canvas_.Bitmap().GetPixels() == other.canvas_.Bitmap().GetPixels();
}

bool NotationCanvas::InkIn(const owl::TRect& pageRect) const {
    const auto& bitmap = canvas_.Bitmap();
    const int left = std::max(0, pageRect.left / scale_), right = std::min(bitmap.Width(), pageRect.right / scale_);
    const int top = std::max(0, pageRect.top / scale_), bottom = std::min(bitmap.Height(), pageRect.bottom / scale_);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (IsInk(bitmap.GetPixel(x, y))) return true;
        }
    }
    return false;
}

bool NotationCanvas::Save(const std::string& fileName) const {
    return canvas_.Bitmap().SaveAsPng((std::filesystem::current_path() / fileName).string());
}

}  // namespace zt::test
