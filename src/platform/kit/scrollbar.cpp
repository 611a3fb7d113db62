#include "platform/kit/scrollbar.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/kit/window_p.h"

namespace owl {

namespace {
QScrollBar* BarOf(const TScrollBar& bar) {
    return qobject_cast<QScrollBar*>(bar.GetImpl().widget.data());
}

int CodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
        return SB_THUMBTRACK;
    default:
        return SB_ENDSCROLL;
    }
}

bool IsStep(int action) {
    return action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderSingleStepAdd ||
           action == QAbstractSlider::SliderPageStepSub || action == QAbstractSlider::SliderPageStepAdd;
}
}  // namespace

TScrollBar::TScrollBar(TWindow* parent, int id) : TControl(parent, id) {}

void TScrollBar::MakeWidget() {
    auto* bar = new QScrollBar((GetStyle() & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, WidgetOf(GetParent()));
    GetImpl().widget = bar;
    Apply();
    QObject::connect(bar, &QScrollBar::actionTriggered, bar, [bar](int action) {
        auto* owner = dynamic_cast<TScrollBar*>(OwnerOf(bar));
        if (owner == nullptr || action == QAbstractSlider::SliderNoAction) return;
        if (IsStep(action)) owner->m_stepped = true;
        owner->m_position = bar->sliderPosition();
        TWindow* parent = owner->GetParent();
        if (!parent) return;
        if (action == QAbstractSlider::SliderMove && !bar->isSliderDown()) {
            // A move with no thumb held (the wheel) is over at once: the thumb is dropped there,
            // or an owner waiting for the end of a drag would wait for ever.
            parent->EvCommand(owner->GetId(), SB_THUMBPOSITION);
            parent->EvCommand(owner->GetId(), SB_ENDSCROLL);
            return;
        }
        parent->EvCommand(owner->GetId(), CodeOf(action));
    });
    // Letting the thumb go drops it where it is and ends the scroll, as the user's release does.
    QObject::connect(bar, &QScrollBar::sliderReleased, bar, [bar] {
        auto* owner = dynamic_cast<TScrollBar*>(OwnerOf(bar));
        if (owner == nullptr || owner->GetParent() == nullptr) return;
        owner->m_position = bar->sliderPosition();
        owner->GetParent()->EvCommand(owner->GetId(), SB_THUMBPOSITION);
        owner->GetParent()->EvCommand(owner->GetId(), SB_ENDSCROLL);
    });
    PlaceWidget();
}

// The toolkit reports the end of a thumb drag only, where a scroll bar ends every scroll of the
// mouse with SB_ENDSCROLL; an owner may act only then (the play position seeks there).
void TScrollBar::EvLButtonUp(UINT modKeys, const TPoint& point) {
    TControl::EvLButtonUp(modKeys, point);
    if (!m_stepped) return;
    m_stepped = false;
    if (GetParent()) GetParent()->EvCommand(GetId(), SB_ENDSCROLL);
}

void TScrollBar::Apply() {
    if (QScrollBar* bar = BarOf(*this)) {
        bar->setRange(m_min, m_max);
        bar->setSingleStep(m_line);
        bar->setPageStep(m_page);
        bar->setValue(m_position);
    }
}

void TScrollBar::SetRange(int min, int max) {
    m_min = std::min(min, max);
    m_max = std::max(min, max);
    m_position = std::clamp(m_position, m_min, m_max);
    Apply();
}

void TScrollBar::GetRange(int& min, int& max) const {
    min = m_min;
    max = m_max;
}

void TScrollBar::SetPosition(int position) {
    m_position = std::clamp(position, m_min, m_max);
    Apply();
}

int TScrollBar::GetPosition() const {
    return m_position;
}

void TScrollBar::SetLineMagnitude(int step) {
    m_line = std::max(1, step);
    Apply();
}

void TScrollBar::SetPageMagnitude(int step) {
    m_page = std::max(1, step);
    Apply();
}

void TScrollBar::UserScroll(int code, int position) {
    SetPosition(position);
    if (GetParent()) GetParent()->EvCommand(GetId(), code);
}

}  // namespace owl
