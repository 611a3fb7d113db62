#pragma once
// A bitmap: a picture of device pixels that a memory device context draws into (also a
// window's back buffer). Owns its handle and releases it when it goes; a device context that
// has it selected keeps the pixels alive.

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/color.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/ownedhandle.h"

namespace owl {

class TDC;

class TBitmap {
public:
    // A new bitmap, black as a new compatible bitmap is.
    TBitmap(int width, int height);
    TBitmap(const TDC& compatible, int width, int height);
    // A new bitmap of one colour throughout.
    TBitmap(int width, int height, TColor colour);

    operator HBITMAP() const { return m_handle.Get(); }

    int Width() const;
    int Height() const;
    // The pixel at (x, y), or black outside the bitmap.
    TColor GetPixel(int x, int y) const;
    // Every pixel, row by row from the top left.
    std::vector<TColor> GetPixels() const;
    // The smallest box holding every pixel whose red, green and blue are all below `level`;
    // an empty rectangle at (0, 0) when there is none. Read in place, without a copy.
    TRect GetBoundsBelow(int level) const;
    bool operator==(const TBitmap& other) const;  // same size and pixels
    // Writes the picture as a PNG file; false when it cannot be written.
    bool SaveAsPng(const std::string& path) const;
    // The picture of a PNG file; none when it cannot be read.
    static std::unique_ptr<TBitmap> LoadPng(const std::string& path);

private:
    gdi::OwnedHandle<HBITMAP> m_handle;
};

}  // namespace owl
