#pragma once
// The clipboard, shared with other programs and with other running copies of this one.
// Formats: CF_TEXT (text), CF_METAFILEPICT (a picture of a page: other programs receive an SVG
// picture of the picture's size and a PNG image of it) and private formats registered by name,
// whose bytes travel under the type "application/x-zentavo-" + name, so every copy of the
// program finds them under the same number.
//
// Writing: OpenClipboard, EmptyClipboard, SetClipboardData for each format, CloseClipboard
// (which publishes the new contents). Reading: OpenClipboard, GetClipboardData (a block that
// the clipboard owns until CloseClipboard), CloseClipboard.

#include "platform/shell/globalmemory.h"

namespace owl {
class TWindow;
}

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_METAFILEPICT = 3;

// The block's contents for CF_METAFILEPICT. With MM_ANISOTROPIC or MM_ISOTROPIC and positive
// extents, the picture is shown xExt x yExt hundredths of a millimetre large; otherwise at
// the size it was made with.
struct METAFILEPICT {
    LONG mm = 0;
    LONG xExt = 0;
    LONG yExt = 0;
    HANDLE hMF = nullptr;  // from CloseMetaFile
};

// The number of the format with this name (the same for the same name, from 0xC000 up);
// 0 for an empty name.
UINT RegisterClipboardFormatA(const char* name);
BOOL IsClipboardFormatAvailable(UINT format);

// FALSE while the clipboard is already open.
BOOL OpenClipboard(owl::TWindow* owner);
// FALSE when it was not open.
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Hands the block over (the clipboard frees it, and a METAFILEPICT's metafile) and gives it
// back; null, with the block still the caller's, when the clipboard is not open, the format is
// unknown or the block is not a valid one.
HANDLE SetClipboardData(UINT format, HANDLE data);
// A block with the format's bytes (CF_TEXT and private formats), or null. For CF_METAFILEPICT
// a METAFILEPICT whose metafile (GetMetaFileBitsEx gives its SVG) lives until CloseClipboard.
HANDLE GetClipboardData(UINT format);
