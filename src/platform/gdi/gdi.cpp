/*
 * Keeps the drawing objects in one process-wide table and hands out numbers, cast to pointer
 * types, as their handles. The Create functions wrap their arguments in object data and register
 * it; queries look the handle up and check the kind of data found; deletion removes the entry
 * unless it is a stock object. The table's mutex guards each access, while the stored data is
 * const and shared, so it can be read after the lock is released. Pictures are allocated here too,
 * large ones in directly mapped memory.
 */
#include "platform/gdi/gdi.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/gdiobject_p.h"

namespace owl::gdi {

namespace {

// The stock flag is what makes Unregister refuse an entry.
struct Entry {
    std::shared_ptr<const ObjectData> data;
    bool stock = false;
};

// Ids start at 1, so a null handle matches no entry. They only count up, so a deleted handle is
// not given to a later object and stays unknown.
struct GdiObjectRegistry {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, Entry> objects;
    std::uintptr_t next = 1;
};

// Built on first use, so a call made during another file's static initialisation still finds a
// constructed table.
GdiObjectRegistry& TheRegistry() {
    static GdiObjectRegistry registry;
    return registry;
}

HGDIOBJ Add(ObjectData data, bool stock) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto id = registry.next++;
    registry.objects[id] = Entry{std::make_shared<const ObjectData>(std::move(data)), stock};
    return reinterpret_cast<HGDIOBJ>(id);
}

LOGFONTA StockFont(const char* face, LONG height, LONG weight, BYTE pitchAndFamily) {
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = pitchAndFamily;
    SetFaceName(font, face);
    return font;
}

// Gives data for any index: those without a case, including the gaps 9 and 15, get the default
// font. GetStockObject is what keeps the gaps from callers.
ObjectData StockData(int index) {
    switch (index) {
    case WHITE_BRUSH:
        return BrushData{BS_SOLID, RGB(255, 255, 255)};
    case LTGRAY_BRUSH:
        return BrushData{BS_SOLID, RGB(192, 192, 192)};
    case GRAY_BRUSH:
        return BrushData{BS_SOLID, RGB(128, 128, 128)};
    case DKGRAY_BRUSH:
        return BrushData{BS_SOLID, RGB(64, 64, 64)};
    case BLACK_BRUSH:
        return BrushData{BS_SOLID, RGB(0, 0, 0)};
    case NULL_BRUSH:
        return BrushData{BS_NULL, 0};
    case WHITE_PEN:
        return PenData{PS_SOLID, 0, RGB(255, 255, 255)};
    case BLACK_PEN:
        return PenData{PS_SOLID, 0, RGB(0, 0, 0)};
    case NULL_PEN:
        return PenData{PS_NULL, 0, 0};
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        return FontData{StockFont("Courier New", -13, FW_NORMAL, FIXED_PITCH | FF_MODERN)};
    case SYSTEM_FONT:
        return FontData{StockFont("Arial", -13, FW_BOLD, VARIABLE_PITCH | FF_SWISS)};
    default:
        return FontData{StockFont("MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS)};
    }
}

// One more than the highest stock index, DEFAULT_GUI_FONT (17).
constexpr int kStockCount = 18;

}  // namespace

HGDIOBJ Register(ObjectData data) {
    return Add(std::move(data), false);
}

// Returns a share of the data, so a caller that keeps the pointer can go on reading after another
// thread deletes the handle. Unknown handles give null.
std::shared_ptr<const ObjectData> Lookup(HGDIOBJ handle) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == registry.objects.end() ? nullptr : it->second.data;
}

// Drops only the table's share of the data; it is freed when the last other holder lets go. A
// second call with the same handle returns false.
bool Unregister(HGDIOBJ handle) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == registry.objects.end() || it->second.stock) return false;
    registry.objects.erase(it);
    return true;
}

bool IsStock(HGDIOBJ handle) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it != registry.objects.end() && it->second.stock;
}

