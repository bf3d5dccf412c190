// Console character set detection and GBK <-> UTF-8 conversion through iconv.
#include "console/charset.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <strings.h>

namespace {

bool gbk_console = false;
iconv_t gbk_to_utf8 = reinterpret_cast<iconv_t>(-1);
iconv_t utf8_to_gbk = reinterpret_cast<iconv_t>(-1);

bool is_gbk_codeset(const char* codeset)
{
    for (const char* name : {"GBK", "GB2312", "GB18030", "CP936"})
        if (strcasecmp(codeset, name) == 0)
            return true;
    return false;
}

// Runs one whole conversion; on a byte sequence the source set does not allow, either gives
// up (strict) or writes '?' for one byte and goes on.
bool convert(iconv_t cd, std::string_view in, std::string& out, bool strict)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char chunk[256];
    while (src_left > 0) {
        char* dst = chunk;
        std::size_t dst_left = sizeof chunk;
        std::size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(chunk, dst - chunk);
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        if (strict)
            return false;
        out.push_back('?');
        ++src;
        --src_left;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}

}  // namespace

void init_console_charset()
{
    std::setlocale(LC_ALL, "");
    // Numbers are read and written the same way whatever the locale.
    std::setlocale(LC_NUMERIC, "C");
    gbk_console = is_gbk_codeset(nl_langinfo(CODESET));
    // Also opened on a GBK console, where it checks that typed bytes are whole GBK characters.
    gbk_to_utf8 = iconv_open("UTF-8", "GBK");
    if (!gbk_console)
        utf8_to_gbk = iconv_open("GBK", "UTF-8");
}

bool console_is_gbk()
{
    return gbk_console;
}

void append_for_console(std::string_view gbk, std::string& out)
{
    if (gbk_console)
        out.append(gbk);
    else
        convert(gbk_to_utf8, gbk, out, false);
}

bool convert_typed_line(std::string_view typed, std::string& gbk)
{
    gbk.clear();
    if (gbk_console) {
        // Kept as typed, but only when every byte belongs to a whole GBK character: a stray
        // byte or a GB18030 four-byte character would be stored as text no reader can show.
        std::string checked;
        if (!convert(gbk_to_utf8, typed, checked, true))
            return false;
        gbk.assign(typed);
        return true;
    }
    return convert(utf8_to_gbk, typed, gbk, true);
}

std::string native_file_name(const char* gbk_name)
{
    std::string name;
    append_for_console(gbk_name, name);
    return name;
}
