#include "platform/gdi/bitmapresource.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <map>

#include "platform/gdi/gdiobject_p.h"

namespace owl {

namespace {
std::map<int, QImage>& AddedPictures() {
    static std::map<int, QImage> pictures;
    return pictures;
}

// Pictures added to be drawn on first use.
std::map<int, std::function<std::unique_ptr<TBitmap>()>>& PicturesToDraw() {
    static std::map<int, std::function<std::unique_ptr<TBitmap>()>> pictures;
    return pictures;
}

QString CompiledInPath(int id) {
    for (const char* extension : {".png", ".bmp"}) {
        const QString path = QStringLiteral(":/bitmaps/%1%2").arg(id).arg(QLatin1String(extension));
        if (QFile::exists(path)) return path;
    }
    return {};
}

QImage CompiledInPicture(int id) {
    const QString path = CompiledInPath(id);
    return path.isEmpty() ? QImage() : QImage(path);
}

// Draws the picture added to be drawn on first use, if there is one.
void DrawWaiting(int id) {
    auto& waiting = PicturesToDraw();
    const auto it = waiting.find(id);
    if (it == waiting.end()) return;
    const auto draw = std::move(it->second);
    waiting.erase(it);
    const auto picture = draw();
    if (picture) AddBitmapResource(id, *picture);
}

std::unique_ptr<TBitmap> BitmapOf(const QImage& image) {
    auto bitmap = std::make_unique<TBitmap>(image.width(), image.height());
    *gdi::ImageOf(*bitmap) = image.convertToFormat(gdi::kImageFormat);
    return bitmap;
}
}  // namespace

std::unique_ptr<TBitmap> LoadBitmapResource(int id) {
    DrawWaiting(id);
    if (auto it = AddedPictures().find(id); it != AddedPictures().end()) return BitmapOf(it->second);
    const QImage image = CompiledInPicture(id);
    if (image.isNull()) return nullptr;
    return BitmapOf(image);
}

void AddBitmapResource(int id, const TBitmap& picture) {
    const auto image = gdi::ImageOf(picture);
    if (!image) return;
    PicturesToDraw().erase(id);
    AddedPictures()[id] = image->copy();
}

void AddBitmapResource(int id, std::function<std::unique_ptr<TBitmap>()> draw) {
    if (!draw) return;
    AddedPictures().erase(id);
    PicturesToDraw()[id] = std::move(draw);
}

bool HasBitmapResource(int id) {
    return PicturesToDraw().contains(id) || AddedPictures().contains(id) || !CompiledInPath(id).isEmpty();
}

void RemoveBitmapResource(int id) {
    PicturesToDraw().erase(id);
    AddedPictures().erase(id);
}

}  // namespace owl
