// The target's attributes through the file's basic information, and its access list through
// the security calls of advapi32.dll, which is loaded only when a save needs it, so that no
// start of the program pays for it.
#include "platform/windows/file_protection.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD KEPT_ATTRIBUTES =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

using GetFileSecurityCall = BOOL(WINAPI*)(LPCWSTR, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR, DWORD, LPDWORD);
using SetFileSecurityCall = BOOL(WINAPI*)(LPCWSTR, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR);
using GetDaclCall = BOOL(WINAPI*)(PSECURITY_DESCRIPTOR, LPBOOL, PACL*, LPBOOL);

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

// A file's security descriptor with the parts asked for; empty when the system keeps none.
std::vector<unsigned char> descriptor_of(GetFileSecurityCall get_security, const std::wstring& path,
                                         SECURITY_INFORMATION wanted)
{
    DWORD size = 0;
    get_security(path.c_str(), wanted, nullptr, 0, &size);
    std::vector<unsigned char> descriptor(size);
    if (size == 0 || !get_security(path.c_str(), wanted, descriptor.data(), size, &size))
        descriptor.clear();
    return descriptor;
}

// Whether two descriptors hold the same access list, entry for entry.
bool same_access_list(GetDaclCall get_dacl, std::vector<unsigned char>& first, std::vector<unsigned char>& second)
{
    BOOL first_present = FALSE;
    BOOL second_present = FALSE;
    BOOL defaulted = FALSE;
    PACL first_list = nullptr;
    PACL second_list = nullptr;
    if (first.empty() || second.empty() || !get_dacl(first.data(), &first_present, &first_list, &defaulted) ||
        !get_dacl(second.data(), &second_present, &second_list, &defaulted))
        return false;
    if (!first_present || !second_present || first_list == nullptr || second_list == nullptr)
        return first_present == second_present && (first_list == nullptr) == (second_list == nullptr);
    return first_list->AclSize == second_list->AclSize &&
           std::memcmp(first_list, second_list, first_list->AclSize) == 0;
}

// The access list (and, where this user may set them, the owner and group) of the target on
// the temporary file. The list is set only where it differs from the one the temporary file
// was given: a target whose list is inherited from the folder, as the temporary's is, keeps
// its list as it is, and under Wine, which makes a file's list out of its Unix mode and turns
// a list that is set back into mode bits that are not the same (read also gives execute, the
// owner's rights go to the group too), a file keeps the mode it had when the new file is
// given the same one. A system that keeps no access lists for the target has none to keep.
bool take_over_access_list(const std::wstring& temporary, const std::wstring& target, SystemFailure& failure)
{
    auto get_security = security_call<GetFileSecurityCall>("GetFileSecurityW");
    auto set_security = security_call<SetFileSecurityCall>("SetFileSecurityW");
    auto get_dacl = security_call<GetDaclCall>("GetSecurityDescriptorDacl");
    if (get_security == nullptr || set_security == nullptr || get_dacl == nullptr)
        return true;
    SECURITY_INFORMATION wanted = DACL_SECURITY_INFORMATION | OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION;
    std::vector<unsigned char> descriptor = descriptor_of(get_security, target, wanted);
    if (descriptor.empty())
        return true;
    std::vector<unsigned char> given = descriptor_of(get_security, temporary, DACL_SECURITY_INFORMATION);
    if (same_access_list(get_dacl, descriptor, given))
        wanted &= ~static_cast<SECURITY_INFORMATION>(DACL_SECURITY_INFORMATION);
    if (set_security(temporary.c_str(), wanted, descriptor.data()))
        return true;
    // Another owner cannot be given without a privilege; the access list is what matters.
    if ((wanted & DACL_SECURITY_INFORMATION) == 0 ||
        set_security(temporary.c_str(), DACL_SECURITY_INFORMATION, descriptor.data()))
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
