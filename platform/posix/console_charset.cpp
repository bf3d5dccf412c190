// The console's character set: from the locale's name where it carries a codeset, otherwise
// from the locale itself, loaded (nl_langinfo).
#include "platform/console_charset.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

#include "platform/locale_name.h"

namespace {

// A name without a codeset: the C and POSIX locales' console is UTF-8 (their ASCII is not
// worth refusing every Chinese character for); any other name is loaded to learn its set,
// and a name that cannot be loaded leaves the C locale, so UTF-8 as well.
bool loaded_locale_is_gbk(const char* name)
{
    if (name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0)
        return false;
    // Only the character handling: numbers are read and written the same way whatever the
    // locale is (every other category stays "C"). The C library keeps what it loaded, so it is
    // loaded at the first call alone and later calls only ask for its set.
    const char* loaded = std::setlocale(LC_CTYPE, nullptr);
    if (loaded == nullptr || std::strcmp(loaded, "C") == 0)
        std::setlocale(LC_CTYPE, "");
    return is_gbk_codeset(nl_langinfo(CODESET));
}

}  // namespace

bool console_set_is_gbk()
{
    // Loading the locale costs a quarter of the program's start-up, and only its character set
    // is wanted; where its name already tells, it is not loaded at all.
    const char* name = console_locale_name();
    switch (console_set_named_by(name)) {
    case NamedConsoleSet::gbk: return true;
    case NamedConsoleSet::utf8: return false;
    case NamedConsoleSet::unnamed: break;
    }
    return loaded_locale_is_gbk(name);
}

bool input_set_is_gbk(bool)
{
    // A terminal's or a pipe's bytes alike follow the locale, which always names a set.
    return console_set_is_gbk();
}

StreamSetsGbk stream_sets_are_gbk()
{
    bool gbk = console_set_is_gbk();
    return {gbk, gbk};
}
