#include "platform/VirtualKeys.h"

#include <array>
#include <cctype>
#include <string>

namespace quaylo::platform {

namespace {

struct NamedKey
{
    std::uint32_t code;
    std::string_view name;
};

// Keys whose name is not a letter, a digit or F1 to F24.
constexpr NamedKey kNamedKeys[] = {
    {vk::Back, "BkSp"},      {vk::Tab, "Tab"},       {vk::Return, "Enter"},    {vk::Pause, "Pause"},
    {vk::Capital, "CapsLock"}, {vk::Escape, "Esc"},   {vk::Space, "Space"},     {vk::Prior, "PgUp"},
    {vk::Next, "PgDn"},      {vk::End, "End"},       {vk::Home, "Home"},       {vk::Left, "Left"},
    {vk::Up, "Up"},          {vk::Right, "Right"},   {vk::Down, "Down"},       {vk::Snapshot, "PrtSc"},
    {vk::Insert, "Ins"},     {vk::Delete, "Del"},    {vk::LWin, "LWin"},       {vk::RWin, "RWin"},
    {vk::Apps, "Apps"},      {vk::Multiply, "Num *"}, {vk::Add, "Num +"},      {vk::Subtract, "Num -"},
    {vk::Decimal, "Num Del"}, {vk::Divide, "Num /"},  {vk::NumLock, "NumLock"}, {vk::Scroll, "ScrollLock"},
};

const std::array<std::string, 10> kNumpadNames = {"Num 0", "Num 1", "Num 2", "Num 3", "Num 4",
                                                  "Num 5", "Num 6", "Num 7", "Num 8", "Num 9"};
const std::array<std::string, 24> kFunctionNames = [] {
    std::array<std::string, 24> names;
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = "F" + std::to_string(i + 1);
    return names;
}();
const std::array<std::string, 36> kCharacterNames = [] {
    std::array<std::string, 36> names;
    for (std::size_t i = 0; i < 10; ++i)
        names[i] = std::string(1, static_cast<char>('0' + i));
    for (std::size_t i = 0; i < 26; ++i)
        names[10 + i] = std::string(1, static_cast<char>('A' + i));
    return names;
}();

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

std::string_view virtualKeyName(std::uint32_t virtualKey)
{
    if (virtualKey >= '0' && virtualKey <= '9')
        return kCharacterNames[virtualKey - '0'];
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return kCharacterNames[10 + virtualKey - 'A'];
    if (virtualKey >= vk::F1 && virtualKey <= vk::F24)
        return kFunctionNames[virtualKey - vk::F1];
    if (virtualKey >= vk::Numpad0 && virtualKey < vk::Numpad0 + 10)
        return kNumpadNames[virtualKey - vk::Numpad0];
    for (const NamedKey &key : kNamedKeys) {
        if (key.code == virtualKey)
            return key.name;
    }
    return {};
}

std::uint32_t virtualKeyOfName(std::string_view name)
{
    for (std::uint32_t code = 1; code < 0x100; ++code) {
        const std::string_view known = virtualKeyName(code);
        if (!known.empty() && sameName(known, name))
            return code;
    }
    return 0;
}

} // namespace quaylo::platform
