// Lines laid out in a fixed buffer: padding, integers through std::to_chars, no printf.
#include "console/text_line.h"

#include <charconv>

#include "console/output.h"
#include "console/session.h"
#include "console/shown_text.h"

void put_number(TextLine& line, std::int64_t value, int width, Align align)
{
    // Written where it goes, with no copy; cut as put_text cuts where the line has no room.
    char* at = line.bytes + line.size;
    char* room_end = line.bytes + TEXT_LINE_CAPACITY;
    // 32-bit digits where the value fits them (as the table's and the form's numbers do): fewer
    // instructions than the 64-bit ones.
    auto [end, error] = value >= INT32_MIN && value <= INT32_MAX ? std::to_chars(at, room_end, static_cast<std::int32_t>(value))
                                                                 : std::to_chars(at, room_end, value);
    if (error == std::errc()) {
        take_written(line, static_cast<std::size_t>(end - at), width, align);
        return;
    }
    char digits[24];
    end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    put_text(line, {digits, static_cast<std::size_t>(end - digits)}, width, align);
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
