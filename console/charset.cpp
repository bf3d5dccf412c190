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

// The runs below take eight bytes as one number, the first byte lowest.
static_assert(std::endian::native == std::endian::little);

// Copies the ASCII bytes from src on to dst, eight at a time, and stops at the first other
// byte or at end. Gives how many it copied; dst has room for eight more. The last bytes, fewer
// than eight, are taken from the eight that end at end where the text from begin on has them.
std::size_t copy_ascii(const char* begin, const char* src, const char* end, char* dst)
{
    const char* from = src;
    std::uint64_t eight = 0;
    std::uint64_t high = 0;
    for (; end - src >= 8; src += 8, dst += 8) {
        std::memcpy(&eight, src, 8);
        std::memcpy(dst, &eight, 8);  // the bytes past the run are written over later
        high = eight & 0x8080808080808080u;
        if (high != 0)
            return static_cast<std::size_t>(src - from) + static_cast<std::size_t>(std::countr_zero(high) / 8);
    }
    auto left = static_cast<std::size_t>(end - src);
    if (left > 0 && static_cast<std::size_t>(end - begin) >= 8) {
        std::memcpy(&eight, end - 8, 8);
        eight >>= 8 * (8 - left);  // the bytes from src on, and zeros after them
        std::memcpy(dst, &eight, 8);
        high = eight & 0x8080808080808080u;
        return static_cast<std::size_t>(src - from) + (high != 0 ? static_cast<std::size_t>(std::countr_zero(high) / 8) : left);
    }
    while (src < end && static_cast<unsigned char>(*src) < 0x80)
        *dst++ = *src++;
    return static_cast<std::size_t>(src - from);
}

// GBK bytes converted into one buffer on the stack before they join the output.
constexpr std::size_t GBK_CHUNK = 256;
// The most a chunk can become, 3 UTF-8 bytes for each GBK byte a character starts with (a
// pair may end one byte past the chunk), and room for copy_ascii's eight.
constexpr std::size_t UTF8_CHUNK_ROOM = 3 * GBK_CHUNK + 8;

