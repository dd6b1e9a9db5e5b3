/*
 * Turns a key press into a shortcut number and shows it as text. The key handler first deals with
 * clearing and with plain Tab, then has the key translated and adds a bit for each modifier. Value
 * and text are both set in setShortCut, so they stay in step.
 */
#include "config-editor/HotKeyEdit.h"

#include "lockdown/KeyChords.h"

#include <QKeyEvent>

namespace quaylo {

HotKeyEdit::HotKeyEdit(QWidget *parent) : QLineEdit(parent)
{
    // What is shown comes from the key pressed, never from typing.
    setReadOnly(true);
    // The field takes the focus by click as well as by Tab; without it no key press would arrive.
    setFocusPolicy(Qt::StrongFocus);
}

void HotKeyEdit::setShortCut(TShortCut shortCut)
{
    m_shortCut = shortCut;
    setText(ShortCutText(shortCut));
}

std::uint32_t HotKeyEdit::virtualKeyOf(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<std::uint32_t>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<std::uint32_t>('0' + (qtKey - Qt::Key_0));
    // F1 is 0x70 and the rest follow in order, so F8 gives 0x70 + 7 = 0x77.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<std::uint32_t>(0x70 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Pause: return 0x13;
    // Both Enter keys share one code, so a hot key cannot tell them apart.
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Backspace: return 0x08;
    default: return 0;
    }
}

void HotKeyEdit::keyPressEvent(QKeyEvent *event)
{
    // Other modifier bits are dropped. The keypad's bit would otherwise keep its Delete key from
    // counting as pressed alone.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // With a modifier these two are ordinary keys, so Ctrl+Delete can be a hot key.
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && modifiers == Qt::NoModifier) {
        setShortCut(0);
        return;
    }
    // Tab alone moves on, as in every other field.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && modifiers == Qt::NoModifier) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const std::uint32_t key = virtualKeyOf(event->key());
    // A key with no code or no text leaves the stored value unchanged, and the ignored event can
    // go on to the parent widget.
    if (key == 0 || ShortCutText(static_cast<TShortCut>(key)).isEmpty()) {
        event->ignore();
        return;
    }
    // Ctrl+Alt+F8 becomes 0x77 | 0x4000 | 0x8000 = 0xC077.
    std::uint32_t shortCut = key;
    if (modifiers & Qt::ShiftModifier)
        shortCut |= 0x2000;
    if (modifiers & Qt::ControlModifier)
        shortCut |= 0x4000;
    if (modifiers & Qt::AltModifier)
        shortCut |= 0x8000;
    setShortCut(static_cast<TShortCut>(shortCut));
    event->accept();
}

} // namespace quaylo
