#pragma once

#include "profile/ProfileSections.h"

#include <QLineEdit>

namespace quaylo {

// A field that takes the key combination pressed in it, shown as "Ctrl+Alt+F8". Backspace or
// Delete alone clears it (no hot key). The value is the shortcut form the kiosk stores: the
// virtual key in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
class HotKeyEdit : public QLineEdit
{
public:
    explicit HotKeyEdit(QWidget *parent = nullptr);

    TShortCut shortCut() const { return m_shortCut; }
    void setShortCut(TShortCut shortCut);

    // The Windows virtual key of a Qt key; 0 for keys a hot key cannot use (modifiers alone).
    static std::uint32_t virtualKeyOf(int qtKey);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TShortCut m_shortCut = 0;
};

} // namespace quaylo
