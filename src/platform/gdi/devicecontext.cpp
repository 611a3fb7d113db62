#include "platform/gdi/devicecontext_p.h"

#include <unordered_map>

namespace owl::gdi {

void DcDeleter::operator()(HDC__* dc) const {
    std::default_delete<HDC__>()(dc);
}

namespace {

void SetDefaultObjects(HDC__& dc) {
    auto& state = dc.state;
    state.pen = FromObject<HPEN>(GetStockObject(BLACK_PEN));
    state.penData = PenData{PS_SOLID, 0, RGB(0, 0, 0)};
    state.brush = FromObject<HBRUSH>(GetStockObject(WHITE_BRUSH));
    state.brushData = BrushData{BS_SOLID, RGB(255, 255, 255)};
    state.font = FromObject<HFONT>(GetStockObject(SYSTEM_FONT));
    GetLogFont(state.font, state.fontData);
}

DcPtr NewDc() {
    return DcPtr(std::make_unique<HDC__>().release());
}

}  // namespace

DcPtr CreateImageDC(std::shared_ptr<QImage> image, const DeviceCaps& caps, ChangeHook changed) {
    auto dc = NewDc();
    dc->image = std::move(image);
    dc->caps = caps;
    dc->changed = std::move(changed);
    SetDefaultObjects(*dc);
    return dc;
}

DcPtr CreateMemoryDC(HDC compatible) {
    auto dc = NewDc();
    dc->image = NewImage(1, 1);
    dc->memory = true;
    if (compatible) {
        dc->caps = compatible->caps;
        // A memory context is always a raster picture, sized by its bitmap.
        dc->caps.technology = DT_RASDISPLAY;
        dc->caps.horzRes = dc->caps.vertRes = dc->caps.horzSize = dc->caps.vertSize = -1;
        dc->caps.physicalWidth = dc->caps.physicalHeight = -1;
        dc->caps.physicalOffsetX = dc->caps.physicalOffsetY = 0;
    }
    SetDefaultObjects(*dc);
    return dc;
}

DcPtr CreatePainterDC(QPainter* painter, const DeviceCaps& caps) {
    auto dc = NewDc();
    dc->painter = painter;
    dc->caps = caps;
    SetDefaultObjects(*dc);
    return dc;
}

namespace {

// Painters belong to the thread that opened them.
std::unordered_map<const QImage*, HeldPainter*>& HeldPainters() {
    thread_local std::unordered_map<const QImage*, HeldPainter*> held;
    return held;
}

}  // namespace

HeldPainter::HeldPainter(std::shared_ptr<QImage> image) : m_image(std::move(image)) {
    if (!m_image || m_image->isNull() || HeldPainters().contains(m_image.get())) return;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(m_image.get())) return;
    m_painter = std::move(painter);
    HeldPainters()[m_image.get()] = this;
}

HeldPainter::~HeldPainter() {
    if (!m_painter) return;
    HeldPainters().erase(m_image.get());
    m_painter->end();
}

HeldPainter* HeldPainterOn(const QImage* image) {
    const auto& held = HeldPainters();
    const auto it = held.find(image);
    return it == held.end() ? nullptr : it->second;
}

}  // namespace owl::gdi
