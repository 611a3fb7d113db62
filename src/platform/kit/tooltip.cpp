/*
 * Shows tips through one event filter installed on each tool's widget. AddTool maps the widget to
 * a function that gives its text; when Qt announces a tooltip, the filter looks the widget up and
 * calls that function, so the text is current. TextOf answers from the same map and active flag
 * without showing anything.
 */
#include "platform/kit/tooltip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <map>

#include "platform/kit/window_p.h"
#include "platform/kit/textcodec_p.h"

namespace owl {

struct TTooltip::Impl : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto it = tools.find(watched);
        if (it == tools.end()) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const std::string text = active ? it->second() : std::string();
        if (text.empty()) return false;  // the window's own (no tip)
        QToolTip::showText(help->globalPos(), TextFromBytes(text), static_cast<QWidget*>(watched));
        help->accept();
        return true;
    }

    // Keyed by QObject because destroyed() hands over a QObject whose widget part is already gone;
    // only its address is used.
    std::map<const QObject*, std::function<std::string()>> tools;
    bool active = true;
};

TTooltip::TTooltip(TWindow*, bool) : m_impl(std::make_unique<Impl>()) {}

TTooltip::~TTooltip() = default;

void TTooltip::AddTool(TWindow& tool, const std::string& text) {
    AddTool(tool, [text] { return text; });
}

void TTooltip::AddTool(TWindow& tool, std::function<std::string()> textRequest) {
    QWidget* widget = WidgetOf(&tool);
    if (widget == nullptr) return;
    // Replacing a tool swaps just the function below, so the filter and the connection are set up
    // once per widget. With m_impl as context, the connection ends if the tooltip dies before the
    // widget.
    if (m_impl->tools.find(widget) == m_impl->tools.end()) {
        widget->installEventFilter(m_impl.get());
        // The entry goes with the toolkit window.
        QObject::connect(widget, &QObject::destroyed, m_impl.get(),
                         [impl = m_impl.get()](QObject* gone) { impl->tools.erase(gone); });
    }
    m_impl->tools[widget] = std::move(textRequest);
}

void TTooltip::Activate(bool activate) {
    m_impl->active = activate;
}

std::string TTooltip::TextOf(const TWindow& tool) const {
    // A window without a widget is not found, since AddTool stores no null key.
    auto it = m_impl->tools.find(WidgetOf(&tool));
    if (!m_impl->active || it == m_impl->tools.end()) return {};
    return it->second();
}

}  // namespace owl
