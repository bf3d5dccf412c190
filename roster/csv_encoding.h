// The encodings a CSV file may come in, as spreadsheet programs save it: UTF-8 with or without
// its byte order mark, UTF-16 with its mark (their "Unicode text"), or GBK (or GB18030, GBK with
// four-byte sequences). Here are the marks and the conversion of UTF-16 to UTF-8 (answers piped
// in UTF-16 use it too); GBK is the console's business.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class CsvEncoding { utf8, utf16le, utf16be, gbk, gb18030 };

// The encoding's name as messages show it: "UTF-8", "UTF-16LE", "UTF-16BE", "GBK", "GB18030".
const char* encoding_name(CsvEncoding encoding);

inline constexpr char UTF8_BYTE_ORDER_MARK[] = "\xef\xbb\xbf";

// The byte order mark at the start of the bytes: whether there is one, its encoding and its
// length.
struct ByteOrderMark {
    bool found = false;
    CsvEncoding encoding = CsvEncoding::utf8;
    std::size_t size = 0;
};
ByteOrderMark byte_order_mark_at(std::string_view bytes);

// Converts UTF-16 (without its mark) to UTF-8. False at an odd byte at the end or a surrogate
// without its pair; utf8 then holds what came before.
bool convert_utf16_to_utf8(std::string_view bytes, bool big_endian, std::string& utf8);

// Appends UTF-16 to utf8 where the rule is to refuse only the text that holds a fault: a
// surrogate without its pair, or an odd byte at the end, becomes the byte 0xFF, which no
// UTF-8 text holds.
void append_utf16_as_utf8(std::string_view bytes, bool big_endian, std::string& utf8);

// How many bytes from the start of UTF-16 text hold whole characters: an even count that does
// not end between the two halves of a surrogate pair.
std::size_t whole_utf16_characters(std::string_view bytes, bool big_endian);