// Converts the characters that start before stop into dst (of the text that starts at
// begin); gives the end of what it wrote, src past what it took. Stops early, with src at the byte, at a byte that begins no
// character, unless replace shows it as '?'.
char* convert_chunk(const char* begin, const char*& src, const char* stop, const char* end, char* dst, bool replace)
{
    while (src < stop) {
        if (static_cast<unsigned char>(*src) < 0x80) {
            std::size_t run = copy_ascii(begin, src, stop, dst);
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
        const char* stop = src + std::min(static_cast<std::size_t>(end - src), GBK_CHUNK);
        char* converted_end = convert_chunk(gbk.data(), src, stop, end, converted, replace);
        out.append(converted, static_cast<std::size_t>(converted_end - converted));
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

void platform_stream_sets(ConsoleSet& output, ConsoleSet& input)
{
    StreamSetsGbk gbk = stream_sets_are_gbk();
    output = gbk.output ? ConsoleSet::gbk : ConsoleSet::utf8;
    input = gbk.input ? ConsoleSet::gbk : ConsoleSet::utf8;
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

std::string terminal_safe_text(ConsoleSet set, std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    const char* end = text.data() + text.size();
    for (std::size_t at = 0; at < text.size();) {
        auto byte = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        bool shows = byte >= 0x20 && byte != 0x7F;
        if (byte >= 0x80 && set == ConsoleSet::gbk) {
            shows = gbk_character_at(text.data() + at, end, length) != nullptr;
        } else if (byte >= 0x80) {
            char32_t scalar = 0;
            length = decode_utf8(text, at, scalar);
            shows = length != 0 && scalar >= 0xA0;
        }
        length = shows ? length : std::max<std::size_t>(length, 1);
        if (shows)
            shown.append(text.substr(at, length));
        else
            shown.push_back('?');
        at += length;
    }
    return shown;
}

bool convert_gbk_to_utf8(std::string_view gbk, std::string& utf8)
{
    utf8.clear();
    return append_utf8(gbk, utf8, false);
}

namespace {

bool is_digit_byte(char byte)
{
    return byte >= '0' && byte <= '9';
}

void append_scalar_as_utf8(char32_t scalar, std::string& utf8)
{
    if (scalar < 0x800) {
        utf8 += static_cast<char>(0xC0 | scalar >> 6);
    } else if (scalar < 0x10000) {
        utf8 += static_cast<char>(0xE0 | scalar >> 12);
        utf8 += static_cast<char>(0x80 | (scalar >> 6 & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | scalar >> 18);
        utf8 += static_cast<char>(0x80 | (scalar >> 12 & 0x3F));
        utf8 += static_cast<char>(0x80 | (scalar >> 6 & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (scalar & 0x3F));
}

// The code point of a pair at at that GB18030 has and GBK lacks, or 0 where none is.
char32_t gb18030_extra_pair_scalar(std::string_view bytes, std::size_t at)
{
    if (bytes.size() - at < 2)
        return 0;
    auto pair = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]));
    const Gb18030Pair* end = GB18030_EXTRA_PAIRS + GB18030_EXTRA_PAIR_COUNT;
    const Gb18030Pair* found = std::lower_bound(GB18030_EXTRA_PAIRS, end, pair,
                                                [](const Gb18030Pair& p, std::uint16_t value) { return p.bytes < value; });
    return found != end && found->bytes == pair ? found->code_point : 0;
}

// The code point of GB18030's four-byte sequence at at, or 0 where none is.
char32_t gb18030_four_byte_scalar(std::string_view bytes, std::size_t at)
{
    if (bytes.size() - at < 4 || !is_digit_byte(bytes[at + 1]) || !is_digit_byte(bytes[at + 3]))
        return 0;
    auto third = static_cast<unsigned char>(bytes[at + 2]);
    if (third < 0x81 || third == 0xFF)
        return 0;
    auto lead = static_cast<unsigned>(static_cast<unsigned char>(bytes[at]));
    unsigned place = lead >= 0x90 ? lead - 0x90 : lead - 0x81;
    place = ((place * 10 + static_cast<unsigned>(bytes[at + 1] - '0')) * 126 + (third - 0x81u)) * 10 +
            static_cast<unsigned>(bytes[at + 3] - '0');
    if (lead >= 0x90)
        return place < UNICODE_END - 0x10000 ? 0x10000 + place : 0;
    const Gb18030Range* end = GB18030_FOUR_BYTE_RANGES + GB18030_FOUR_BYTE_RANGE_COUNT;
    const Gb18030Range* range = std::upper_bound(GB18030_FOUR_BYTE_RANGES, end, place,
                                                 [](unsigned value, const Gb18030Range& r) { return value < r.place; });
    if (range == GB18030_FOUR_BYTE_RANGES || place >= (range - 1)->place + (range - 1)->length)
        return 0;
    --range;
    return range->code_point + (place - range->place);
}

}  // namespace

bool convert_gb18030_to_utf8(std::string_view gb18030, std::string& utf8)
{
    utf8.clear();
    const char* end = gb18030.data() + gb18030.size();
    for (std::size_t at = 0; at < gb18030.size();) {
        if (static_cast<unsigned char>(gb18030[at]) < 0x80) {
            utf8 += gb18030[at++];
            continue;
        }
        if (char32_t scalar = gb18030_four_byte_scalar(gb18030, at)) {
            append_scalar_as_utf8(scalar, utf8);
            at += 4;
            continue;
        }
        std::size_t taken = 1;
        if (const GbkCharacter* character = gbk_character_at(gb18030.data() + at, end, taken)) {
            utf8.append(reinterpret_cast<const char*>(character->utf8), character->length);
            at += taken;
        } else if (char32_t extra = gb18030_extra_pair_scalar(gb18030, at)) {
            append_scalar_as_utf8(extra, utf8);
            at += 2;
        } else {
            return false;
        }
    }
    return true;
}

std::string gbk_shown_of_utf8(std::string_view utf8)
{
    std::string gbk;
    append_gbk(utf8, gbk, true);
    return gbk;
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
