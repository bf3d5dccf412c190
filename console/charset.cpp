// Console character set detection and GBK <-> UTF-8 conversion through iconv.
#include "console/charset.h"

#include <cerrno>
#include <clocale>
#include <cstdint>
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

// Runs one whole conversion; false on a byte sequence the source set does not allow.
bool convert(iconv_t cd, std::string_view in, std::string& out)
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
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG)
            return false;
    }
    return true;
}

// Output is converted one GBK character at a time from tables filled as each character is first
// met: a call of iconv costs hundreds of instructions, and a listing converts every row. Each
// entry holds what iconv itself gives for the character, so the text shown is the same.
enum class Kind : std::uint8_t { unknown, invalid, character, needs_trail };

// Zero is "unknown", so the tables start known to nobody without any start-up work.
struct Converted {
    Kind kind;
    std::uint8_t length;  // UTF-8 bytes, at most 3 per GBK byte taken
    char utf8[6];
};

Converted lone_bytes[128];  // bytes 0x80 to 0xff on their own
Converted pairs[128][256];  // a lead byte 0x80 to 0xff and the byte after it

Converted convert_with_iconv(const char* gbk, std::size_t size)
{
    Converted result{};
    iconv(gbk_to_utf8, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(gbk);
    std::size_t src_left = size;
    char* dst = result.utf8;
    std::size_t dst_left = sizeof result.utf8;
    std::size_t done = iconv(gbk_to_utf8, &src, &src_left, &dst, &dst_left);
    result.length = static_cast<std::uint8_t>(dst - result.utf8);
    if (done != static_cast<std::size_t>(-1) && src_left == 0 && result.length <= 3 * size)
        result.kind = Kind::character;
    else if (done == static_cast<std::size_t>(-1) && errno == EINVAL && src_left == size)
        result.kind = Kind::needs_trail;
    else
        result.kind = Kind::invalid;
    return result;
}

// The character that starts at gbk[at] (a byte of 0x80 or more), or null when none starts
// there; taken is how many bytes it has.
const Converted* character_at(std::string_view gbk, std::size_t at, std::size_t& taken)
{
    unsigned char lead = gbk[at];
    Converted& lone = lone_bytes[lead - 0x80];
    if (lone.kind == Kind::unknown)
        lone = convert_with_iconv(&gbk[at], 1);
    taken = 1;
    if (lone.kind == Kind::character)
        return &lone;
    if (lone.kind == Kind::invalid || at + 1 == gbk.size())
        return nullptr;
    Converted& pair = pairs[lead - 0x80][static_cast<unsigned char>(gbk[at + 1])];
    if (pair.kind == Kind::unknown)
        pair = convert_with_iconv(&gbk[at], 2);
    taken = 2;
    return pair.kind == Kind::character ? &pair : nullptr;
}

void append_as_utf8(std::string_view gbk, std::string& out)
{
    std::size_t start = out.size();
    out.resize(start + 3 * gbk.size());  // room for the most a GBK byte can become
    char* dst = out.data() + start;
    std::size_t at = 0;
    while (at < gbk.size()) {
        unsigned char byte = gbk[at];
        if (byte < 0x80) {  // GBK's bytes below 0x80 are ASCII, the same in UTF-8
            *dst++ = static_cast<char>(byte);
            ++at;
            continue;
        }
        std::size_t taken = 1;
        const Converted* character = character_at(gbk, at, taken);
        if (character == nullptr) {
            *dst++ = '?';
            ++at;
            continue;
        }
        std::memcpy(dst, character->utf8, character->length);
        dst += character->length;
        at += taken;
    }
    out.resize(dst - out.data());
}

}  // namespace

void init_console_charset()
{
    // Only the character set is taken from the locale: numbers are read and written the same
    // way whatever it is (every other category stays "C"), and loading the other categories
    // would cost a quarter of the program's start-up.
    std::setlocale(LC_CTYPE, "");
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
        append_as_utf8(gbk, out);
}

bool convert_typed_line(std::string_view typed, std::string& gbk)
{
    gbk.clear();
    if (gbk_console) {
        // Kept as typed, but only when every byte belongs to a whole GBK character: a stray
        // byte or a GB18030 four-byte character would be stored as text no reader can show.
        std::string checked;
        if (!convert(gbk_to_utf8, typed, checked))
            return false;
        gbk.assign(typed);
        return true;
    }
    return convert(utf8_to_gbk, typed, gbk);
}

std::string native_file_name(const char* gbk_name)
{
    std::string name;
    append_for_console(gbk_name, name);
    return name;
}
