#pragma once
// Between the toolkit's keys, buttons and modifiers and the virtual keys, characters and
// MK_ flags of the window messages.

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/kit/windefs.h"

namespace owl {

// The virtual key of a key event (0 for a key without one).
UINT VirtualKeyOf(const QKeyEvent& event);
// The toolkit key of a virtual key (Qt::Key_unknown without one).
Qt::Key QtKeyOf(UINT virtualKey);
// The character a key event types, as the message gives it (control characters for
// Ctrl+letter); 0 when it types none.
UINT CharacterOf(const QKeyEvent& event);
// The MK_ flags of buttons held and modifiers down.
UINT MouseKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// While it lives, GetKeyState answers from the modifiers of the key event being handled:
// an event sent by a program need not change the toolkit's idea of the keyboard.
class TKeyEventModifiers {
public:
    explicit TKeyEventModifiers(Qt::KeyboardModifiers modifiers);
    ~TKeyEventModifiers();
    TKeyEventModifiers(const TKeyEventModifiers&) = delete;
    TKeyEventModifiers& operator=(const TKeyEventModifiers&) = delete;

private:
    const Qt::KeyboardModifiers* m_previous;
    Qt::KeyboardModifiers m_modifiers;
};

}  // namespace owl
