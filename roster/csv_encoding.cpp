// Byte order marks and UTF-16 read as UTF-8.
#include "roster/csv_encoding.h"

namespace {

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

bool convert_utf16_to_utf8(std::string_view bytes, bool big_endian, std::string& utf8)
{
    utf8.clear();
    utf8.reserve(bytes.size() / 2 * 3);
    auto unit_at = [&](std::size_t at) -> char32_t {
        auto first = static_cast<unsigned char>(bytes[at]);
        auto second = static_cast<unsigned char>(bytes[at + 1]);
        return big_endian ? first << 8 | second : second << 8 | first;
    };
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t unit = unit_at(at);
        if (unit >= 0xdc00 && unit <= 0xdfff)
            return false;
        if (unit >= 0xd800 && unit <= 0xdbff) {
            if (at + 3 >= bytes.size())
                return false;
            char32_t low = unit_at(at + 2);
            if (low < 0xdc00 || low > 0xdfff)
                return false;
            unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
            at += 2;
        }
        append_utf8(unit, utf8);
    }
    return at == bytes.size();
}
