// The character set of each standard stream: UTF-8 for a console, otherwise the one the
// locale's name names, GBK when it names none.
#include "platform/console_charset.h"

#include "platform/locale_name.h"
#include "platform/terminal.h"
#include "platform/windows/stream_charset.h"

bool console_set_is_gbk()
{
    // Windows' own code pages never decide. Output to a console goes out in UTF-16, and
    // UTF-8 carries every character there unchanged, a CSV's included. Elsewhere GBK, the
    // program's own bytes, pass unchanged unless the locale's name gives another set.
    // Asked again at every call, which costs a few environment reads and one console call.
    if (output_is_terminal())
        return false;
    return redirected_set_is_gbk();
}

bool input_set_is_gbk(bool byte_order_mark)
{
    // A console's input is read in UTF-16 and handed on as UTF-8, whatever the output is.
    if (input_is_terminal())
        return false;
    switch (console_set_named_by(console_locale_name())) {
    case NamedConsoleSet::gbk: return true;
    case NamedConsoleSet::utf8: return false;
    case NamedConsoleSet::unnamed: break;
    }
    return !byte_order_mark;
}

StreamSetsGbk stream_sets_are_gbk()
{
    return {console_set_is_gbk(), input_set_is_gbk(false)};
}

bool redirected_set_is_gbk()
{
    return console_set_named_by(console_locale_name()) != NamedConsoleSet::utf8;
}
