/*
 * Builds a device context that has capabilities but no picture, and gives it the address of this
 * object's mark list. TakeMarks hands the gathered marks over and leaves the list empty for the
 * next round.
 */
#include "platform/gdi/inkrecorder.h"

#include "platform/gdi/devicecontext_p.h"

namespace owl {

namespace {

// No picture behind it: every drawing call is measured and none is painted.
gdi::DcPtr MakeRecordingDc(int widthMillimetres, int heightMillimetres, int pixelsPerMillimetre) {
    gdi::DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    // Pixels per inch, rounded to nearest: 8 pixels to a millimetre give 203.2, kept as 203.
    caps.logPixelsX = caps.logPixelsY = static_cast<int>(pixelsPerMillimetre * 25.4 + 0.5);
    caps.horzRes = caps.physicalWidth = widthMillimetres * pixelsPerMillimetre;
    caps.vertRes = caps.physicalHeight = heightMillimetres * pixelsPerMillimetre;
    caps.horzSize = widthMillimetres;
    caps.vertSize = heightMillimetres;
    return gdi::CreateImageDC(nullptr, caps);
}

}  // namespace

TInkRecordingDC::TInkRecordingDC(int widthMillimetres, int heightMillimetres, int pixelsPerMillimetre)
    : TDC(MakeRecordingDc(widthMillimetres, heightMillimetres, pixelsPerMillimetre)) {
    GetHDC()->inkMarks = &m_marks;
}

std::vector<TInkMark> TInkRecordingDC::TakeMarks() {
    std::vector<TInkMark> marks;
    // Swapping the contents leaves m_marks at the address the context holds.
    marks.swap(m_marks);
    return marks;
}

}  // namespace owl
