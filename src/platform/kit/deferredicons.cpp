/*
 * Puts a proxy over the application's style that answers the plain question for a tool bar
 * extension arrow with an icon not yet read. That icon's engine keeps the base style and the
 * picture's number, and fetches the real icon the first time something is asked of it. Other icons
 * go straight to the base style.
 */
#include "platform/kit/deferredicons_p.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace owl {

namespace {

// The style's icon, asked of it on first use.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("owl.deferred"); }
    // A copy made before the first use reads the icon for itself; a later one shares what was
    // read.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& Icon() {
        if (!m_read) {
            // Set before asking, so the style is asked once even if it answers with an empty icon.
            m_read = true;
            if (m_style) m_icon = m_style->standardIcon(m_which);
        }
        return m_icon;
    }

    // Becomes null when the style is deleted, for instance when the application gets another one;
    // an icon not read by then stays empty.
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    bool m_read = false;
    QIcon m_icon;
};

class DeferredIconStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        // The extension buttons' arrows: an option or a right-to-left widget would choose
        // another picture, so only the plain question waits.
        const bool extension = which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton;
        if (!extension || option != nullptr || (widget != nullptr && widget->isRightToLeft()) ||
            QGuiApplication::isRightToLeft())
            return QProxyStyle::standardIcon(which, option, widget);
        // The engine gets the base style, not this one: asking this style would only return
        // another deferred icon, without end. The QIcon owns the engine.
        return QIcon(new DeferredIconEngine(baseStyle(), which));
    }
};

}  // namespace

// A new base style is created because the proxy takes ownership of it, while setStyle deletes the
// application's old style. If none can be created, the current style stays.
void DeferStandardIcons() {
    // The style the application would have: the desktop's, or one chosen with -style.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (base == nullptr) return;
    QApplication::setStyle(new DeferredIconStyle(base));
}

}  // namespace owl
