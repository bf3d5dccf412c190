// File names as Windows reads them: the names it would change refused, the command line's
// words taken whole, and full paths with "\\?\", which Windows opens as they are.
#include "platform/windows/file_path.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <initializer_list>
#include <windows.h>

#include "platform/console_charset.h"
#include "platform/windows/wide_text.h"

namespace {

// The last component of a path: after the last separator, or after a drive ("C:name").
std::wstring_view last_component(std::wstring_view path)
{
    std::size_t separator = path.find_last_of(L"\\/");
    if (separator != std::wstring_view::npos)
        return path.substr(separator + 1);
    return path.size() >= 2 && path[1] == L':' ? path.substr(2) : path;
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 (with ¹, ² and ³ too), CONIN$ and CONOUT$
// open a device whatever extension follows, and whatever spaces end the name before it.
bool is_device_name(std::wstring_view component)
{
    std::wstring_view base = component.substr(0, component.find(L'.'));
    while (!base.empty() && base.back() == L' ')
        base.remove_suffix(1);
    std::wstring upper;
    for (wchar_t unit : base)
        upper.push_back(static_cast<wchar_t>(std::towupper(unit)));
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (upper == device)
            return true;
    if (upper.size() != 4 || (upper.compare(0, 3, L"COM") != 0 && upper.compare(0, 3, L"LPT") != 0))
        return false;
    wchar_t digit = upper[3];
    return (digit >= L'1' && digit <= L'9') || digit == L'\u00b9' || digit == L'\u00b2' || digit == L'\u00b3';
}

// A name that Windows would create under another name (it drops a trailing dot or space),
// open as a device, or refuse for a character that names may not hold.
bool windows_changes(std::wstring_view component)
{
    if (component.empty())
        return false;  // a folder's path: opening it is refused anyway
    if (component.back() == L'.' || component.back() == L' ')
        return true;
    for (wchar_t unit : component)
        if (unit < 0x20 || std::wcschr(L"<>:\"/\\|?*", unit) != nullptr)
            return true;
    return is_device_name(component);
}

// The word of the command line that this path is, or its part after "=", as it arrived: the
// C runtime keeps the wide words it split (__wargv, set once program_arguments asked for them),
// and each is narrowed again as program_arguments narrowed it.
bool command_line_original(const char* path, std::wstring& wide)
{
    if (__wargv == nullptr)
        return false;
    std::string_view given = path;
    for (int i = 1; i < __argc && __wargv[i] != nullptr; ++i) {
        std::wstring_view original = __wargv[i];
        std::string narrowed;
        append_command_line_word(original, narrowed);
        if (given == narrowed) {
            wide = original;
            return true;
        }
        std::size_t equals = narrowed.find('=');
        if (equals != std::string::npos && given == std::string_view(narrowed).substr(equals + 1)) {
            wide = original.substr(original.find(L'=') + 1);
            return true;
        }
    }
    return false;
}

// The full path, which Windows opens as it is after "\\?\" (or "\\?\UNC\" for a share), with
// no limit of 260 characters; the path as given where Windows cannot make it full.
std::wstring full_path(const std::wstring& path)
{
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (size == 0 || size >= full.size())
        return path;
    full.resize(size);
    if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\"))
        return full;
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace

bool windows_path(const char* path, std::wstring& wide)
{
    if (!command_line_original(path, wide))
        wide = widen(path, console_set_is_gbk());
    if (wide.empty() || windows_changes(last_component(wide)))
        return false;
    wide = full_path(wide);
    return true;
}

SystemFailure name_refusal()
{
    return refusal("windows_path", FailureKind::name_not_allowed);
}

void append_command_line_word(std::wstring_view wide, std::string& narrowed)
{
    append_narrowed(wide, narrowed, console_set_is_gbk(), '?');
}
