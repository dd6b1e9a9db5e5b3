#pragma once

#include <string>

namespace quaylo::platform::win32 {

std::wstring toWide(const std::string &utf8);
std::string toUtf8(const wchar_t *wide, std::size_t length);
inline std::string toUtf8(const std::wstring &wide)
{
    return toUtf8(wide.data(), wide.size());
}

} // namespace quaylo::platform::win32
