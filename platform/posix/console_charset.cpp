// The console's character set from the locale: told from the locale's name where the name
// settles it, otherwise from the loaded locale (nl_langinfo).
#include "platform/console_charset.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <langinfo.h>
#include <strings.h>

namespace {

bool is_gbk_codeset(const char* codeset)
{
    for (const char* name : {"GBK", "GB2312", "GB18030", "CP936"})
        if (strcasecmp(codeset, name) == 0)
            return true;
    return false;
}

// The locale's name as setlocale(LC_CTYPE, "") takes it from the environment.
const char* locale_name()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return "C";
}

// True for C, POSIX and every name whose codeset is UTF-8 ("C.UTF-8", "en_US.utf8@euro"):
// whether such a locale is installed or not, the console it names is never GBK.
bool names_utf8_or_c(const char* name)
{
    if (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0)
        return true;
    const char* dot = std::strchr(name, '.');
    if (dot == nullptr || std::strchr(name, '/') != nullptr)
        return false;  // the default codeset of a language, or a locale's path: only loading tells
    // The C library compares codesets by their letters and digits alone, in any case.
    const char* wanted = "utf8";
    for (const char* c = dot + 1; *c != '\0' && *c != '@'; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c)))
            continue;
        if (*wanted == '\0' || std::tolower(static_cast<unsigned char>(*c)) != *wanted)
            return false;
        ++wanted;
    }
    return *wanted == '\0';
}

// Only the character handling, to learn its character set: numbers are read and written the
// same way whatever the locale is (every other category stays "C").
void load_console_locale()
{
    std::setlocale(LC_CTYPE, "");
}

}  // namespace

bool console_set_is_gbk()
{
    // Loading the locale costs a quarter of the program's start-up, and only its character set
    // is wanted; where its name already tells, it is not loaded at all.
    static const bool gbk = [] {
        if (names_utf8_or_c(locale_name()))
            return false;
        load_console_locale();
        return is_gbk_codeset(nl_langinfo(CODESET));
    }();
    return gbk;
}

bool input_set_is_gbk(bool)
{
    // A terminal's or a pipe's bytes alike follow the locale, which always names a set.
    return console_set_is_gbk();
}
