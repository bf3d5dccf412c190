// The floor of the scripted session: a static program that reads the whole script, parses
// each of its numbers and writes roster's output for it (its GBK bytes given in SCREEN_BYTES)
// converted to UTF-8 through the same generated tables. bench/run.sh builds it.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <unistd.h>

#include "console/gbk_tables.h"

namespace {

const unsigned char screen[] = {SCREEN_BYTES};
char script[1 << 16];
char converted[3 * sizeof screen + 8];

bool starts_number(char byte)
{
    return (byte >= '0' && byte <= '9') || byte == '-' || byte == '+' || byte == '.';
}

// Every number of the script, each token that begins like one parsed whole.
int parse_numbers(const char* at, const char* end)
{
    int numbers = 0;
    while (at < end) {
        if (!starts_number(*at)) {
            ++at;
            continue;
        }
        float value = 0;
        auto [next, error] = std::from_chars(at + (*at == '+'), end, value);
        numbers += error == std::errc();
        at = next > at ? next : at + 1;
    }
    return numbers;
}

// The screen through the tables: eight ASCII bytes at a time, each other character looked up.
std::size_t convert_screen()
{
    auto* at = reinterpret_cast<const char*>(screen);
    const char* end = at + sizeof screen;
    char* dst = converted;
    while (at < end) {
        std::uint64_t eight = 0;
        if (end - at >= 8) {
            std::memcpy(&eight, at, 8);
            std::memcpy(dst, &eight, 8);
            if ((eight & 0x8080808080808080u) == 0) {
                at += 8;
                dst += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(*at) < 0x80) {
            *dst++ = *at++;
            continue;
        }
        std::size_t taken = 1;
        const GbkCharacter* character = gbk_character_at(at, end, taken);
        if (character == nullptr) {
            *dst++ = '?';
        } else {
            std::memcpy(dst, character, sizeof *character);
            dst += character->length;
        }
        at += taken;
    }
    return dst - converted;
}

}  // namespace

int main()
{
    std::size_t size = 0;
    for (ssize_t n; (n = read(STDIN_FILENO, script + size, sizeof script - size)) > 0;)
        size += n;
    int numbers = parse_numbers(script, script + size);
    std::size_t length = convert_screen();
    return write(STDOUT_FILENO, converted, length) == static_cast<ssize_t>(length) && numbers > 0 ? 0 : 1;
}