namespace {

// A picture this large (a window's back buffer) gets memory of its own, made present in one
// call: touched page by page on its first paint, it would fault a thousand times.
constexpr std::size_t kLargePicture = std::size_t{1} << 20;
// Must be a power of two, because the rounding below masks with this value less one.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

struct Mapping {
    void* start = nullptr;
    std::size_t length = 0;
};

// Has the signature QImage wants for its cleanup function, and receives the Mapping allocated in
// LargeImage.
void Unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// Null where the system gives no such memory.
std::shared_ptr<QImage> LargeImage(int width, int height) {
    const auto bytesPerLine = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(height);
    // Rounds up to whole large pages: 1000 x 600 pixels need 2,400,000 bytes, which becomes
    // 4,194,304, two pages.
    const std::size_t length = (bytes + kLargePage - 1) & ~(kLargePage - 1);
    // Room to start on a large page's boundary, the rest given back.
    void* mapped = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (base + kLargePage - 1) & ~(std::uintptr_t{kLargePage} - 1);
    // The aligned start lies less than one large page past base, so the extra page reserved above
    // covers the shift. What remains before start and after end is unmapped, leaving exactly
    // length bytes for Unmap to release.
    if (start > base) munmap(mapped, start - base);
    const std::uintptr_t end = start + length;
    if (base + length + kLargePage > end) munmap(reinterpret_cast<void*>(end), base + length + kLargePage - end);
    void* pixels = reinterpret_cast<void*>(start);
    // Asked for before the pages are populated, so that the filling can already use large pages.
    // Both calls are hints whose results are ignored; the mapping works without them.
    madvise(pixels, length, MADV_HUGEPAGE);
    // Where the system cannot, the pages fault in as the picture is first filled.
    madvise(pixels, length, MADV_POPULATE_WRITE);
    auto* mapping = new Mapping{pixels, length};
    // The image does not copy the pixels. Qt calls Unmap once the last QImage sharing this buffer
    // is gone, which may be later than the end of this pointer.
    return std::make_shared<QImage>(static_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(bytesPerLine),
                                    kImageFormat, &Unmap, mapping);
}

}  // namespace

// Sizes below 1 become 1, since an image with no width or height would be a null QImage. The fill
// is needed because QImage leaves its own memory uninitialised.
std::shared_ptr<QImage> NewImage(int width, int height, const QColor& fill) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Widened before multiplying so that the product does not overflow int. 512 x 512 pixels take
    // exactly 1,048,576 bytes and already count as large.
    const bool large = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 >= kLargePicture;
    auto image = large ? LargeImage(width, height) : nullptr;
    if (!image) image = std::make_shared<QImage>(width, height, kImageFormat);
    image->fill(fill);
    return image;
}

// The picture is shared, not copied: drawing on it changes what the bitmap holds, and it outlives
// the handle while the caller keeps the pointer.
std::shared_ptr<QImage> ImageOf(HBITMAP bitmap) {
    const auto* data = As<BitmapData>(Lookup(ToObject(bitmap)));
    return data ? data->image : nullptr;
}

}  // namespace owl::gdi

using namespace owl::gdi;

// The first call registers the whole set, exactly once even with several threads; later calls
// return the same handles.
HGDIOBJ GetStockObject(int index) {
    static std::array<HGDIOBJ, kStockCount> stock{};
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < kStockCount; ++i) stock[i] = Add(StockData(i), true);
    });
    // 9 and 15 lie within the range but belong to no stock object, so they are refused although
    // the loop filled their slots.
    if (index < 0 || index >= kStockCount || index == 9 || index == 15) return nullptr;
    return stock[index];
}

// Unknown styles become solid and negative widths become 0.
HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
    return FromObject<HPEN>(Register(PenData{style, std::max(width, 0), color}));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return FromObject<HBRUSH>(Register(BrushData{BS_SOLID, color}));
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) return nullptr;
    FontData data{*font};
    // Guarantees a terminated name even if the caller filled the whole array; the last character
    // is then lost.
    data.description.lfFaceName[LF_FACESIZE - 1] = '\0';
    return FromObject<HFONT>(Register(data));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // Corners may come in either order; normalising keeps the width and height from being
    // negative.
    const owl::TRect r = owl::TRect(left, top, right, bottom).Normalized();
    return FromObject<HRGN>(Register(RegionData{QRegion(r.left, r.top, r.Width(), r.Height())}));
}

// False for a null, unknown or already deleted handle, and for stock objects, which stay usable.
// The typed overloads below follow the same path.
bool DeleteObject(HGDIOBJ object) {
    return Unregister(object);
}
bool DeleteObject(HPEN object) {
    return Unregister(ToObject(object));
}
bool DeleteObject(HBRUSH object) {
    return Unregister(ToObject(object));
}
bool DeleteObject(HFONT object) {
    return Unregister(ToObject(object));
}
bool DeleteObject(HBITMAP object) {
    return Unregister(ToObject(object));
}
bool DeleteObject(HRGN object) {
    return Unregister(ToObject(object));
}

// On failure the caller's description is left untouched.
bool GetLogFont(HFONT font, LOGFONTA& description) {
    const auto* data = As<FontData>(Lookup(ToObject(font)));
    if (!data) return false;
    description = data->description;
    return true;
}

// The rectangle is normalised like the one in CreateRectRgn, so its corners may also come in
// either order. A null rectangle or a handle that is no region gives false.
bool RectInRegion(HRGN region, const owl::TRect* rect) {
    const auto* data = As<RegionData>(Lookup(ToObject(region)));
    if (!data || !rect) return false;
    const owl::TRect r = rect->Normalized();
    return data->region.intersects(QRect(r.left, r.top, r.Width(), r.Height()));
}

bool PtInRegion(HRGN region, int x, int y) {
    const auto* data = As<RegionData>(Lookup(ToObject(region)));
    return data && data->region.contains(QPoint(x, y));
}
