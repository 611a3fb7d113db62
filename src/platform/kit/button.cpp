#include "platform/kit/button.h"

#include <QPushButton>

#include "platform/kit/controls_p.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {
// An owner-drawn button: it shows only what its control paints, never the toolkit's pressed,
// hover or focus looks, while clicks still reach the parent as usual.
class OwnerDrawnButton : public QPushButton {
public:
    explicit OwnerDrawnButton(QWidget* parent) : QPushButton(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent* event) override { PaintThroughOwner(this, event); }
};
}  // namespace

TButton::TButton(TWindow* parent, int id) : TControl(parent, id) {}

void TButton::MakeWidget() {
    if ((GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW) {
        AttachButton(*this, new OwnerDrawnButton(WidgetOf(GetParent())));
        PlaceWidget();
        return;
    }
    auto* button = new QPushButton(WidgetOf(GetParent()));
    AttachButton(*this, button);
    button->setAutoDefault(true);
    button->setDefault((GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    PlaceWidget();
}

bool TButton::IsDefault() const {
    auto* button = qobject_cast<QPushButton*>(GetImpl().widget.data());
    return button != nullptr ? button->isDefault() : (GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

}  // namespace owl
