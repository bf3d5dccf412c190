// One line of GBK text laid out in a fixed buffer, the way printf's "%-5d", "%6d" or "%-7s"
// would lay it out (widths count GBK bytes), for the lines printed many times: table rows,
// ballots, the record form's prompts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/shown_text.h"
#include "roster/student_record.h"

struct Session;

// The longest line is a table row of five scores of the largest float: 62 + 5 * 42 + 1 bytes.
inline constexpr std::size_t TEXT_LINE_CAPACITY = 512;
// Blanks are put sixteen at a time, whatever fewer a field needs, so the buffer has room past
// its capacity for them.
inline constexpr std::size_t BLANKS_AT_ONCE = 16;

struct TextLine {
    char bytes[TEXT_LINE_CAPACITY + BLANKS_AT_ONCE];
    std::size_t size = 0;
};

enum class Align { left, right };

// Takes the size bytes just written at the line's end (within its capacity) into the line,
// padded with blanks to width bytes as put_text pads them.
inline void take_written(TextLine& line, std::size_t size, int width, Align align)
{
    std::size_t room = TEXT_LINE_CAPACITY - line.size;
    std::size_t padding = size < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - size : 0;
    padding = padding < room - size ? padding : room - size;
    char* at = line.bytes + line.size;
    if (align == Align::right && padding > 0) {
        std::memmove(at + padding, at, size);
        std::memset(at, ' ', padding);
    } else {
        for (std::size_t done = 0; done < padding; done += BLANKS_AT_ONCE)
            std::memset(at + size + done, ' ', BLANKS_AT_ONCE);
    }
    line.size += size + padding;
}

// Appends text, padded with blanks to width bytes (never cut). Inline: a row is made of a
// dozen such pieces, each a few bytes long.
inline void put_text(TextLine& line, std::string_view gbk, int width = 0, Align align = Align::left)
{
    std::size_t room = TEXT_LINE_CAPACITY - line.size;  // never short: the lines are bounded
    std::size_t size = gbk.size() < room ? gbk.size() : room;
    std::memcpy(line.bytes + line.size, gbk.data(), size);
    take_written(line, size, width, align);
}

// Appends a decimal integer, padded as above.
void put_number(TextLine& line, std::int64_t value, int width = 0, Align align = Align::left);

// Appends text the user typed or the data file held (a name, a gender, a file name), as the
// console may show it (shown_text.h): every such text enters a line here.
void put_user_text(const Session& session, TextLine& line, std::string_view gbk, int width = 0,
                   Align align = Align::left);

// Appends a record's text field (a name, a gender: its bytes up to its zero byte, or all of
// them) as put_user_text does, left-aligned; where the line has room the whole field is
// copied in one move, as a table row lays out two of them.
template <std::size_t N>
void put_user_field(const Session& session, TextLine& line, const char (&field)[N], int width)
{
    std::size_t length = field_length(field);
    if (TEXT_LINE_CAPACITY - line.size < N) {
        put_user_text(session, line, {field, length}, width);
        return;
    }
    std::size_t from = line.size;
    std::memcpy(line.bytes + from, field, N);
    take_written(line, length, width, Align::left);
    show_in_place(session, line.bytes + from, line.size - from);  // the padding's blanks stay blanks
}

std::string_view text_of(const TextLine& line);

// Prints the line (converted for the console as all output is).
void print_line(Session& session, const TextLine& line);
