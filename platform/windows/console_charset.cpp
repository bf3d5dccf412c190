// The console's character set named by the locale variables, and the strict GBK <-> UTF-8
// conversions through code page 936, refusing the user-defined characters as GBK elsewhere does.
#include "platform/console_charset.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/terminal.h"
#include "platform/windows/wide_text.h"

namespace {

bool is_gbk_codeset(const std::string& codeset)
{
    for (const char* name : {"GBK", "GB2312", "GB18030", "CP936"})
        if (_stricmp(codeset.c_str(), name) == 0)
            return true;
    return false;
}

// The codeset of the locale that the variables name, in the order the C library reads them
// ("zh_CN.GBK" names GBK, "C.UTF-8" UTF-8); "" when none names one.
std::string named_codeset()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* locale = std::getenv(variable);
        if (locale == nullptr || *locale == '\0')
            continue;
        const char* dot = std::strchr(locale, '.');
        return dot == nullptr ? "" : std::string(dot + 1, std::strcspn(dot + 1, "@"));
    }
    return "";
}

}  // namespace

bool console_set_is_gbk()
{
    // Windows' own code pages never decide. Output to a console goes out in UTF-16, and
    // UTF-8 carries every character there unchanged, a CSV's included. Elsewhere GBK, the
    // program's own bytes, pass unchanged unless the variables name another set.
    static const bool gbk = [] {
        if (output_is_terminal())
            return false;
        std::string codeset = named_codeset();
        return codeset.empty() || is_gbk_codeset(codeset);
    }();
    return gbk;
}

bool append_utf8_from_gbk(std::string_view gbk, std::string& out)
{
    std::size_t at = 0;
    while (at < gbk.size()) {
        std::size_t size = gbk_character_length(gbk[at]);
        wchar_t wide;
        if (at + size > gbk.size() || !wide_from_gbk(gbk.data() + at, size, wide))
            return false;
        append_utf8(static_cast<char16_t>(wide), out);
        at += size;
    }
    return true;
}

bool append_gbk_from_utf8(std::string_view utf8, std::string& out)
{
    std::size_t at = 0;
    while (at < utf8.size()) {
        char32_t code_point = 0;
        std::size_t size = decode_utf8(utf8.substr(at), code_point);
        char bytes[2];
        std::size_t gbk_size = size > 0 && code_point < 0x10000 ? gbk_from_wide(static_cast<wchar_t>(code_point), bytes) : 0;
        if (gbk_size == 0)
            return false;
        out.append(bytes, gbk_size);
        at += size;
    }
    return true;
}
