#include "platform/linux/X11KeyMap.h"

#include "platform/VirtualKeys.h"

#include <X11/keysym.h>

namespace quaylo::platform {

namespace {

struct KeysymKey
{
    KeySym keysym;
    std::uint32_t virtualKey;
};

// Keys outside the runs of letters, digits, function and keypad keys.
constexpr KeysymKey kKeys[] = {
    {XK_BackSpace, vk::Back},   {XK_Tab, vk::Tab},           {XK_ISO_Left_Tab, vk::Tab},  {XK_Return, vk::Return},
    {XK_KP_Enter, vk::Return},  {XK_Pause, vk::Pause},       {XK_Caps_Lock, vk::Capital}, {XK_Escape, vk::Escape},
    {XK_space, vk::Space},      {XK_Prior, vk::Prior},       {XK_Next, vk::Next},         {XK_End, vk::End},
    {XK_Home, vk::Home},        {XK_Left, vk::Left},         {XK_Up, vk::Up},             {XK_Right, vk::Right},
    {XK_Down, vk::Down},        {XK_Print, vk::Snapshot},    {XK_Insert, vk::Insert},     {XK_Delete, vk::Delete},
    {XK_KP_Delete, vk::Delete}, {XK_Super_L, vk::LWin},      {XK_Super_R, vk::RWin},      {XK_Meta_L, vk::LWin},
    {XK_Meta_R, vk::RWin},      {XK_Menu, vk::Apps},         {XK_KP_Multiply, vk::Multiply}, {XK_KP_Add, vk::Add},
    {XK_KP_Subtract, vk::Subtract}, {XK_KP_Decimal, vk::Decimal}, {XK_KP_Divide, vk::Divide}, {XK_Num_Lock, vk::NumLock},
    {XK_Scroll_Lock, vk::Scroll}, {XK_Shift_L, vk::LShift},  {XK_Shift_R, vk::RShift},   {XK_Control_L, vk::LControl},
    {XK_Control_R, vk::RControl}, {XK_Alt_L, vk::LMenu},     {XK_Alt_R, vk::RMenu},      {XK_ISO_Level3_Shift, vk::RMenu},
};

} // namespace

std::uint32_t virtualKeyOfKeysym(KeySym keysym)
{
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<std::uint32_t>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<std::uint32_t>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<std::uint32_t>('0' + (keysym - XK_0));
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return static_cast<std::uint32_t>(vk::F1 + (keysym - XK_F1));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<std::uint32_t>(vk::Numpad0 + (keysym - XK_KP_0));
    for (const KeysymKey &key : kKeys) {
        if (key.keysym == keysym)
            return key.virtualKey;
    }
    return 0;
}

bool keysymIsVirtualKey(KeySym keysym, std::uint32_t virtualKey)
{
    return virtualKey != 0 && virtualKeyOfKeysym(keysym) == virtualKey;
}

} // namespace quaylo::platform
