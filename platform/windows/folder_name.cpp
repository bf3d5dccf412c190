// The folder's name from the full path that Windows opens the file under ("\\?\C:\班级\Kavrel.dat").
#include "platform/folder_name.h"

#include "platform/windows/file_path.h"

std::string folder_name(const char* path)
{
    std::wstring full;
    if (!windows_path(path, full))
        return "";
    std::size_t file_separator = full.find_last_of(L"\\/");
    if (file_separator == std::wstring::npos)
        return "";
    std::wstring_view folder = std::wstring_view(full).substr(0, file_separator);
    std::wstring_view name = folder.substr(folder.find_last_of(L"\\/") + 1);
    if (name.empty() || name.back() == L':' || name == L"?" || name == L"UNC")
        return "";  // a drive's root, or no folder at all
    std::string narrowed;
    append_command_line_word(name, narrowed);
    return narrowed;
}
