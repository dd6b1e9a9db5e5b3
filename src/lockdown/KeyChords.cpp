#include "lockdown/KeyChords.h"

#include "platform/VirtualKeys.h"

#include <QStringList>

#include <algorithm>

namespace quaylo {

namespace vk = platform::vk;
using platform::KeyChord;

namespace {
constexpr TShortCut ShiftBit = 0x2000, CtrlBit = 0x4000, AltBit = 0x8000;
} // namespace

KeyChord chordOfShortCut(TShortCut shortCut)
{
    return {static_cast<std::uint32_t>(shortCut & 0xFF), (shortCut & AltBit) != 0, (shortCut & CtrlBit) != 0,
            (shortCut & ShiftBit) != 0};
}

TShortCut shortCutOfChord(const KeyChord &chord)
{
    return static_cast<TShortCut>((chord.virtualKey & 0xFF) | (chord.shift ? ShiftBit : 0) | (chord.ctrl ? CtrlBit : 0)
                                  | (chord.alt ? AltBit : 0));
}

QString ShortCutText(TShortCut shortCut)
{
    const KeyChord chord = chordOfShortCut(shortCut);
    const std::string_view key = platform::virtualKeyName(chord.virtualKey);
    if (key.empty())
        return {};
    QString text;
    if (chord.shift)
        text += QStringLiteral("Shift+");
    if (chord.ctrl)
        text += QStringLiteral("Ctrl+");
    if (chord.alt)
        text += QStringLiteral("Alt+");
    return text + QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

TShortCut TextToShortCut(const QString &text)
{
    QStringList parts = text.split(u'+');
    if (parts.isEmpty())
        return 0;
    // "Num +": a key whose name ends with the separator.
    if (text.endsWith(QStringLiteral("++")) || (parts.size() > 1 && parts.back().isEmpty())) {
        parts.removeLast();
        parts.back() += u'+';
    }
    const QByteArray keyName = parts.takeLast().trimmed().toLatin1();
    const std::uint32_t key = platform::virtualKeyOfName(std::string_view(keyName.constData(), static_cast<std::size_t>(keyName.size())));
    if (key == 0)
        return 0;
    TShortCut shortCut = static_cast<TShortCut>(key);
    for (const QString &part : parts) {
        const QString modifier = part.trimmed();
        if (modifier.compare(u"Shift", Qt::CaseInsensitive) == 0)
            shortCut |= ShiftBit;
        else if (modifier.compare(u"Ctrl", Qt::CaseInsensitive) == 0)
            shortCut |= CtrlBit;
        else if (modifier.compare(u"Alt", Qt::CaseInsensitive) == 0)
            shortCut |= AltBit;
        else
            return 0;
    }
    return shortCut;
}

std::vector<KeyChord> lockChords(bool active, const WinLockFlags &flags, const std::vector<TShortCut> &hotKeys)
{
    std::vector<KeyChord> chords;
    if (!active)
        return chords;
    const struct
    {
        bool WinLockFlags::*flag;
        KeyChord chord;
    } table[] = {
        {&WinLockFlags::noWinkeys, {vk::LWin}},
        {&WinLockFlags::noWinkeys, {vk::RWin}},
        {&WinLockFlags::noAltTab, {vk::Tab, true}},
        {&WinLockFlags::noAltEsc, {vk::Escape, true}},
        {&WinLockFlags::noCtrlEsc, {vk::Escape, false, true}},
        {&WinLockFlags::noCtrlShiftEsc, {vk::Escape, false, true, true}},
        {&WinLockFlags::noShiftF10, {vk::F10, false, false, true}},
        {&WinLockFlags::noAltF4, {vk::F4, true}},
        {&WinLockFlags::noCtrlAltF12, {vk::F12, true, true}},
        {&WinLockFlags::noCtrlAltDel, {vk::Delete, true, true}},
    };
    for (const auto &row : table) {
        if (flags.*row.flag)
            chords.push_back(row.chord);
    }
    for (const TShortCut hotKey : hotKeys) {
        const KeyChord chord = chordOfShortCut(hotKey);
        if (chord.virtualKey != 0 && std::find(chords.begin(), chords.end(), chord) == chords.end())
            chords.push_back(chord);
    }
    return chords;
}

bool chordsTake(const std::vector<KeyChord> &chords, const platform::KeyEvent &event)
{
    return std::any_of(chords.begin(), chords.end(), [&](const KeyChord &chord) { return platform::chordTakes(chord, event); });
}

} // namespace quaylo
