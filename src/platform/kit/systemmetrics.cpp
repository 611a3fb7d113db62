/*
 * Answers Windows-style metric and setting queries from Qt: screen sizes come from the primary
 * screen, bar and caption sizes from the application style. Without a screen or a style the answer
 * is an empty rectangle or 0.
 */
#include "platform/kit/systemmetrics.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

namespace owl {

namespace {
int StyleMetric(QStyle::PixelMetric metric) {
    const QStyle* style = QApplication::style();
    return style ? style->pixelMetric(metric) : 0;
}
}  // namespace

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return GetDesktopWindowRect().Width();
    case SM_CYSCREEN:
        return GetDesktopWindowRect().Height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return StyleMetric(QStyle::PM_ScrollBarExtent);
    case SM_CXHSCROLL:
        // The arrow button of a horizontal bar is as wide as the bar is high.
        return StyleMetric(QStyle::PM_ScrollBarExtent);
    case SM_CYCAPTION:
        return StyleMetric(QStyle::PM_TitleBarHeight);
    default:
        return 0;
    }
}

bool SystemParametersInfo(UINT action, UINT, void* value, UINT) {
    // A refused call leaves *value untouched, so a caller can preset a default.
    if (action != SPI_GETWHEELSCROLLLINES || value == nullptr) return false;
    *static_cast<UINT*>(value) = static_cast<UINT>(QApplication::wheelScrollLines());
    return true;
}

TRect GetDesktopWindowRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect g = screen->geometry();
    // QRect::right() is left + width - 1, so the edges are computed from the size: 1920 pixels
    // starting at 0 give a right edge of 1920.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

}  // namespace owl
