// The console's character set from the locale (nl_langinfo), and the GBK <-> UTF-8
// conversions through iconv.
#include "platform/console_charset.h"

#include <cerrno>
#include <clocale>
#include <iconv.h>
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

// Runs one whole conversion; false on a byte sequence the source set does not allow.
bool convert(iconv_t cd, std::string_view in, std::string& out)
{
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char chunk[256];
    while (src_left > 0) {
        char* dst = chunk;
        std::size_t dst_left = sizeof chunk;
        std::size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(chunk, dst - chunk);
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG)
            return false;
    }
    return true;
}

}  // namespace

bool console_set_is_gbk()
{
    // Only the character set is taken from the locale: numbers are read and written the same
    // way whatever it is (every other category stays "C"), and loading the other categories
    // would cost a quarter of the program's start-up.
    static const bool gbk = [] {
        std::setlocale(LC_CTYPE, "");
        return is_gbk_codeset(nl_langinfo(CODESET));
    }();
    return gbk;
}

bool append_utf8_from_gbk(std::string_view gbk, std::string& out)
{
    static const iconv_t cd = iconv_open("UTF-8", "GBK");
    return convert(cd, gbk, out);
}

bool append_gbk_from_utf8(std::string_view utf8, std::string& out)
{
    static const iconv_t cd = iconv_open("GBK", "UTF-8");
    return convert(cd, utf8, out);
}
