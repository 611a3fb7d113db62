/*
 * Polls for the application's active modal window, hands it to the caller's look, and then closes
 * it if it still shows. The window pointer in Impl is set only while the look runs, and the query
 * methods all go through it, so outside the look they return empty or false values and the actions
 * do nothing.
 */
#include "platform/dialogs/modalwatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace owl {

struct TModalWatch::Impl {
    Look look;
    QTimer timer;
    QWidget* window = nullptr;
    bool seen = false;

    QAbstractButton* Button(const std::string& text) const {
        if (window == nullptr) return nullptr;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            // The mnemonic is removed before comparing, so "&Yes" is found as "Yes". A button
            // hidden inside the window counts as missing.
            if (button->isVisibleTo(window) && button->text().remove(QLatin1Char('&')).toStdString() == text)
                return button;
        }
        return nullptr;
    }
};

TModalWatch::TModalWatch(Look look) : m_impl(std::make_unique<Impl>()) {
    m_impl->look = std::move(look);
    m_impl->timer.setInterval(5);
    // A modal window's exec blocks its caller but runs an event loop, and there this timer still
    // fires. The watch must therefore be made before the window is opened.
    QObject::connect(&m_impl->timer, &QTimer::timeout, &m_impl->timer, [this] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || !window->isVisible()) return;
        // Stopped before any events are processed: they could fire the timer again and start a
        // second look inside the first. It also limits the watch to one window.
        m_impl->timer.stop();
        QApplication::processEvents();  // lets the window finish its layout
        m_impl->window = window;
        m_impl->seen = true;
        if (m_impl->look) m_impl->look(*this);
        m_impl->window = nullptr;
        // A look that pressed OK has closed the window already, with its own answer.
        if (!window->isVisible()) return;
        // Rejecting makes the dialog's exec return as cancelled; a modal window that is no QDialog
        // can only be closed.
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    });
    m_impl->timer.start();
}

TModalWatch::~TModalWatch() = default;

bool TModalWatch::Seen() const {
    return m_impl->seen;
}

std::string TModalWatch::Caption() const {
    return m_impl->window != nullptr ? m_impl->window->windowTitle().toStdString() : std::string();
}

std::string TModalWatch::FaceName() const {
    return m_impl->window != nullptr ? m_impl->window->font().family().toStdString() : std::string();
}

TSize TModalWatch::Size() const {
    return m_impl->window != nullptr ? TSize(m_impl->window->width(), m_impl->window->height()) : TSize();
}

bool TModalWatch::SaveImage(const std::string& path) const {
    return m_impl->window != nullptr && m_impl->window->grab().save(QString::fromStdString(path));
}

bool TModalWatch::HasButton(const std::string& text) const {
    return m_impl->Button(text) != nullptr;
}

bool TModalWatch::IsButtonEnabled(const std::string& text) const {
    // A button that is not there reads as disabled; HasButton tells the two apart.
    const QAbstractButton* button = m_impl->Button(text);
    return button != nullptr && button->isEnabled();
}

void TModalWatch::Click(const std::string& text) const {
    if (QAbstractButton* button = m_impl->Button(text)) {
        button->click();
        // Lets what the click set off, such as a new layout, happen before the look asks its next
        // question.
        QApplication::processEvents();
    }
}

std::vector<std::string> TModalWatch::EditTexts() const {
    std::vector<std::string> texts;
    if (m_impl->window == nullptr) return texts;
    for (const QLineEdit* edit : m_impl->window->findChildren<QLineEdit*>()) {
        if (edit->isVisibleTo(m_impl->window)) texts.push_back(edit->text().toStdString());
    }
    return texts;
}

void TModalWatch::ReplaceEditText(const std::string& from, const std::string& to) const {
    if (m_impl->window == nullptr) return;
    for (QLineEdit* edit : m_impl->window->findChildren<QLineEdit*>()) {
        // Only the first visible field with exactly this text is changed, even when several hold
        // the same.
        if (!edit->isVisibleTo(m_impl->window) || edit->text().toStdString() != from) continue;
        edit->setText(QString::fromStdString(to));
        QApplication::processEvents();
        return;
    }
}

}  // namespace owl
