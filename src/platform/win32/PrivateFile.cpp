#include "platform/PrivateFile.h"

#include "platform/win32/TokenUser.h"
#include "platform/win32/Utf16.h"

#include <windows.h>

#include <aclapi.h>

#include <memory>
#include <vector>

namespace quaylo::platform {

namespace {

std::string lastError(const char *what)
{
    return std::string(what) + " failed with error " + std::to_string(GetLastError());
}

struct LocalFreeDeleter
{
    void operator()(void *p) const { LocalFree(p); }
};

} // namespace

bool writePrivateFile(const std::string &path, const std::string &content, std::string &error)
{
    std::vector<BYTE> user = win32::tokenUserOf(GetCurrentProcess());
    if (user.empty()) {
        error = lastError("reading this account");
        return false;
    }
    // One entry, for this account; none inherited from the folder.
    EXPLICIT_ACCESSW access{};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = static_cast<LPWSTR>(win32::sidOf(user));
    PACL rawAcl = nullptr;
    if (SetEntriesInAclW(1, &access, nullptr, &rawAcl) != ERROR_SUCCESS) {
        error = "making the access list failed";
        return false;
    }
    const std::unique_ptr<ACL, LocalFreeDeleter> acl(rawAcl);
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION)
        || !SetSecurityDescriptorDacl(&descriptor, TRUE, acl.get(), FALSE)
        || !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
        error = lastError("making the file's security");
        return false;
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    const std::wstring file = win32::toWide(path);
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE | WRITE_DAC, 0, &attributes, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastError("creating the file");
        return false;
    }
    // A file that was there keeps its own list otherwise.
    bool written =
        SetSecurityInfo(handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                        nullptr, nullptr, acl.get(), nullptr)
        == ERROR_SUCCESS;
    if (!written)
        error = "setting the file's access list failed";
    DWORD done = 0;
    if (written && !content.empty()
        && (!WriteFile(handle, content.data(), static_cast<DWORD>(content.size()), &done, nullptr)
            || done != content.size())) {
        error = lastError("writing the file");
        written = false;
    }
    CloseHandle(handle);
    return written;
}

bool isPrivateFile(const std::string &path)
{
    std::vector<BYTE> user = win32::tokenUserOf(GetCurrentProcess());
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR rawDescriptor = nullptr;
    if (user.empty()
        || GetNamedSecurityInfoW(win32::toWide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                 nullptr, &dacl, nullptr, &rawDescriptor)
               != ERROR_SUCCESS)
        return false;
    const std::unique_ptr<void, LocalFreeDeleter> descriptor(rawDescriptor);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!dacl || !GetSecurityDescriptorControl(descriptor.get(), &control, &revision) || !(control & SE_DACL_PROTECTED))
        return false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void *ace = nullptr;
        if (!GetAce(dacl, i, &ace))
            return false;
        const auto *header = static_cast<ACE_HEADER *>(ace);
        if (header->AceType == ACCESS_ALLOWED_ACE_TYPE
            && !EqualSid(reinterpret_cast<PSID>(&static_cast<ACCESS_ALLOWED_ACE *>(ace)->SidStart), win32::sidOf(user)))
            return false;
    }
    return true;
}

} // namespace quaylo::platform
