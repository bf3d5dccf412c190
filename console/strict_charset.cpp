// The strict conversions through iconv, each run whole on a fresh conversion.
#include "console/strict_charset.h"

#include <iconv.h>

namespace {

// Converts a whole text in one iconv call and hands over the result only if all input was
// consumed; otherwise out stays empty.
bool convert(const char* to, const char* from, std::string_view in, std::string& out)
{
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    // The widest growth is one ASCII byte becoming four in UTF-32LE; the extra 4 keep the buffer
    // non-empty for empty input.
    std::string buffer(in.size() * 4 + 4, '\0');
    char* dst = buffer.data();
    std::size_t dst_left = buffer.size();
    bool done = iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1) && src_left == 0;
    iconv_close(cd);
    if (done)
        out.assign(buffer.data(), dst - buffer.data());
    return done;
}

}  // namespace

TextConversion utf8_to_gbk(std::string_view utf8, std::string& gbk)
{
    if (convert("GBK", "UTF-8", utf8, gbk))
        return TextConversion::done;
    std::string wide;
    // UTF-32LE can hold every character, so success here means the bytes were valid and GBK lacked
    // one.
    return convert("UTF-32LE", "UTF-8", utf8, wide) ? TextConversion::not_in_gbk : TextConversion::invalid_utf8;
}

bool gbk_to_utf8(std::string_view gbk, std::string& utf8)
{
    return convert("UTF-8", "GBK", gbk, utf8);
}
