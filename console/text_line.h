// One line of GBK text laid out in a fixed buffer, the way printf's "%-5d", "%6d" or "%-7s"
// would lay it out (widths count GBK bytes), for the lines printed many times: table rows,
// ballots, the record form's prompts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

// Appends text, padded with blanks to width bytes (never cut). Inline: a row is made of a
// dozen such pieces, each a few bytes long.
inline void put_text(TextLine& line, std::string_view gbk, int width = 0, Align align = Align::left)
{
    std::size_t room = TEXT_LINE_CAPACITY - line.size;  // never short: the lines are bounded
    std::size_t size = gbk.size() < room ? gbk.size() : room;
    std::size_t padding = size < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - size : 0;
    padding = padding < room - size ? padding : room - size;
    char* at = line.bytes + line.size;
    if (align == Align::right) {
        for (std::size_t done = 0; done < padding; done += BLANKS_AT_ONCE)
            std::memset(at + done, ' ', BLANKS_AT_ONCE);
        at += padding;
    }
    std::memcpy(at, gbk.data(), size);
    if (align == Align::left)
        for (std::size_t done = 0; done < padding; done += BLANKS_AT_ONCE)
            std::memset(at + size + done, ' ', BLANKS_AT_ONCE);
    line.size += size + padding;
}

// Appends a decimal integer, padded as above.
void put_number(TextLine& line, std::int64_t value, int width = 0, Align align = Align::left);

// Appends text the user typed or the data file held (a name, a gender, a file name), as the
// console may show it (shown_text.h): every such text enters a line here.
void put_user_text(const Session& session, TextLine& line, std::string_view gbk, int width = 0,
                   Align align = Align::left);

std::string_view text_of(const TextLine& line);

// Prints the line (converted for the console as all output is).
void print_line(Session& session, const TextLine& line);
