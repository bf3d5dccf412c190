// Lines laid out in a fixed buffer: padding, integers through std::to_chars, no printf.
#include "console/text_line.h"

#include <charconv>

#include "console/output.h"
#include "console/session.h"
#include "console/shown_text.h"

namespace {

constexpr std::size_t DIGITS_ROOM = 24;  // a sign and the 19 digits of the largest int64, and more

// The decimal digits of value at out, which has DIGITS_ROOM bytes; gives their end. 32-bit
// digits where the value fits them (as the table's and the form's numbers do): fewer
// instructions than the 64-bit ones.
char* put_digits(char* out, std::int64_t value)
{
    if (value >= INT32_MIN && value <= INT32_MAX)
        return std::to_chars(out, out + DIGITS_ROOM, static_cast<std::int32_t>(value)).ptr;
    return std::to_chars(out, out + DIGITS_ROOM, value).ptr;
}

}  // namespace

void put_number(TextLine& line, std::int64_t value, int width, Align align)
{
    std::size_t padded = width > 0 ? static_cast<std::size_t>(width) : 0;
    char* at = line.bytes + line.size;
    if (TEXT_LINE_CAPACITY - line.size < DIGITS_ROOM + padded) {  // near the line's end: cut as put_text cuts
        char digits[DIGITS_ROOM];
        put_text(line, {digits, static_cast<std::size_t>(put_digits(digits, value) - digits)}, width, align);
    } else if (align == Align::left) {  // written where it goes, the blanks after it
        take_written(line, static_cast<std::size_t>(put_digits(at, value) - at), width, align);
    } else {  // the blanks first, sixteen at a time, then the digits' whole buffer over the rest
        char digits[DIGITS_ROOM];
        auto size = static_cast<std::size_t>(put_digits(digits, value) - digits);
        std::size_t padding = size < padded ? padded - size : 0;
        for (std::size_t done = 0; done < padding; done += BLANKS_AT_ONCE)
            std::memset(at + done, ' ', BLANKS_AT_ONCE);
        std::memcpy(at + padding, digits, DIGITS_ROOM);
        line.size += padding + size;
    }
}

void put_user_text(const Session& session, TextLine& line, std::string_view gbk, int width, Align align)
{
    std::size_t from = line.size;
    put_text(line, gbk, width, align);
    show_in_place(session, line.bytes + from, line.size - from);  // the padding's blanks stay blanks
}

std::string_view text_of(const TextLine& line)
{
    return {line.bytes, line.size};
}

void print_line(Session& session, const TextLine& line)
{
    print_text(session, text_of(line));
}
