/*
 * Builds a plain Qt window and times its first paint. Showing it and entering the event loop lead
 * to paintEvent, which draws, prints the times and queues the quit that lets exec return.
 */
#include "platform/kit/barewindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace owl {

namespace {

class PaintedCentre : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(20, 40, QStringLiteral("Page 1"));
        // Later paints still draw, but do not print or quit again.
        if (m_told) return;
        m_told = true;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // Multiplying before dividing keeps the milliseconds: 123456 ticks at 1000000 per second
        // give 123.
        std::printf("painted %.6f %ld\n", static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9,
                    static_cast<long>(std::clock() * 1000 / CLOCKS_PER_SEC));
        // Output to a pipe is buffered, so the flush makes the line readable at once.
        std::fflush(stdout);
        // The zero timer lets this paint event return before the loop quits.
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }

private:
    bool m_told = false;
};

}  // namespace

int RunBareWindowUntilPainted(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    for (const char* title : {"&File", "&Edit", "&View", "&Settings", "&Tools", "&Player", "&Window", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int item = 0; item < 12; ++item) menu->addAction(QStringLiteral("Item %1").arg(item));
    }
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.setCentralWidget(new PaintedCentre);
    window.resize(1000, 700);
    window.show();
    return application.exec();
}

}  // namespace owl
