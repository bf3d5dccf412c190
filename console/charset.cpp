// Output for the console and typed lines, converted between GBK and UTF-8 through the tables
// generated from iconv at build time: no converter is opened while the program runs. The
// platform names the console's set.
#include "console/charset.h"

#include <cstdint>
#include <cstring>

#include "console/gbk_tables.h"
#include "platform/console_charset.h"

namespace {

bool gbk_console = false;

// How many bytes from at on are ASCII, the same in GBK and UTF-8: such runs are copied
// whole, and most of what the program prints and reads is one.
std::size_t ascii_run(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    for (std::uint64_t eight; end + 8 <= text.size(); end += 8) {
        std::memcpy(&eight, text.data() + end, 8);
        if ((eight & 0x8080808080808080u) != 0)
            break;
    }
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
        ++end;
    return end - at;
}

// Appends the GBK text as UTF-8. A byte that begins no GBK character shows as '?' when
// replace is set; otherwise the conversion stops there with false, out holding what came before.
bool append_utf8(std::string_view gbk, std::string& out, bool replace)
{
    std::size_t start = out.size();
    out.resize(start + 3 * gbk.size());  // room for the most a GBK byte can become
    char* dst = out.data() + start;
    bool whole = true;
    for (std::size_t at = 0; at < gbk.size();) {
        std::size_t run = ascii_run(gbk, at);
        std::memcpy(dst, gbk.data() + at, run);
        dst += run;
        at += run;
        if (at == gbk.size())
            break;
        std::size_t taken = 1;
        const GbkCharacter* character = gbk_character_at(gbk, at, taken);
        if (character == nullptr) {
            whole = false;
            if (!replace)
                break;
            *dst++ = '?';
            ++at;
            continue;
        }
        std::memcpy(dst, character->utf8, sizeof character->utf8);  // the room holds all three
        dst += character->length;
        at += taken;
    }
    out.resize(dst - out.data());
    return whole;
}

// True when every byte belongs to a whole GBK character.
bool is_whole_gbk(std::string_view gbk)
{
    std::size_t at = ascii_run(gbk, 0);
    while (at < gbk.size()) {
        std::size_t taken = 1;
        if (gbk_character_at(gbk, at, taken) == nullptr)
            return false;
        at += taken;
        at += ascii_run(gbk, at);
    }
    return true;
}

// The scalar value whose UTF-8 form starts at text[at], a byte of 0x80 or more, and the
// form's length; 0 when the bytes there are not well-formed UTF-8 (an overlong form, a
// surrogate, a value past U+10FFFF, a sequence cut short or a stray continuation byte).
std::size_t decode_utf8(std::string_view text, std::size_t at, char32_t& scalar)
{
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    static constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (lead < 0xC2 || lead > 0xF4 || text.size() - at < length)
        return 0;
    scalar = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        scalar = scalar << 6 | (next & 0x3F);
    }
    if (scalar < SMALLEST[length] || scalar >= UNICODE_END || (scalar >= 0xD800 && scalar <= 0xDFFF))
        return 0;
    return length;
}

// Appends the UTF-8 text as GBK; false, out holding what came before, at bytes that are not
// UTF-8 or a character GBK cannot store. Characters the conversion leaves out (the tag
// characters) vanish, as they do through iconv.
bool append_gbk(std::string_view utf8, std::string& out)
{
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t run = ascii_run(utf8, at);
        out.append(utf8.data() + at, run);
        at += run;
        if (at == utf8.size())
            break;
        char32_t scalar = 0;
        std::size_t length = decode_utf8(utf8, at, scalar);
        char bytes[2];
        int size = length == 0 ? -1 : gbk_bytes_of(scalar, bytes);
        if (size < 0)
            return false;
        out.append(bytes, size);
        at += length;
    }
    return true;
}

}  // namespace

void init_console_charset()
{
    gbk_console = console_set_is_gbk();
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
        append_utf8(gbk, out, true);
}

bool append_typed_line(std::string_view typed, std::string& gbk)
{
    // A line of ASCII, most of what is typed, is the same in every console set.
    if (ascii_run(typed, 0) == typed.size()) {
        gbk.append(typed);
        return true;
    }
    if (gbk_console) {
        // Kept as typed, but only when every byte belongs to a whole GBK character: a stray
        // byte or a GB18030 four-byte character would be stored as text no reader can show.
        if (!is_whole_gbk(typed))
            return false;
        gbk.append(typed);
        return true;
    }
    std::size_t before = gbk.size();
    if (append_gbk(typed, gbk))
        return true;
    gbk.resize(before);
    return false;
}

std::string native_file_name(const char* gbk_name)
{
    std::string name;
    append_for_console(gbk_name, name);
    return name;
}

bool convert_gbk_to_utf8(std::string_view gbk, std::string& utf8)
{
    utf8.clear();
    return append_utf8(gbk, utf8, false);
}

bool convert_utf8_to_gbk(std::string_view utf8, std::string& gbk)
{
    gbk.clear();
    return append_gbk(utf8, gbk);
}
