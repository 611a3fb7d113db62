#pragma once
// Toolkit buttons whose click is decided by the kit's control, not by the toolkit.

#include <QCheckBox>
#include <QRadioButton>

namespace owl {

class ClickableCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override;
};

class ClickableRadioButton : public QRadioButton {
public:
    explicit ClickableRadioButton(QWidget* parent) : QRadioButton(parent) { setAutoExclusive(false); }

protected:
    void nextCheckState() override;
};

}  // namespace owl
