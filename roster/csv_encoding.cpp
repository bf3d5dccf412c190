// Byte order marks and UTF-16 read as UTF-8.
#include "roster/csv_encoding.h"

namespace {

// The scalar is not checked here: the caller has already joined surrogate pairs and kept lone ones
// out, so it is at most 0x10FFFF and four bytes suffice.
void append_utf8(char32_t scalar, std::string& out)
{
    if (scalar < 0x80) {
        out += static_cast<char>(scalar);
    } else if (scalar < 0x800) {
        out += static_cast<char>(0xc0 | scalar >> 6);
        out += static_cast<char>(0x80 | (scalar & 0x3f));
    } else if (scalar < 0x10000) {
        out += static_cast<char>(0xe0 | scalar >> 12);
        out += static_cast<char>(0x80 | (scalar >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (scalar & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | scalar >> 18);
        out += static_cast<char>(0x80 | (scalar >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (scalar >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (scalar & 0x3f));
    }
}

}  // namespace

const char* encoding_name(CsvEncoding encoding)
{
    switch (encoding) {
    case CsvEncoding::utf8: return "UTF-8";
    case CsvEncoding::utf16le: return "UTF-16LE";
    case CsvEncoding::utf16be: return "UTF-16BE";
    case CsvEncoding::gbk: return "GBK";
    case CsvEncoding::gb18030: return "GB18030";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

ByteOrderMark byte_order_mark_at(std::string_view bytes)
{
    if (bytes.starts_with(UTF8_BYTE_ORDER_MARK))
        return {true, CsvEncoding::utf8, 3};
    if (bytes.starts_with("\xff\xfe"))
        return {true, CsvEncoding::utf16le, 2};
    if (bytes.starts_with("\xfe\xff"))
        return {true, CsvEncoding::utf16be, 2};
    return {};
}

namespace {

char32_t unit_at(std::string_view bytes, std::size_t at, bool big_endian)
{
    // Through unsigned char, so that a byte of 0x80 or more is not sign-extended before the shift.
    // The caller makes sure that at + 1 is within the bytes.
    auto first = static_cast<unsigned char>(bytes[at]);
    auto second = static_cast<unsigned char>(bytes[at + 1]);
    return big_endian ? static_cast<char32_t>(first << 8 | second) : static_cast<char32_t>(second << 8 | first);
}

bool is_high_surrogate(char32_t unit)
{
    return unit >= 0xd800 && unit <= 0xdbff;
}

bool is_low_surrogate(char32_t unit)
{
    return unit >= 0xdc00 && unit <= 0xdfff;
}

// The conversion of both rules: at a fault it stops with false, or with lenient it writes the
// byte 0xFF and goes on.
bool utf16_to_utf8(std::string_view bytes, bool big_endian, std::string& utf8, bool lenient)
{
    // A two-byte unit becomes at most three bytes; a surrogate pair, four bytes, becomes four.
    utf8.reserve(utf8.size() + bytes.size() / 2 * 3);
    std::size_t at = 0;
    // Written as at + 1 because size() - 1 would wrap around on empty input; an odd last byte is
    // left for the check after the loop.
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t unit = unit_at(bytes, at, big_endian);
        bool paired = is_high_surrogate(unit) && at + 3 < bytes.size() && is_low_surrogate(unit_at(bytes, at + 2, big_endian));
        if (is_low_surrogate(unit) || (is_high_surrogate(unit) && !paired)) {
            if (!lenient)
                return false;
            utf8 += '\xff';
            // Only this unit is passed, so the one after a lone high surrogate is still read: D800
            // 0041 gives FF 41.
            continue;
        }
        if (paired) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xd800) << 10) + (unit_at(bytes, at + 2, big_endian) - 0xdc00);
            at += 2;
        }
        append_utf8(unit, utf8);
    }
    if (at == bytes.size())
        return true;
    if (lenient)
        utf8 += '\xff';
    return false;
}

}  // namespace

bool convert_utf16_to_utf8(std::string_view bytes, bool big_endian, std::string& utf8)
{
    utf8.clear();
    return utf16_to_utf8(bytes, big_endian, utf8, false);
}

void append_utf16_as_utf8(std::string_view bytes, bool big_endian, std::string& utf8)
{
    utf16_to_utf8(bytes, big_endian, utf8, true);
}

std::size_t whole_utf16_characters(std::string_view bytes, bool big_endian)
{
    std::size_t size = bytes.size() & ~std::size_t{1};
    // A high surrogate at the end may still get its other half, so it is held back: little-endian
    // 41 00 3D D8 00 goes from 5 to 4, then to 2.
    if (size >= 2 && is_high_surrogate(unit_at(bytes, size - 2, big_endian)))
        size -= 2;
    return size;
}
