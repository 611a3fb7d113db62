/*
 * Points a memory context at a bitmap's shared picture, so that drawing lands in the bitmap
 * itself. The first selection notes which bitmap was there before, and RestoreBitmap,
 * RestoreObjects or the destructor puts that one back.
 */
#include "platform/gdi/memorydc.h"

#include <utility>

#include "platform/gdi/devicecontext_p.h"

namespace owl {

namespace {

// Puts a bitmap's picture into the context; the null handle brings back a 1 x 1 picture.
HBITMAP Select(HDC dc, HBITMAP bitmap) {
    auto image = bitmap ? gdi::ImageOf(bitmap) : gdi::NewImage(1, 1);
    if (!image) return nullptr;
    dc->image = std::move(image);
    return std::exchange(dc->bitmap, bitmap);
}

}  // namespace

TMemoryDC::TMemoryDC() : TDC(gdi::CreateMemoryDC(nullptr)) {}

TMemoryDC::TMemoryDC(const TDC& compatible) : TDC(gdi::CreateMemoryDC(compatible.GetHDC())) {}

TMemoryDC::TMemoryDC(const TBitmap& bitmap) : TMemoryDC() {
    SelectObject(bitmap);
}

TMemoryDC::~TMemoryDC() {
    RestoreBitmap();
}

HBITMAP TMemoryDC::SelectObject(const TBitmap& bitmap) {
    return SelectObject(static_cast<HBITMAP>(bitmap));
}

HBITMAP TMemoryDC::SelectObject(HBITMAP bitmap) {
    if (!GetHDC() || !gdi::ImageOf(bitmap)) return nullptr;
    HBITMAP previous = Select(GetHDC(), bitmap);
    // Later selections leave the noted bitmap alone: after selecting A and then B, restoring goes
    // back to what preceded A.
    if (!m_replacedBitmap) {
        m_originalBitmap = previous;
        m_replacedBitmap = true;
    }
    return previous;
}

void TMemoryDC::RestoreBitmap() {
    if (!m_replacedBitmap || !GetHDC()) return;
    // Cleared first, so a second restore, such as the destructor's after RestoreObjects, does
    // nothing.
    m_replacedBitmap = false;
    Select(GetHDC(), std::exchange(m_originalBitmap, nullptr));
}

void TMemoryDC::RestoreObjects() {
    TDC::RestoreObjects();
    RestoreBitmap();
}

}  // namespace owl
