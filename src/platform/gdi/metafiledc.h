#pragma once
// Vector pictures of a page. A "metafile" here is an SVG picture: owl::TMetaFileDC records the
// drawing into it, and Close gives the finished picture (written to its file when it has one).
//
// The picture has a real size, its frame, given in hundredths of a millimetre; the context's
// device units are hundredths of a millimetre too (LOGPIXELSX = 2540), so HORZSIZE and
// VERTSIZE report the frame in millimetres. As in a metafile that a program plays back into
// its frame, a scalable mapping (MM_ANISOTROPIC, MM_ISOTROPIC) starts with the viewport extent
// set to the whole frame: setting only the window extent maps that many logical units onto the
// frame. A page drawn in 1/50 mm units with a window extent of (width x 50, height x 50) thus
// fills a picture of width x height millimetres.

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/wintypes.h"

namespace owl {

// A finished picture: the SVG document and its frame.
class TMetaFilePict {
public:
    TMetaFilePict() = default;
    TMetaFilePict(std::string svg, const TSize& frame) : m_svg(std::move(svg)), m_frame(frame) {}

    bool IsEmpty() const { return m_svg.empty(); }
    const std::string& GetSvg() const { return m_svg; }
    // Hundredths of a millimetre.
    TSize GetFrame() const { return m_frame; }
    // The same drawing shown at another size (hundredths of a millimetre).
    [[nodiscard]] TMetaFilePict Resized(const TSize& frame) const;
    // The picture as an image of the given resolution on white, PNG-encoded; empty when it
    // cannot be drawn.
    [[nodiscard]] std::vector<unsigned char> RenderPng(int dotsPerInch) const;
    // Writes the SVG file; the previous file goes only once the new one is whole.
    bool Save(const std::string& fileName) const;

private:
    std::string m_svg;
    TSize m_frame;
};

class TMetaFileDC : public TDC {
public:
    // A picture of frame (hundredths of a millimetre) to be written to fileName when it is
    // closed; an empty name keeps it in memory only.
    TMetaFileDC(const std::string& fileName, const TSize& frame);
    ~TMetaFileDC() override;

    // Ends the drawing and gives the picture; a file name's file is written. Drawing after
    // Close does nothing. Empty when the file could not be written or the picture was closed.
    TMetaFilePict Close();

private:
    struct Recorder;
    explicit TMetaFileDC(std::unique_ptr<Recorder> recorder);
    std::unique_ptr<Recorder> m_recorder;
};

}  // namespace owl

// A closed picture as a handle, the form in which the clipboard takes it (METAFILEPICT).
using HMETAFILE = HANDLE;

// Closes the context (writing its file, if it has one) and gives its picture's handle; null
// when the picture could not be finished. The handle lives until DeleteMetaFile, or until the
// clipboard takes it.
HMETAFILE CloseMetaFile(owl::TMetaFileDC& dc);
BOOL DeleteMetaFile(HMETAFILE metafile);
// The picture's SVG document: its size in bytes with a null buffer, else the bytes copied
// into buffer (at most size); 0 for an unknown handle.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer);
