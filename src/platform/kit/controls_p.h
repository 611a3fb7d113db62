#pragma once
// Toolkit buttons of the kit's button controls.

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

namespace owl {

class TControl;

// Makes button the control's toolkit window: the button shows the control's text, and a click
// sends BN_CLICKED to the control's parent.
void AttachButton(TControl& control, QAbstractButton* button);

// Check boxes and radio buttons whose click is decided by the kit's control, not by the
// toolkit.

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
