#include "platform/gdi/bitmapresource.h"

#include <QDir>
#include <QFileInfo>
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

// The compiled-in pictures by id, listed once: the start asks after some three hundred ids,
// and a look-up of each name in the toolkit's resources cost more than the rest of the asking.
const std::map<int, QString>& CompiledInPaths() {
    static const std::map<int, QString> paths = [] {
        std::map<int, QString> found;
        const QDir folder(QStringLiteral(":/bitmaps"));
        // A ".png" is taken before a ".bmp" of the same id.
        for (const char* extension : {"png", "bmp"}) {
            for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.") + QLatin1String(extension)},
                                                              QDir::Files | QDir::CaseSensitive, QDir::Name)) {
                bool number = false;
                const int id = file.completeBaseName().toInt(&number);
                if (number && file.completeBaseName() == QString::number(id))
                    found.try_emplace(id, file.absoluteFilePath());
            }
        }
        return found;
    }();
    return paths;
}

QString CompiledInPath(int id) {
    const auto& paths = CompiledInPaths();
    const auto it = paths.find(id);
    return it == paths.end() ? QString() : it->second;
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
