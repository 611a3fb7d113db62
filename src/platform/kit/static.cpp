/*
 * Builds the QLabel behind a static control and fills it with text or a picture, depending on the
 * style. MakeWidget installs the text hooks for text kinds only. For picture kinds it asks the
 * shared resolver for an image file once the label is placed, and falls back to a numbered bitmap
 * resource when no path comes back. The resolver is consulted only while a widget is being made,
 * so it has to be set before that.
 */
#include "platform/kit/static.h"

#include <QLabel>
#include <QPixmap>

#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/gdiobject_p.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {
// Created on first use, so it can be set even during static initialisation.
TPictureResolver& Resolver() {
    static TPictureResolver resolver;
    return resolver;
}
}  // namespace

void SetPictureResolver(TPictureResolver resolver) {
    Resolver() = std::move(resolver);
}

TStatic::TStatic(TWindow* parent, int id, int textLimit) : TControl(parent, id), m_textLimit(textLimit) {}

void TStatic::MakeWidget() {
    auto* label = new QLabel(WidgetOf(GetParent()));
    const DWORD style = GetStyle();
    const DWORD kind = style & SS_TYPEMASK;
    if (kind == SS_CENTER)
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    else if (kind == SS_RIGHT)
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    else
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (style & SS_SUNKEN) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
    label->setTextFormat(Qt::PlainText);
    const bool picture = kind == SS_BITMAP || kind == SS_ICON;
    auto& impl = GetImpl();
    impl.widget = label;
    if (!picture) {
        // The ampersand marks the access key, as in every control text.
        impl.setText = [label](const QString& text) {
            QString shown = text;
            // Doubled ampersands are parked as \x01 so that removing the single ones spares them:
            // "Cut && &Paste" shows as "Cut & Paste".
            shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            shown.remove(QLatin1Char('&'));
            shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
            label->setText(shown);
            // The label holds the stripped text, so the full one is kept here for getText to
            // return with its ampersands.
            label->setProperty("zt_text", text);
        };
        impl.getText = [label] { return label->property("zt_text").toString(); };
    }
    PlaceWidget();
    if (picture && GetTemplate() != nullptr && GetTemplate()->text != nullptr) {
        const std::string name = GetTemplate()->text;
        const std::string path = Resolver() ? Resolver()(name) : std::string();
        if (!path.empty())
            SetImage(path);
        else
            ShowBitmapResource(name);
    }
}

// A picture named by a number is the bitmap resource of that id.
void TStatic::ShowBitmapResource(const std::string& name) {
    // At most nine digits, so that std::stoi cannot overflow an int and throw: 999999999 still
    // fits.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name.size() > 9) return;
    const auto bitmap = LoadBitmapResource(std::stoi(name));
    auto* label = qobject_cast<QLabel*>(GetImpl().widget.data());
    const auto image = bitmap ? gdi::ImageOf(*bitmap) : nullptr;
    if (label != nullptr && image) label->setPixmap(QPixmap::fromImage(*image));
}

bool TStatic::SetImage(const std::string& path) {
    auto* label = qobject_cast<QLabel*>(GetImpl().widget.data());
    QPixmap pixmap;
    // Loading into a local pixmap first leaves the present picture in place when the file cannot
    // be read.
    if (label == nullptr || !pixmap.load(QString::fromStdString(path))) return false;
    label->setPixmap(pixmap);
    return true;
}

bool TStatic::HasImage() const {
    auto* label = qobject_cast<QLabel*>(GetImpl().widget.data());
    return label != nullptr && !label->pixmap().isNull();
}

}  // namespace owl
