// The target's attributes through the file's basic information, and its access list through
// the security calls of advapi32.dll, which is loaded only when a save needs it, so that no
// start of the program pays for it.
#include "platform/windows/file_protection.h"

#include <vector>

namespace {

constexpr DWORD KEPT_ATTRIBUTES =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

using GetFileSecurityCall = BOOL(WINAPI*)(LPCWSTR, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR, DWORD, LPDWORD);
using SetFileSecurityCall = BOOL(WINAPI*)(LPCWSTR, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR);

template <typename Call>
Call security_call(const char* name)
{
    HMODULE advapi = LoadLibraryW(L"advapi32.dll");  // loaded once; later calls count up
    FARPROC found = advapi == nullptr ? nullptr : GetProcAddress(advapi, name);
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(found));
}

LARGE_INTEGER as_large(FILETIME time)
{
    LARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = static_cast<LONG>(time.dwHighDateTime);
    return value;
}

// The access list (and, where this user may set them, the owner and group) of the target on
// the temporary file. A system that keeps no access lists for the target has none to keep.
bool take_over_access_list(const std::wstring& temporary, const std::wstring& target, SystemFailure& failure)
{
    auto get_security = security_call<GetFileSecurityCall>("GetFileSecurityW");
    auto set_security = security_call<SetFileSecurityCall>("SetFileSecurityW");
    if (get_security == nullptr || set_security == nullptr)
        return true;
    const SECURITY_INFORMATION wanted = DACL_SECURITY_INFORMATION | OWNER_SECURITY_INFORMATION |
                                        GROUP_SECURITY_INFORMATION;
    DWORD size = 0;
    get_security(target.c_str(), wanted, nullptr, 0, &size);
    if (size == 0)
        return true;
    std::vector<unsigned char> descriptor(size);
    if (!get_security(target.c_str(), wanted, descriptor.data(), size, &size))
        return true;
    if (set_security(temporary.c_str(), wanted, descriptor.data()))
        return true;
    // Another owner cannot be given without a privilege; the access list is what matters.
    if (set_security(temporary.c_str(), DACL_SECURITY_INFORMATION, descriptor.data()))
        return true;
    failure = last_failure("SetFileSecurityW");
    return false;
}

}  // namespace

bool take_over_protection(HANDLE temporary_handle, const std::wstring& temporary, const std::wstring& target,
                          SystemFailure& failure)
{
    FILE_BASIC_INFO basic{};  // times left at zero stay as they are
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    WIN32_FILE_ATTRIBUTE_DATA former;
    bool replaces = GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &former);
    if (replaces) {
        basic.CreationTime = as_large(former.ftCreationTime);
        if ((former.dwFileAttributes & KEPT_ATTRIBUTES) != 0)
            basic.FileAttributes = former.dwFileAttributes & KEPT_ATTRIBUTES;
    }
    if (!SetFileInformationByHandle(temporary_handle, FileBasicInfo, &basic, sizeof basic)) {
        failure = last_failure("SetFileInformationByHandle");
        return false;
    }
    return !replaces || take_over_access_list(temporary, target, failure);
}
