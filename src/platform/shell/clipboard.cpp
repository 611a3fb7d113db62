/*
 * Carries text, pictures and registered private formats between memory-block handles and Qt's
 * clipboard. One static state holds the open flag, the format numbers, the contents being written
 * and the handles given to readers. While the clipboard is open, written formats gather in a
 * pending QMimeData, which reads then see in place of the system's contents. CloseClipboard frees
 * what GetClipboardData gave out and passes the pending contents to Qt. Pictures take their own
 * path, since they travel as SVG, frame and PNG instead of raw bytes.
 */
#include "platform/shell/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/metafile_p.h"
#include "platform/shell/globalmemory_p.h"

using namespace zt::platform;

namespace {

constexpr UINT kFirstPrivateFormat = 0xC000;
const char* const kPrivatePrefix = "application/x-zentavo-";
const char* const kSvgType = "image/svg+xml";
const char* const kPngType = "image/png";
// The picture's frame in hundredths of a millimetre, "cx cy", for a reader of our own.
const char* const kFrameType = "application/x-zentavo-picture-frame";
// The PNG copy of a picture: fine enough to print from, small enough to paste quickly.
constexpr int kPngDotsPerInch = 150;

struct ClipboardState {
    std::map<std::string, UINT> formats;  // by name
    bool open = false;
    // Null and empty differ here: with null, closing leaves the system's clipboard alone; an empty
    // object, as EmptyClipboard makes, replaces its contents.
    std::unique_ptr<QMimeData> pending;     // contents being written, published on close
    std::vector<HGLOBAL> handedOut;         // blocks of GetClipboardData, freed on close
    std::vector<HANDLE> handedOutPictures;  // their metafiles, deleted on close
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

// The type a format's bytes travel under; empty for a format that carries none.
QString MimeType(UINT format) {
    if (format == CF_TEXT) return QStringLiteral("text/plain");
    // The map is keyed by name, so a number is found by walking it. CF_METAFILEPICT comes out
    // empty here, which is why callers test for it first.
    for (const auto& [name, number] : State().formats)
        if (number == format) return QString::fromLatin1(kPrivatePrefix) + QString::fromStdString(name);
    return {};
}

const QMimeData* Current() {
    if (State().pending) return State().pending.get();
    return QGuiApplication::clipboard()->mimeData();
}

QMimeData& Pending() {
    auto& pending = State().pending;
    if (!pending) {
        pending = std::make_unique<QMimeData>();
        // Without an EmptyClipboard before it, a write starts from a copy of the present contents,
        // so that setting one format keeps the others when this object replaces them on close.
        if (const QMimeData* now = QGuiApplication::clipboard()->mimeData())
            for (const QString& type : now->formats()) pending->setData(type, now->data(type));
    }
    return *pending;
}

// Both checks come before Pending() is called, and the metafile's handle is removed last, so a
// refused block changes neither the clipboard nor the caller's handles.
bool PutPicture(const GlobalBlock& block) {
    if (block.bytes.size() < sizeof(METAFILEPICT)) return false;
    METAFILEPICT header;
    std::memcpy(&header, block.bytes.data(), sizeof header);
    const auto metafile = FindHandleOf<MetaFileObject>(header.hMF);
    if (!metafile) return false;
    owl::TMetaFilePict picture = metafile->picture;
    // Extents of 21000 by 29700 make the picture 210 x 297 mm; if either is 0 or less, the picture
    // keeps the size it has.
    if ((header.mm == MM_ANISOTROPIC || header.mm == MM_ISOTROPIC) && header.xExt > 0 && header.yExt > 0)
        picture = picture.Resized(owl::TSize(header.xExt, header.yExt));
    QMimeData& data = Pending();
    data.setData(QString::fromLatin1(kSvgType), QByteArray::fromStdString(picture.GetSvg()));
    const owl::TSize frame = picture.GetFrame();
    data.setData(QString::fromLatin1(kFrameType), QByteArray::number(frame.cx) + ' ' + QByteArray::number(frame.cy));
    const std::vector<unsigned char> png = picture.RenderPng(kPngDotsPerInch);
    if (!png.empty())
        data.setData(QString::fromLatin1(kPngType),
                     QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size())));
    RemoveHandle(header.hMF);
    return true;
}

