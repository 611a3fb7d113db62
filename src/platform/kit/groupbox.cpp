#include "platform/kit/groupbox.h"

#include <QGroupBox>

#include "platform/kit/window_p.h"

namespace owl {

TGroupBox::TGroupBox(TWindow* parent, int id) : TControl(parent, id) {}

void TGroupBox::MakeWidget() {
    auto* box = new QGroupBox(WidgetOf(GetParent()));
    box->setFocusPolicy(Qt::NoFocus);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    GetImpl().widget = box;
    GetImpl().setText = [box](const QString& text) {
        QString shown = text;
        box->setTitle(shown.remove(QLatin1Char('&')));
        box->setProperty("zt_text", text);
    };
    GetImpl().getText = [box] { return box->property("zt_text").toString(); };
    PlaceWidget();
    box->lower();
}

}  // namespace owl
