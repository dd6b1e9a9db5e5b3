#include "core/Md5.h"
#include "lockdown/KeyChords.h"
#include "lockdown/TvnApplicationEvents.h"
#include "lockdown/TvnPassword.h"
#include "lockdown/TvnWinLock.h"
#include "platform/VirtualKeys.h"

#include "support/BusRecorder.h"

#include <gtest/gtest.h>

using namespace quaylo;
namespace vk = platform::vk;

namespace {

// A hook that keeps what it is told and plays key events to its listener.
class FakeHook : public platform::KeyboardHook
{
public:
    bool install() override { return m_installed = true; }
    bool remove() override
    {
        m_installed = false;
        return true;
    }
    bool installed() const override { return m_installed; }
    std::vector<platform::KeyChord> setSwallowed(const std::vector<platform::KeyChord> &chords) override
    {
        swallowed = chords;
        ++updates;
        return {};
    }
    void setListener(Listener listener) override { m_listener = std::move(listener); }
    int eventDescriptor() const override { return -1; }
    void processEvents() override {}
    void play(const platform::KeyEvent &event) { m_listener(event); }

    std::vector<platform::KeyChord> swallowed;
    int updates = 0;

private:
    bool m_installed = false;
    Listener m_listener;
};

constexpr std::uint32_t F2 = vk::F1 + 1, F5 = vk::F1 + 4, F24 = vk::F24;

platform::KeyEvent key(std::uint32_t code, const char *modifiers = "", bool down = true)
{
    const std::string_view m(modifiers);
    return {code, down, m.find('a') != m.npos, m.find('c') != m.npos, m.find('s') != m.npos};
}

} // namespace

