// The character set of each standard stream: UTF-8 for a console, otherwise the one the
// locale variables name, GBK when they name none.
#include "platform/console_charset.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/terminal.h"
#include "platform/windows/stream_charset.h"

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

bool input_set_is_gbk(bool byte_order_mark)
{
    // A console's input is read in UTF-16 and handed on as UTF-8, whatever the output is.
    if (input_is_terminal())
        return false;
    std::string codeset = named_codeset();
    return codeset.empty() ? !byte_order_mark : is_gbk_codeset(codeset);
}

bool redirected_set_is_gbk()
{
    std::string codeset = named_codeset();
    return codeset.empty() || is_gbk_codeset(codeset);
}
