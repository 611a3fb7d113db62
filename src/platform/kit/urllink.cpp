/*
 * Shows a link as a rich-text label holding a single anchor, which Refresh rebuilds whenever the
 * text or the address is set. The plain text lives in the label's zt_text property, because the
 * label's own text is the generated markup.
 */
#include "platform/kit/urllink.h"

#include <QLabel>

#include "platform/kit/window_p.h"

namespace owl {

TUrlLink::TUrlLink(TWindow* parent, int id) : TControl(parent, id) {}

void TUrlLink::MakeWidget() {
    auto* label = new QLabel(WidgetOf(GetParent()));
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    GetImpl().widget = label;
    GetImpl().setText = [this, label](const QString& text) {
        label->setProperty("zt_text", text);
        Refresh();
    };
    GetImpl().getText = [label] { return label->property("zt_text").toString(); };
    PlaceWidget();
}

void TUrlLink::SetURL(const std::string& url) {
    m_url = url;
    Refresh();
}

std::string TUrlLink::GetURL() const {
    return m_url.empty() ? GetText() : m_url;
}

void TUrlLink::Refresh() {
    auto* label = qobject_cast<QLabel*>(GetImpl().widget.data());
    if (label == nullptr) return;
    const QString text = label->property("zt_text").toString();
    const QString url = QString::fromStdString(GetURL());
    // Both parts are escaped, so a text like a<b shows as typed and a quote in the address cannot
    // end the attribute.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
}

}  // namespace owl