// A METAFILEPICT block over a new metafile of the clipboard's picture; null without one. A
// picture from another program has no frame of ours: it comes with extents of 0.
HGLOBAL PictureBlock(const QMimeData& current) {
    if (!current.hasFormat(QString::fromLatin1(kSvgType))) return nullptr;
    owl::TSize frame;
    const QList<QByteArray> parts = current.data(QString::fromLatin1(kFrameType)).split(' ');
    // A frame of "21000 29700" splits into two parts, which become the extents. A missing type
    // gives empty data and so a single part, and the frame stays as constructed.
    if (parts.size() == 2) frame = owl::TSize(parts[0].toInt(), parts[1].toInt());
    HANDLE metafile = AddMetaFile(owl::TMetaFilePict(current.data(QString::fromLatin1(kSvgType)).toStdString(), frame));
    if (!metafile) return nullptr;
    METAFILEPICT header;
    header.mm = MM_ANISOTROPIC;
    header.xExt = frame.cx;
    header.yExt = frame.cy;
    header.hMF = metafile;
    std::vector<char> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    // The block holds only the metafile's handle value, so freeing the block does not free the
    // metafile; it is listed apart for CloseClipboard.
    State().handedOutPictures.push_back(metafile);
    return NewGlobalBlock(std::move(bytes));
}

}  // namespace

UINT RegisterClipboardFormatA(const char* name) {
    if (!name || !*name) return 0;
    auto& formats = State().formats;
    const auto [entry, added] = formats.emplace(name, 0);
    // The size already counts the new entry, hence the minus one: the first name gets 0xC000, the
    // second 0xC001. A known name keeps its number.
    if (added) entry->second = kFirstPrivateFormat + static_cast<UINT>(formats.size()) - 1;
    return entry->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    const QMimeData* data = Current();
    if (!data) return FALSE;
    if (format == CF_METAFILEPICT) return data->hasFormat(QString::fromLatin1(kSvgType)) ? TRUE : FALSE;
    const QString type = MimeType(format);
    return !type.isEmpty() && data->hasFormat(type) ? TRUE : FALSE;
}

BOOL OpenClipboard(owl::TWindow*) {
    if (State().open) return FALSE;
    State().open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    auto& state = State();
    if (!state.open) return FALSE;
    state.open = false;
    for (HGLOBAL block : state.handedOut) GlobalFree(block);
    state.handedOut.clear();
    for (HANDLE picture : state.handedOutPictures) DeleteMetaFile(picture);
    state.handedOutPictures.clear();
    // Qt takes ownership of the object. release() also leaves pending null, so later reads go to
    // the system's clipboard again.
    if (state.pending) QGuiApplication::clipboard()->setMimeData(state.pending.release());
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!State().open) return FALSE;
    State().pending = std::make_unique<QMimeData>();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    if (!State().open) return nullptr;
    const auto block = FindHandleOf<GlobalBlock>(data);
    if (!block) return nullptr;
    if (format == CF_METAFILEPICT) {
        if (!PutPicture(*block)) return nullptr;
    } else {
        const QString type = MimeType(format);
        if (type.isEmpty()) return nullptr;
        Pending().setData(type, QByteArray(block->bytes.data(), static_cast<qsizetype>(block->bytes.size())));
    }
    // The contents have been copied by now, so the block's handle goes. The value returned only
    // tells success and no longer names a block.
    RemoveHandle(data);
    return data;
}

HANDLE GetClipboardData(UINT format) {
    if (!State().open) return nullptr;
    const QMimeData* current = Current();
    if (format == CF_METAFILEPICT) {
        HGLOBAL block = current ? PictureBlock(*current) : nullptr;
        if (block) State().handedOut.push_back(block);
        return block;
    }
    const QString type = MimeType(format);
    if (!current || type.isEmpty() || !current->hasFormat(type)) return nullptr;
    const QByteArray bytes = current->data(type);
    std::vector<char> copy(bytes.begin(), bytes.end());
    // The bytes of the text type need not end in a zero, so one is added: "abc" comes back as a
    // block of 4 bytes.
    if (format == CF_TEXT) copy.push_back('\0');
    HGLOBAL block = NewGlobalBlock(std::move(copy));
    State().handedOut.push_back(block);
    return block;
}
