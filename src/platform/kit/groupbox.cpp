#include "platform/kit/groupbox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "platform/kit/window_p.h"

namespace owl {

namespace {

// Drawn as the dialogs of the original design expect: the rectangle is the frame's outer
// edge below the title's middle, and the title sits on the top line near its left end, so
// that the controls the template places inside the rectangle sit inside the frame.
class GroupFrame : public QWidget {
public:
    explicit GroupFrame(QWidget* parent) : QWidget(parent) {}

    void SetTitle(const QString& title) {
        m_title = title;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int top = metrics.height() / 2;
        const QRect frame = rect().adjusted(0, top, -1, -1);
        // An etched line: the shadow, with the light one pixel below and to the right.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.adjusted(1, 1, 0, 0));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        if (m_title.isEmpty()) return;
        // The title starts one average character in, with a small gap on either side.
        const int gap = 2;
        const int left = metrics.averageCharWidth() + 2;
        const int width = std::min(metrics.horizontalAdvance(m_title), rect().width() - left - 2 * gap);
        if (width <= 0) return;
        const QRect titleRect(left, 0, width + 2 * gap, metrics.height());
        painter.fillRect(titleRect, palette().color(QPalette::Window));
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(titleRect.adjusted(gap, 0, -gap, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         m_title);
    }

private:
    QString m_title;
};

}  // namespace

TGroupBox::TGroupBox(TWindow* parent, int id) : TControl(parent, id) {}

void TGroupBox::MakeWidget() {
    auto* box = new GroupFrame(WidgetOf(GetParent()));
    box->setFocusPolicy(Qt::NoFocus);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    GetImpl().widget = box;
    GetImpl().setText = [box](const QString& text) {
        QString shown = text;
        box->SetTitle(shown.remove(QLatin1Char('&')));
        box->setProperty("zt_text", text);
    };
    GetImpl().getText = [box] { return box->property("zt_text").toString(); };
    PlaceWidget();
    box->lower();
}

}  // namespace owl
