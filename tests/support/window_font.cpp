/*
 * Asks QFontInfo, since the widget's own font names the family requested, not the one found;
 * without a widget the result is empty.
 */
#include "window_font.h"

#include <QFontInfo>

#include "platform/kit/window_p.h"

namespace zt::test {

std::string ShownFontFamily(const owl::TWindow& window) {
    const QWidget* widget = owl::WidgetOf(&window);
    return widget ? QFontInfo(widget->font()).family().toStdString() : std::string();
}

}  // namespace zt::test
