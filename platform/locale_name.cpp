// The console's set from the locale's name, shared by the POSIX and the Windows build.
#include "platform/locale_name.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// A codeset as the C library normalises it: letters lowered, digits kept, all else dropped
// ("UTF-8" and "utf8" are both "utf8"; "EUC-CN" is "euccn"). Stops at a modifier ('@').
std::string normalised_codeset(const char* codeset)
{
    std::string normal;
    for (const char* c = codeset; *c != '\0' && *c != '@'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            normal += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return normal;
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
    const std::string normal = normalised_codeset(codeset);
    for (const char* name : {"gbk", "gb2312", "euccn", "gb18030", "cp936"})
        if (normal == name)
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