TEST(KeyChords, TheLocksDecisionTable)
{
    using F = WinLockFlags;
    struct Case
    {
        const char *what;
        bool active;
        F flags;
        std::vector<TShortCut> hotKeys;
        platform::KeyEvent event;
        bool swallowed;
    };
    F all;
    all.noWinkeys = all.noAltTab = all.noAltEsc = all.noCtrlEsc = all.noCtrlShiftEsc = all.noShiftF10 = all.noAltF4 =
        all.noCtrlAltF12 = all.noCtrlAltDel = true;
    const auto only = [](bool F::*flag) {
        F f;
        f.*flag = true;
        return f;
    };
    const Case cases[] = {
        {"Alt+Tab", true, only(&F::noAltTab), {}, key(vk::Tab, "a"), true},
        {"Shift+Alt+Tab", true, only(&F::noAltTab), {}, key(vk::Tab, "as"), true},
        {"Tab alone", true, only(&F::noAltTab), {}, key(vk::Tab), false},
        {"Tab released while Alt is held", true, only(&F::noAltTab), {}, key(vk::Tab, "a", false), true},
        {"Alt+Esc", true, only(&F::noAltEsc), {}, key(vk::Escape, "a"), true},
        {"Ctrl+Esc", true, only(&F::noCtrlEsc), {}, key(vk::Escape, "c"), true},
        {"Ctrl+Shift+Esc by the Ctrl+Esc switch", true, only(&F::noCtrlEsc), {}, key(vk::Escape, "cs"), true},
        {"Ctrl+Shift+Esc", true, only(&F::noCtrlShiftEsc), {}, key(vk::Escape, "cs"), true},
        {"Ctrl+Esc needs its own switch", true, only(&F::noCtrlShiftEsc), {}, key(vk::Escape, "c"), false},
        {"Shift+F10", true, only(&F::noShiftF10), {}, key(vk::F10, "s"), true},
        {"F10 alone", true, only(&F::noShiftF10), {}, key(vk::F10), false},
        {"Alt+F4", true, only(&F::noAltF4), {}, key(vk::F4, "a"), true},
        {"F4 alone", true, all, {}, key(vk::F4), false},
        {"Ctrl+Alt+F12", true, only(&F::noCtrlAltF12), {}, key(vk::F12, "ca"), true},
        {"Ctrl+F12", true, only(&F::noCtrlAltF12), {}, key(vk::F12, "c"), false},
        {"left Windows key", true, only(&F::noWinkeys), {}, key(vk::LWin), true},
        {"right Windows key with Shift", true, only(&F::noWinkeys), {}, key(vk::RWin, "s"), true},
        {"Ctrl+Alt+Del as a key combination", true, only(&F::noCtrlAltDel), {}, key(vk::Delete, "ca"), true},
        {"hot key Ctrl+F5", true, {}, {0x4000 | F5}, key(F5, "c"), true},
        {"hot key Ctrl+F5 takes Ctrl+Shift+F5", true, {}, {0x4000 | F5}, key(F5, "cs"), true},
        {"hot key Ctrl+F5 leaves F5", true, {}, {0x4000 | F5}, key(F5), false},
        {"hot keys F1 and F2: F2", true, {}, {vk::F1, F2}, key(F2), true},
        {"hot keys F2 and F1: F1", true, {}, {F2, vk::F1}, key(vk::F1), true},
        {"inactive", false, all, {vk::F1}, key(vk::Tab, "a"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chordsTake(lockChords(c.active, c.flags, c.hotKeys), c.event), c.swallowed) << c.what;
}

TEST(KeyChords, ShortCutTextBothWays)
{
    const std::pair<TShortCut, const char *> cases[] = {
        {0x4000 | F5, "Ctrl+F5"}, {0x2000 | 0x8000 | 'A', "Shift+Alt+A"}, {vk::Tab, "Tab"},
        {0x4000 | 0x8000 | vk::Delete, "Ctrl+Alt+Del"}, {0x4000 | vk::Add, "Ctrl+Num +"}, {F24, "F24"},
    };
    for (const auto &[shortCut, text] : cases) {
        EXPECT_EQ(ShortCutText(shortCut), QLatin1String(text));
        EXPECT_EQ(TextToShortCut(QLatin1String(text)), shortCut) << text;
    }
    EXPECT_EQ(ShortCutText(0), QString());
    EXPECT_EQ(TextToShortCut(QStringLiteral("ctrl+f5")), 0x4000 | F5);
    EXPECT_EQ(TextToShortCut(QStringLiteral("Hyper+F5")), 0);
    EXPECT_EQ(TextToShortCut(QStringLiteral("Ctrl+")), 0);
}

TEST(WinLock, HandsTheHookItsChordsAndAsksForCtrlAltDelOncePerChange)
{
    auto hook = std::make_unique<FakeHook>();
    FakeHook &fake = *hook;
    TvnApplicationEvents events(std::move(hook));
    BusRecorder bus;
    TvnWinLock lock(nullptr, &events);
    lock.setNoCtrlAltDel(true);
    lock.LockAll();
    EXPECT_TRUE(fake.swallowed.empty()); // nothing while loading
    EXPECT_TRUE(bus.codes.empty());
    lock.Loaded();
    EXPECT_EQ(bus.codes, (std::vector<std::uint32_t>{bus::BlockCtrlAltDel}));
    EXPECT_EQ(fake.swallowed.size(), 10U); // both Windows keys, seven combinations, Ctrl+Alt+Del

    bus.codes.clear();
    lock.setActive(false);
    EXPECT_TRUE(fake.swallowed.empty());
    lock.setActive(false);
    lock.setActive(true);
    lock.setActive(true);
    EXPECT_EQ(bus.codes, (std::vector<std::uint32_t>{bus::AllowCtrlAltDel, bus::BlockCtrlAltDel}));
    bus.codes.clear();
    lock.setNoCtrlAltDel(false);
    lock.setNoCtrlAltDel(false);
    lock.LockAll();
    EXPECT_EQ(bus.codes, (std::vector<std::uint32_t>{bus::AllowCtrlAltDel, bus::BlockCtrlAltDel}));

    const int updates = fake.updates;
    lock.LockAll(); // nothing changes: the hook is not bothered
    EXPECT_EQ(fake.updates, updates);

    // Bus 43 installs the hook, 8 removes it; every listener hears every key.
    BroadcastBusMessage(bus::InstallKeyboardHook);
    EXPECT_TRUE(fake.installed());
    std::vector<std::uint32_t> heard;
    const auto first = events.addKeyListener([&](const platform::KeyEvent &e) { heard.push_back(e.virtualKey); });
    {
        const auto second = events.addKeyListener([&](const platform::KeyEvent &e) { heard.push_back(e.virtualKey + 1000); });
        fake.play(key(vk::Tab, "a"));
    }
    fake.play(key('A'));
    EXPECT_EQ(heard, (std::vector<std::uint32_t>{vk::Tab, vk::Tab + 1000, 'A'}));
    BroadcastBusMessage(bus::QuitProgram);
    EXPECT_FALSE(fake.installed());
}

TEST(AdministratorPassword, TheHotKeyFiresOnceOnItsFirstPressFromTheDisplaysKeyStream)
{
    auto hook = std::make_unique<FakeHook>();
    FakeHook &fake = *hook;
    TvnApplicationEvents events(std::move(hook));
    TvnPassword password(nullptr, &events);
    password.Password.Enabled = true;
    password.Password.HotKey = 0xC077; // Ctrl+Alt+F8
    int fired = 0;
    password.OnExecute = [&](TvnPassword &) { ++fired; };
    constexpr std::uint32_t F8 = vk::F1 + 7;

    fake.play(key(F8, "ca"));
    EXPECT_EQ(fired, 1);
    fake.play(key(F8, "ca")); // held: the keyboard repeats it
    fake.play(key(F8, "ca", false)); // released
    EXPECT_EQ(fired, 1);
    fake.play(key(F8, "cas")); // pressed again, with Shift as well
    EXPECT_EQ(fired, 2);
    fake.play(key(F8, "cas", false));
    fake.play(key(F8, "c")); // without Alt
    fake.play(key(F8, "c", false));
    fake.play(key(F8));
    fake.play(key(F8, "", false));
    EXPECT_EQ(fired, 2);
    password.Password.Enabled = false;
    fake.play(key(F8, "ca"));
    EXPECT_EQ(fired, 2);

    password.Password.Password = md5Hex(QStringLiteral("geheim"));
    EXPECT_TRUE(password.CheckPassword(QStringLiteral(" geheim ")));
    EXPECT_FALSE(password.CheckPassword(QStringLiteral("GEHEIM")));
}
