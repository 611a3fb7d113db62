#pragma once
// The objects behind the handles of pens, brushes, fonts, bitmaps and regions. A device
// context keeps a copy of what it selected, so that deleting a selected object never leaves
// it drawing with freed data.

#include <QImage>
#include <QRegion>

#include <memory>
#include <variant>

#include "platform/gdi/gdi.h"

namespace owl::gdi {

struct PenData {
    int style = PS_SOLID;
    int width = 0;  // logical units; 0 draws one device pixel
    COLORREF color = 0;
};

struct BrushData {
    UINT style = BS_SOLID;
    COLORREF color = 0;
};

struct FontData {
    LOGFONTA description;
};

// A bitmap's pixels; shared with every memory device context it is selected into.
struct BitmapData {
    std::shared_ptr<QImage> image;
};

// Regions are kept in device units, as the clipping calls use them.
struct RegionData {
    QRegion region;
};

using ObjectData = std::variant<PenData, BrushData, FontData, BitmapData, RegionData>;

// Registers a new object and returns its handle.
HGDIOBJ Register(ObjectData data);
// The object of a live handle, or null.
std::shared_ptr<const ObjectData> Lookup(HGDIOBJ handle);
// Releases a handle that is not a stock object.
bool Unregister(HGDIOBJ handle);
bool IsStock(HGDIOBJ handle);

template <class T>
const T* As(const std::shared_ptr<const ObjectData>& data) {
    return data ? std::get_if<T>(data.get()) : nullptr;
}

template <class Handle>
HGDIOBJ ToObject(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

template <class Handle>
Handle FromObject(HGDIOBJ handle) {
    return reinterpret_cast<Handle>(handle);
}

// The pixel format of every bitmap: opaque 32 bits, which the raster operations need.
constexpr QImage::Format kImageFormat = QImage::Format_RGB32;

// A picture of this size filled with `fill`.
std::shared_ptr<QImage> NewImage(int width, int height, const QColor& fill = QColor(Qt::black));
std::shared_ptr<QImage> ImageOf(HBITMAP bitmap);

}  // namespace owl::gdi
