#pragma once

#include <windows.h>

#include <vector>

namespace quaylo::platform::win32 {

// The account a process runs under (a TOKEN_USER); empty when its token cannot be read.
std::vector<BYTE> tokenUserOf(HANDLE process);

inline PSID sidOf(const std::vector<BYTE> &tokenUser)
{
    return reinterpret_cast<const TOKEN_USER *>(tokenUser.data())->User.Sid;
}

} // namespace quaylo::platform::win32
