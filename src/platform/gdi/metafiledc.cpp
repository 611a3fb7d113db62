/*
 * Records drawing calls as SVG text in memory and turns the result into a picture value that can
 * be resized, rendered to PNG, saved or put behind a handle. A recorder owns the buffer, the SVG
 * generator and the painter, and the device context draws through that painter. Close must end the
 * painter before it reads the buffer. The handle functions at the end wrap the same picture for
 * callers that work with metafile handles.
 */
#include "platform/gdi/metafiledc.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/devicecontext_p.h"
#include "platform/gdi/metafile_p.h"

namespace owl {

namespace {

// Device units are hundredths of a millimetre.
constexpr int kUnitsPerInch = 2540;

// Raises zero or negative sides to one unit, so (0, -5) becomes (1, 1) and no picture has an empty
// view box.
TSize UsableFrame(const TSize& frame) {
    return TSize(std::max(frame.cx, 1), std::max(frame.cy, 1));
}

QString SvgMillimetres(int hundredths) {
    return QString::number(hundredths / 100.0, 'f', 2) + QStringLiteral("mm");
}

}  // namespace

// Members are destroyed in reverse order, so the painter goes before the generator it paints on,
// and the generator before its buffer.
struct TMetaFileDC::Recorder {
    Recorder(const std::string& name, const TSize& size) : fileName(name), frame(UsableFrame(size)) {
        buffer.open(QIODevice::WriteOnly);
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(frame.cx, frame.cy));
        generator.setViewBox(QRect(0, 0, frame.cx, frame.cy));
        // With the size in hundredths of a millimetre, this makes a frame 21000 units wide come
        // out 210 mm wide.
        generator.setResolution(kUnitsPerInch);
        // A viewer shows the picture under its file's name, as it does a document's.
        if (!name.empty()) generator.setTitle(QFileInfo(QString::fromStdString(name)).completeBaseName());
        // The generator's size, view box, resolution and title have to be set before painting
        // begins.
        painter.begin(&generator);
    }

    gdi::DcPtr MakeDc() {
        gdi::DeviceCaps caps;
        caps.technology = DT_METAFILE;
        caps.logPixelsX = caps.logPixelsY = kUnitsPerInch;
        caps.horzRes = caps.physicalWidth = frame.cx;
        caps.vertRes = caps.physicalHeight = frame.cy;
        caps.horzSize = static_cast<int>(std::lround(frame.cx / 100.0));
        caps.vertSize = static_cast<int>(std::lround(frame.cy / 100.0));
        return gdi::CreatePainterDC(&painter, caps);
    }

    std::string fileName;
    TSize frame;
    QBuffer buffer;
    QSvgGenerator generator;
    QPainter painter;
    bool closed = false;
};

TMetaFileDC::TMetaFileDC(const std::string& fileName, const TSize& frame)
    : TMetaFileDC(std::make_unique<Recorder>(fileName, frame)) {}

// The base class is built first and needs the painter, so the recorder is made beforehand and
// passed in. Moving the pointer afterwards leaves the painter's address unchanged.
TMetaFileDC::TMetaFileDC(std::unique_ptr<Recorder> recorder)
    : TDC(recorder->MakeDc()), m_recorder(std::move(recorder)) {}

TMetaFileDC::~TMetaFileDC() {
    // A context that was never closed still writes its named file here, though nobody learns
    // whether that worked.
    if (!m_recorder->closed) Close();
}

TMetaFilePict TMetaFileDC::Close() {
    if (m_recorder->closed) return {};
    m_recorder->closed = true;
    // The generator completes the document when painting ends; read earlier, the buffer would not
    // hold the whole SVG.
    m_recorder->painter.end();
    GetHDC()->painter = nullptr;  // later drawing reaches nothing
    TMetaFilePict picture(m_recorder->buffer.data().toStdString(), m_recorder->frame);
    if (!m_recorder->fileName.empty() && !picture.Save(m_recorder->fileName)) return {};
    return picture;
}

TMetaFilePict TMetaFilePict::Resized(const TSize& frame) const {
    const TSize size = UsableFrame(frame);
    QString svg = QString::fromStdString(m_svg);
    // Only the outer size changes; the view box keeps the drawing's own units.
    static const QRegularExpression width(QStringLiteral("(<svg[^>]*?\\swidth=\")[^\"]*(\")"));
    // The pattern cannot run past the svg tag's closing bracket, so heights of inner elements stay
    // as they are.
    static const QRegularExpression height(QStringLiteral("(<svg[^>]*?\\sheight=\")[^\"]*(\")"));
    // The pattern has just two groups, so a digit following \1 is not taken as part of the group
    // number. A width of 10500 is written as 105.00mm.
    svg.replace(width, QStringLiteral("\\1") + SvgMillimetres(size.cx) + QStringLiteral("\\2"));
    svg.replace(height, QStringLiteral("\\1") + SvgMillimetres(size.cy) + QStringLiteral("\\2"));
    return TMetaFilePict(svg.toStdString(), size);
}

std::vector<unsigned char> TMetaFilePict::RenderPng(int dotsPerInch) const {
    QSvgRenderer renderer(QByteArray::fromStdString(m_svg));
    if (!renderer.isValid() || dotsPerInch <= 0) return {};
    const auto pixels = [dotsPerInch](int hundredths) {
        // 2540 hundredths at 96 dots per inch give 96 pixels; a tiny frame still gets one.
        return std::max(1, static_cast<int>(std::lround(hundredths / 2540.0 * dotsPerInch)));
    };
    QImage image(pixels(m_frame.cx), pixels(m_frame.cy), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    // Stored with the image so that its real size can be recovered: 96 dots per inch become 3780
    // per metre.
    const int dotsPerMetre = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is encoded.
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, image.width(), image.height()));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

bool TMetaFilePict::Save(const std::string& fileName) const {
    QSaveFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A short write counts as failure and is discarded, which leaves an existing file of that name
    // untouched until commit.
    if (file.write(m_svg.data(), static_cast<qint64>(m_svg.size())) != static_cast<qint64>(m_svg.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace owl

namespace zt::platform {

HANDLE AddMetaFile(owl::TMetaFilePict picture) {
    // A failed Close yields an empty picture, which CloseMetaFile thus reports as a null handle.
    if (picture.IsEmpty()) return nullptr;
    return AddHandle(std::make_shared<MetaFileObject>(std::move(picture)));
}

}  // namespace zt::platform

HMETAFILE CloseMetaFile(owl::TMetaFileDC& dc) {
    return zt::platform::AddMetaFile(dc.Close());
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer) {
    using namespace zt::platform;
    const auto object = FindHandleOf<MetaFileObject>(metafile);
    if (!object) return 0;
    const std::string& svg = object->picture.GetSvg();
    if (!buffer) return static_cast<UINT>(svg.size());
    // A buffer smaller than the document gets only its beginning, and no terminating zero is
    // added: size 100 for a 500-byte SVG copies 100 bytes.
    const std::size_t n = std::min<std::size_t>(size, svg.size());
    std::memcpy(buffer, svg.data(), n);
    return static_cast<UINT>(n);
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
    using namespace zt::platform;
    // Looked up by type first, so that only a handle resolving to a metafile is removed.
    if (!FindHandleOf<MetaFileObject>(metafile)) return FALSE;
    RemoveHandle(metafile);
    return TRUE;
}
