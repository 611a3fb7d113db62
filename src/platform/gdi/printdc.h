#pragma once
// owl::TPrintDC: the device context of a printed page. It answers GetDeviceCaps as a printer
// does: HORZRES and VERTRES are the printable area in device pixels, HORZSIZE and VERTSIZE
// the same area in millimetres, LOGPIXELSX and LOGPIXELSY the printer's resolution, and the
// PHYSICAL values the whole sheet. Device (0, 0) is the printable area's top left corner.
// The printer (owl::TPrinter) makes it for a print job.

#include "platform/gdi/dc.h"

namespace owl {

class TPrintDC : public TDC {
public:
    explicit TPrintDC(gdi::DcPtr handle) : TDC(std::move(handle)) {}
};

}  // namespace owl
