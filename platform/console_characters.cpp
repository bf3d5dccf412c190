// Character lengths in the set of what is typed, the same on every platform.
#include "platform/console_characters.h"

namespace {

bool between(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

}  // namespace

// start must hold at least one byte, since its first is read unchecked.
std::size_t expected_character_length(std::string_view start, bool gbk)
{
    auto lead = static_cast<unsigned char>(start[0]);
    if (gbk) {
        if (!between(lead, 0x81, 0xfe))
            return 1;
        // A lone lead byte gives 2, and a digit after it raises that to 4 (0x81, then 0x81 0x30),
        // so callers ask again after each byte.
        return start.size() >= 2 && between(static_cast<unsigned char>(start[1]), '0', '9') ? 4 : 2;
    }
    // 0xc0, 0xc1 and bytes above 0xf4 start no valid UTF-8, so they count as 1.
    return between(lead, 0xc2, 0xdf) ? 2 : between(lead, 0xe0, 0xef) ? 3 : between(lead, 0xf0, 0xf4) ? 4 : 1;
}

bool continues_character(std::string_view start, unsigned char byte, bool gbk)
{
    if (!gbk)
        return between(byte, 0x80, 0xbf);
    switch (start.size()) {
    case 1: return between(byte, 0x40, 0x7e) || between(byte, 0x80, 0xfe) || between(byte, '0', '9');
    case 2: return between(byte, 0x81, 0xfe);
    default: return between(byte, '0', '9');
    }
}
