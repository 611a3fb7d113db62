/*
 * Translates keyboard and mouse state both ways between the toolkit and window messages. Letters,
 * digits and function keys are converted by arithmetic, the rest through one table read in either
 * direction. Modifier queries look first at the innermost live TKeyEventModifiers, linked to the
 * outer ones through a file-wide pointer, and otherwise ask the toolkit.
 */
#include "platform/kit/keys_p.h"

#include <QGuiApplication>

#include <array>
#include <utility>

#include "platform/kit/keystate.h"

namespace owl {

namespace {
// Order matters: QtKeyOf takes the first row with a matching virtual key, so VK_TAB gives Key_Tab
// rather than Key_Backtab, and VK_RETURN gives Key_Return.
constexpr std::array<std::pair<int, WORD>, 22> kNamedKeys{{
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},      {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},           {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD},
}};
const Qt::KeyboardModifiers* g_keyEventModifiers = nullptr;
}  // namespace

TKeyEventModifiers::TKeyEventModifiers(Qt::KeyboardModifiers modifiers)
    : m_previous(g_keyEventModifiers), m_modifiers(modifiers) {
    // Points into this object, which is why it can't be copied; nested objects must end in reverse
    // order for the restored pointer to be right.
    g_keyEventModifiers = &m_modifiers;
}

TKeyEventModifiers::~TKeyEventModifiers() {
    g_keyEventModifiers = m_previous;
}

short GetKeyState(int virtualKey) {
    const Qt::KeyboardModifiers modifiers =
        g_keyEventModifiers ? *g_keyEventModifiers : QGuiApplication::queryKeyboardModifiers();
    Qt::KeyboardModifier wanted = Qt::NoModifier;
    if (virtualKey == VK_SHIFT)
        wanted = Qt::ShiftModifier;
    else if (virtualKey == VK_CONTROL)
        wanted = Qt::ControlModifier;
    else if (virtualKey == VK_MENU)
        wanted = Qt::AltModifier;
    const bool down = wanted != Qt::NoModifier && (modifiers & wanted);
    // 0x8000 as a short is -32768, so callers may test for a negative value.
    return down ? static_cast<short>(0x8000) : 0;
}

UINT VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key);  // the same codes
    // Qt::Key_F3 is 2 past Qt::Key_F1 and so gives VK_F1 + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    for (const auto& [qtKey, vk] : kNamedKeys) {
        if (qtKey == key) return vk;
    }
    return 0;
}

Qt::Key QtKeyOf(UINT virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return static_cast<Qt::Key>(virtualKey);
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
        return static_cast<Qt::Key>(Qt::Key_F1 + static_cast<int>(virtualKey - VK_F1));
    for (const auto& [qtKey, vk] : kNamedKeys) {
        if (vk == virtualKey) return static_cast<Qt::Key>(qtKey);
    }
    return Qt::Key_unknown;
}

UINT CharacterOf(const QKeyEvent& event) {
    const int key = event.key();
    // Ctrl+C gives 67 - 65 + 1 = 3, whatever text the event carries.
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>(key - Qt::Key_A + 1);
    const QString text = event.text();
    if (text.isEmpty()) return 0;
    // Only the first UTF-16 unit is passed on.
    return text.at(0).unicode();
}

UINT MouseKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT keys = 0;
    if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
}

}  // namespace owl
