// Lines laid out in a fixed buffer: padding, integers through std::to_chars, no printf.
#include "console/text_line.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "console/output.h"

namespace {

void put_bytes(TextLine& line, const char* bytes, std::size_t size)
{
    size = std::min(size, TEXT_LINE_CAPACITY - line.size);  // never reached: the lines are bounded
    std::memcpy(line.bytes + line.size, bytes, size);
    line.size += size;
}

void put_blanks(TextLine& line, std::size_t count)
{
    count = std::min(count, TEXT_LINE_CAPACITY - line.size);
    std::memset(line.bytes + line.size, ' ', count);
    line.size += count;
}

}  // namespace

void put_text(TextLine& line, std::string_view gbk, int width, Align align)
{
    std::size_t padding = gbk.size() < static_cast<std::size_t>(width) ? width - gbk.size() : 0;
    if (align == Align::right)
        put_blanks(line, padding);
    put_bytes(line, gbk.data(), gbk.size());
    if (align == Align::left)
        put_blanks(line, padding);
}

void put_number(TextLine& line, std::int64_t value, int width, Align align)
{
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    put_text(line, {digits, static_cast<std::size_t>(end - digits)}, width, align);
}

void put_user_text(TextLine& line, std::string_view gbk, int width, Align align)
{
    put_text(line, gbk, width, align);
}

std::string_view text_of(const TextLine& line)
{
    return {line.bytes, line.size};
}

void print_line(const TextLine& line)
{
    print_text(text_of(line));
}
