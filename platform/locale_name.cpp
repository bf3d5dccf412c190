// The console's set from the locale's name, shared by the POSIX and the Windows build.
#include "platform/locale_name.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

// The longest codeset name that means GBK, normalised: "gb18030".
constexpr std::size_t LONGEST_GBK_NAME = 7;

bool is_ascii_letter_or_digit(char c)
{
    char lower = static_cast<char>(c | 0x20);
    return (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'z');
}

}  // namespace

const char* console_locale_name()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return nullptr;
}

bool is_gbk_codeset(const char* codeset)
{
    // The codeset as the C library normalises it: ASCII letters lowered, digits kept, all else
    // dropped ("UTF-8" and "utf8" are both "utf8"; "EUC-CN" is "euccn"), up to a modifier
    // ('@'). One longer than every GBK name is none of them.
    char normal[LONGEST_GBK_NAME + 1];
    std::size_t length = 0;
    for (const char* c = codeset; *c != '\0' && *c != '@'; ++c) {
        if (!is_ascii_letter_or_digit(*c))
            continue;
        if (length == sizeof normal)
            return false;
        normal[length++] = *c >= 'A' && *c <= 'Z' ? static_cast<char>(*c | 0x20) : *c;
    }
    const std::string_view name(normal, length);
    for (std::string_view gbk : {"gbk", "gb2312", "euccn", "gb18030", "cp936"})
        if (name == gbk)
            return true;
    return false;
}

NamedConsoleSet console_set_named_by(const char* locale_name)
{
    // A path to a locale's files says nothing of its codeset: only loading it tells.
    if (locale_name == nullptr || std::strchr(locale_name, '/') != nullptr)
        return NamedConsoleSet::unnamed;
    const char* dot = std::strchr(locale_name, '.');
    if (dot == nullptr || dot[1] == '\0' || dot[1] == '@')
        return NamedConsoleSet::unnamed;
    return is_gbk_codeset(dot + 1) ? NamedConsoleSet::gbk : NamedConsoleSet::utf8;
}
