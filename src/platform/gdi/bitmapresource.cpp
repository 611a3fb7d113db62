#include "platform/gdi/bitmapresource.h"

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

QImage CompiledInPicture(int id) {
    for (const char* extension : {".png", ".bmp"}) {
        QImage image(QStringLiteral(":/bitmaps/%1%2").arg(id).arg(QLatin1String(extension)));
        if (!image.isNull()) return image;
    }
    return {};
}

std::unique_ptr<TBitmap> BitmapOf(const QImage& image) {
    auto bitmap = std::make_unique<TBitmap>(image.width(), image.height());
    *gdi::ImageOf(*bitmap) = image.convertToFormat(gdi::kImageFormat);
    return bitmap;
}
}  // namespace

std::unique_ptr<TBitmap> LoadBitmapResource(int id) {
    if (auto it = AddedPictures().find(id); it != AddedPictures().end()) return BitmapOf(it->second);
    const QImage image = CompiledInPicture(id);
    if (image.isNull()) return nullptr;
    return BitmapOf(image);
}

void AddBitmapResource(int id, const TBitmap& picture) {
    const auto image = gdi::ImageOf(picture);
    if (!image) return;
    AddedPictures()[id] = image->copy();
}

void RemoveBitmapResource(int id) {
    AddedPictures().erase(id);
}

}  // namespace owl
