#include "platform/kit/scrollbar.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/kit/window_p.h"

namespace owl {

namespace {
QScrollBar* BarOf(const TScrollBar& bar) { return qobject_cast<QScrollBar*>(bar.GetImpl().widget.data()); }

int CodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return SB_ENDSCROLL;
    }
}
}  // namespace

TScrollBar::TScrollBar(TWindow* parent, int id) : TControl(parent, id) {}

void TScrollBar::MakeWidget() {
    auto* bar = new QScrollBar((GetStyle() & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, WidgetOf(GetParent()));
    GetImpl().widget = bar;
    Apply();
    QObject::connect(bar, &QScrollBar::actionTriggered, bar, [bar](int action) {
        auto* owner = dynamic_cast<TScrollBar*>(OwnerOf(bar));
        if (owner == nullptr || action == QAbstractSlider::SliderNoAction)
            return;
        owner->position_ = bar->sliderPosition();
        if (owner->GetParent())
            owner->GetParent()->EvCommand(owner->GetId(), CodeOf(action));
    });
    PlaceWidget();
}

void TScrollBar::Apply() {
    if (QScrollBar* bar = BarOf(*this)) {
        bar->setRange(min_, max_);
        bar->setSingleStep(line_);
        bar->setPageStep(page_);
        bar->setValue(position_);
    }
}

void TScrollBar::SetRange(int min, int max) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
    Apply();
}

void TScrollBar::GetRange(int& min, int& max) const {
    min = min_;
    max = max_;
}

void TScrollBar::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    Apply();
}

int TScrollBar::GetPosition() const { return position_; }

void TScrollBar::SetLineMagnitude(int step) {
    line_ = std::max(1, step);
    Apply();
}

void TScrollBar::SetPageMagnitude(int step) {
    page_ = std::max(1, step);
    Apply();
}

void TScrollBar::UserScroll(int code, int position) {
    SetPosition(position);
    if (GetParent())
        GetParent()->EvCommand(GetId(), code);
}

}  // namespace owl
