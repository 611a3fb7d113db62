#include "platform/dialogs/modalwatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace owl {

struct TModalWatch::Impl {
    Look look;
    QTimer timer;
    QWidget* window = nullptr;
    bool seen = false;

    QAbstractButton* Button(const std::string& text) const {
        if (window == nullptr)
            return nullptr;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(window) && button->text().remove(QLatin1Char('&')).toStdString() == text)
                return button;
        }
        return nullptr;
    }
};

TModalWatch::TModalWatch(Look look) : impl_(std::make_unique<Impl>()) {
    impl_->look = std::move(look);
    impl_->timer.setInterval(5);
    QObject::connect(&impl_->timer, &QTimer::timeout, &impl_->timer, [this] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || !window->isVisible())
            return;
        impl_->timer.stop();
        QApplication::processEvents();  // lets the window finish its layout
        impl_->window = window;
        impl_->seen = true;
        if (impl_->look)
            impl_->look(*this);
        impl_->window = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    });
    impl_->timer.start();
}

TModalWatch::~TModalWatch() = default;

bool TModalWatch::Seen() const { return impl_->seen; }

std::string TModalWatch::Caption() const {
    return impl_->window != nullptr ? impl_->window->windowTitle().toStdString() : std::string();
}

std::string TModalWatch::FaceName() const {
    return impl_->window != nullptr ? impl_->window->font().family().toStdString() : std::string();
}

TSize TModalWatch::Size() const {
    return impl_->window != nullptr ? TSize(impl_->window->width(), impl_->window->height()) : TSize();
}

bool TModalWatch::SaveImage(const std::string& path) const {
    return impl_->window != nullptr && impl_->window->grab().save(QString::fromStdString(path));
}

bool TModalWatch::HasButton(const std::string& text) const { return impl_->Button(text) != nullptr; }

bool TModalWatch::IsButtonEnabled(const std::string& text) const {
    const QAbstractButton* button = impl_->Button(text);
    return button != nullptr && button->isEnabled();
}

void TModalWatch::Click(const std::string& text) const {
    if (QAbstractButton* button = impl_->Button(text)) {
        button->click();
        QApplication::processEvents();
    }
}

}  // namespace owl
