// Output for the console and typed lines, converted between GBK and UTF-8 through the tables
// generated from iconv at build time: no converter is opened while the program runs. The
// platform names the console's set.
#include "console/charset.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "console/gbk_tables.h"
#include "platform/console_charset.h"

namespace {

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

// Copies the ASCII bytes from src on to dst, eight at a time where eight follow, and stops
// at the first other byte or at end. Gives how many it copied; dst has room for eight more.
std::size_t copy_ascii(const char* src, const char* end, char* dst)
{
    const char* from = src;
    for (std::uint64_t eight, high; end - src >= 8; src += 8, dst += 8) {
        std::memcpy(&eight, src, 8);
        std::memcpy(dst, &eight, 8);  // the bytes past the run are written over later
        high = eight & 0x8080808080808080u;
        if (high != 0)
            return src - from + std::countr_zero(high) / 8;
    }
    while (src < end && static_cast<unsigned char>(*src) < 0x80)
        *dst++ = *src++;
    return src - from;
}

// GBK bytes converted into one buffer on the stack before they join the output.
constexpr std::size_t GBK_CHUNK = 256;
// The most a chunk can become, 3 UTF-8 bytes for each GBK byte a character starts with (a
// pair may end one byte past the chunk), and room for copy_ascii's eight.
constexpr std::size_t UTF8_CHUNK_ROOM = 3 * GBK_CHUNK + 8;

// Converts the characters that start before stop into dst; gives the end of what it wrote,
// src past what it took. Stops early, with src at the byte, at a byte that begins no
// character, unless replace shows it as '?'.
char* convert_chunk(const char*& src, const char* stop, const char* end, char* dst, bool replace)
{
    while (src < stop) {
        if (static_cast<unsigned char>(*src) < 0x80) {
            std::size_t run = copy_ascii(src, stop, dst);
            src += run;
            dst += run;
            continue;
        }
        std::size_t taken = 1;
        const GbkCharacter* character = gbk_character_at(src, end, taken);
        if (character == nullptr) {
            if (!replace)
                break;
            *dst++ = '?';
            ++src;
            continue;
        }
        std::memcpy(dst, character, sizeof *character);  // the room holds the length byte too
        dst += character->length;
        src += taken;
    }
    return dst;
}

// Appends the GBK text as UTF-8. A byte that begins no GBK character shows as '?' when
// replace is set; otherwise the conversion stops there with false, out holding what came before.
bool append_utf8(std::string_view gbk, std::string& out, bool replace)
{
    const char* src = gbk.data();
    const char* end = src + gbk.size();
    while (src < end) {
        char converted[UTF8_CHUNK_ROOM];
        const char* stop = src + std::min<std::size_t>(end - src, GBK_CHUNK);
        char* converted_end = convert_chunk(src, stop, end, converted, replace);
        out.append(converted, converted_end - converted);
        if (src < stop)
            return false;
    }
    return true;
}

// True when every byte belongs to a whole GBK character.
bool is_whole_gbk(std::string_view gbk)
{
    const char* end = gbk.data() + gbk.size();
    for (const char* at = gbk.data(); at < end;) {
        std::size_t taken = 1;
        if (static_cast<unsigned char>(*at) >= 0x80 && gbk_character_at(at, end, taken) == nullptr)
            return false;
        at += taken;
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

// Walks UTF-8 text: each run of ASCII is appended to out as it is, and each other character
// handed to take with where it starts, its scalar value and its length (0 for a byte that
// begins no well-formed character, which is then taken alone). False as soon as take is.
template <typename Take>
bool for_each_utf8_character(std::string_view utf8, std::string& out, Take take)
{
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t run = ascii_run(utf8, at);
        out.append(utf8.data() + at, run);
        at += run;
        if (at == utf8.size())
            break;
        char32_t scalar = 0;
        std::size_t length = decode_utf8(utf8, at, scalar);
        if (!take(at, scalar, length))
            return false;
        at += std::max<std::size_t>(length, 1);
    }
    return true;
}

// Appends the UTF-8 text as GBK; false, out holding what came before, at bytes that are not
// UTF-8 or a character GBK cannot store, unless replace shows each such character or byte as
// '?'. Characters the conversion leaves out (the tag characters) vanish, as through iconv.
bool append_gbk(std::string_view utf8, std::string& out, bool replace = false)
{
    return for_each_utf8_character(utf8, out, [&](std::size_t, char32_t scalar, std::size_t length) {
        char bytes[2];
        int size = length == 0 ? -1 : gbk_bytes_of(scalar, bytes);
        if (size < 0 && !replace)
            return false;
        if (size < 0)
            out.push_back('?');
        else
            out.append(bytes, static_cast<std::size_t>(size));
        return true;
    });
}

}  // namespace

ConsoleSet platform_console_set()
{
    return console_set_is_gbk() ? ConsoleSet::gbk : ConsoleSet::utf8;
}

ConsoleSet platform_input_set(bool byte_order_mark)
{
    return input_set_is_gbk(byte_order_mark) ? ConsoleSet::gbk : ConsoleSet::utf8;
}

void append_for_console(ConsoleSet set, std::string_view gbk, std::string& out)
{
    if (set == ConsoleSet::gbk)
        out.append(gbk);
    else
        append_utf8(gbk, out, true);
}

bool append_typed_line(ConsoleSet set, std::string_view typed, std::string& gbk)
{
    // A line of ASCII, most of what is typed, is the same in every console set.
    if (ascii_run(typed, 0) == typed.size()) {
        gbk.append(typed);
        return true;
    }
    if (set == ConsoleSet::gbk) {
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

std::string native_file_name(ConsoleSet set, const char* gbk_name)
{
    std::string name;
    append_for_console(set, gbk_name, name);
    return name;
}

std::string gbk_of_file_name(ConsoleSet set, std::string_view name)
{
    std::string gbk;
    if (set == ConsoleSet::utf8) {
        append_gbk(name, gbk, true);
        return gbk;
    }
    const char* end = name.data() + name.size();
    for (const char* at = name.data(); at < end;) {
        std::size_t taken = 1;
        bool whole = static_cast<unsigned char>(*at) < 0x80 || gbk_character_at(at, end, taken) != nullptr;
        gbk.append(whole ? std::string_view(at, taken) : "?");
        at += whole ? taken : 1;
    }
    return gbk;
}

bool convert_gbk_to_utf8(std::string_view gbk, std::string& utf8)
{
    utf8.clear();
    return append_utf8(gbk, utf8, false);
}

void append_gbk_as_utf8(std::string_view gbk, std::string& utf8)
{
    append_utf8(gbk, utf8, true);
}

void append_console_text_as_utf8(ConsoleSet set, std::string_view text, std::string& utf8)
{
    if (set == ConsoleSet::gbk) {
        append_utf8(text, utf8, true);
        return;
    }
    for_each_utf8_character(text, utf8, [&](std::size_t at, char32_t, std::size_t length) {
        if (length == 0)
            utf8.push_back('?');
        else
            utf8.append(text.data() + at, length);
        return true;
    });
}

void mark_broken_gbk(char* text, std::size_t size)
{
    const char* end = text + size;
    for (char* at = text; at < end;) {
        std::size_t taken = 1;
        if (static_cast<unsigned char>(*at) >= 0x80 && gbk_character_at(at, end, taken) == nullptr)
            *at = '?';
        at += taken;
    }
}

bool convert_utf8_to_gbk(std::string_view utf8, std::string& gbk)
{
    gbk.clear();
    return append_gbk(utf8, gbk);
}
