#include "platform/Accounts.h"

#include "platform/win32/Utf16.h"

#include <windows.h>
#include <lm.h>

namespace quaylo::platform {

namespace {

// Through the account API, so the password never stands on a command line.
class NetAccounts : public Accounts
{
public:
    std::vector<std::string> enabledAccounts() override
    {
        std::vector<std::string> names;
        DWORD resume = 0;
        NET_API_STATUS status = 0;
        do {
            BYTE *buffer = nullptr;
            DWORD read = 0, total = 0;
            status = NetUserEnum(nullptr, 1, 0, &buffer, MAX_PREFERRED_LENGTH, &read, &total, &resume);
            if (status != NERR_Success && status != ERROR_MORE_DATA)
                break;
            const auto *users = reinterpret_cast<const USER_INFO_1 *>(buffer);
            for (DWORD i = 0; i < read; ++i) {
                if (!(users[i].usri1_flags & UF_ACCOUNTDISABLE))
                    names.push_back(win32::toUtf8(users[i].usri1_name, wcslen(users[i].usri1_name)));
            }
            NetApiBufferFree(buffer);
        } while (status == ERROR_MORE_DATA);
        return names;
    }

    bool makeKioskAccount(const std::string &name, const std::string &password, std::string &error) override
    {
        if (!isAccountName(name)) {
            error = "not an account name: " + name;
            return false;
        }
        std::wstring wideName = win32::toWide(name);
        std::wstring widePassword = win32::toWide(password);
        const DWORD flags = UF_SCRIPT | UF_DONT_EXPIRE_PASSWD | UF_PASSWD_CANT_CHANGE;
        USER_INFO_1 user{};
        user.usri1_name = wideName.data();
        user.usri1_password = widePassword.data();
        user.usri1_priv = USER_PRIV_USER;
        user.usri1_flags = flags;
        NET_API_STATUS status = NetUserAdd(nullptr, 1, reinterpret_cast<BYTE *>(&user), nullptr);
        if (status == NERR_UserExists) {
            USER_INFO_1003 newPassword{widePassword.data()};
            USER_INFO_1008 newFlags{flags};
            status = NetUserSetInfo(nullptr, wideName.c_str(), 1003, reinterpret_cast<BYTE *>(&newPassword), nullptr);
            if (status == NERR_Success)
                status = NetUserSetInfo(nullptr, wideName.c_str(), 1008, reinterpret_cast<BYTE *>(&newFlags), nullptr);
        }
        if (status != NERR_Success)
            error = "the account " + name + " could not be made (error " + std::to_string(status) + ")";
        return status == NERR_Success;
    }
};

} // namespace

std::unique_ptr<Accounts> openAccounts()
{
    return std::make_unique<NetAccounts>();
}

std::optional<std::string> accountId(const std::string &)
{
    return std::nullopt;
}

} // namespace quaylo::platform
