// Output for the console converted one GBK character at a time, typed lines checked and
// converted to GBK; the platform names the console's set and does the strict conversions.
#include "console/charset.h"

#include <cstdint>
#include <cstring>

#include "platform/console_charset.h"

namespace {

bool gbk_console = false;

// Output is converted one GBK character at a time from tables filled as each character is first
// met: a conversion call costs hundreds of instructions, and a listing converts every row. Each
// entry holds what the whole-text conversion gives for the character, so the text shown is the
// same.
enum class Kind : std::uint8_t { unknown, invalid, character, needs_trail };

// Zero is "unknown", so the tables start known to nobody without any start-up work.
struct Converted {
    Kind kind;
    std::uint8_t length;  // UTF-8 bytes, at most 3 per GBK byte taken
    char utf8[6];
};

Converted lone_bytes[128];  // bytes 0x80 to 0xff on their own
Converted pairs[128][256];  // a lead byte 0x80 to 0xff and the byte after it

Converted convert_character(const char* gbk, std::size_t size)
{
    Converted result{};
    std::string utf8;
    if (append_utf8_from_gbk({gbk, size}, utf8) && utf8.size() <= 3 * size) {
        result.kind = Kind::character;
        result.length = static_cast<std::uint8_t>(utf8.size());
        std::memcpy(result.utf8, utf8.data(), utf8.size());
    } else {
        result.kind = size == 1 ? Kind::needs_trail : Kind::invalid;
    }
    return result;
}

// The character that starts at gbk[at] (a byte of 0x80 or more), or null when none starts
// there; taken is how many bytes it has.
const Converted* character_at(std::string_view gbk, std::size_t at, std::size_t& taken)
{
    unsigned char lead = gbk[at];
    Converted& lone = lone_bytes[lead - 0x80];
    if (lone.kind == Kind::unknown)
        lone = convert_character(&gbk[at], 1);
    taken = 1;
    if (lone.kind == Kind::character)
        return &lone;
    if (lone.kind == Kind::invalid || at + 1 == gbk.size())
        return nullptr;
    Converted& pair = pairs[lead - 0x80][static_cast<unsigned char>(gbk[at + 1])];
    if (pair.kind == Kind::unknown)
        pair = convert_character(&gbk[at], 2);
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
        append_as_utf8(gbk, out);
}

bool convert_typed_line(std::string_view typed, std::string& gbk)
{
    gbk.clear();
    if (gbk_console) {
        // Kept as typed, but only when every byte belongs to a whole GBK character: a stray
        // byte or a GB18030 four-byte character would be stored as text no reader can show.
        std::string checked;
        if (!append_utf8_from_gbk(typed, checked))
            return false;
        gbk.assign(typed);
        return true;
    }
    return append_gbk_from_utf8(typed, gbk);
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
    return append_utf8_from_gbk(gbk, utf8);
}

bool convert_utf8_to_gbk(std::string_view utf8, std::string& gbk)
{
    gbk.clear();
    return append_gbk_from_utf8(utf8, gbk);
}
