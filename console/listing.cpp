// Table lines are laid out whole in GBK and then printed, so every width is a GBK byte
// count, which is also the screen width (a Chinese character is 2 of each).
#include "console/listing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "console/output.h"
#include "console/session.h"
#include "console/text_line.h"

namespace {

constexpr int SCORE_WIDTH = 5;
constexpr int SIGNIFICANT_DIGITS = 17;  // what is shown of a value of 10^17 or more
constexpr std::size_t SCORE_ROOM = 48;  // "-" and the 39 digits of the largest float, ".0"

// Writes the value with one decimal; gives the end of what it wrote. Inlined into each of
// its two callers: the table lays out five of these a row.
[[gnu::always_inline]] inline char* put_one_decimal(float value, char* out)
{
    if (std::isnan(value))
        return std::copy_n("nan", 3, out);
    if (std::isinf(value))
        return value < 0 ? std::copy_n("-inf", 4, out) : std::copy_n("inf", 3, out);
    if (std::signbit(value))
        *out++ = '-';
    double magnitude = std::fabs(static_cast<double>(value));
    char tenth = '0';
    if (magnitude >= 16777216.0) {  // 2^24: every float from here on is a whole number
        out = put_large_magnitude(magnitude, out);
    } else {
        // Below 2^24 a float times 10 is exact in double, and so is adding one half, so the
        // rounding decision is made on the exact value; the conversion's truncation is the
        // floor of that positive value, and its tenths fit 32 bits.
        auto tenths = static_cast<std::uint32_t>(magnitude * 10.0 + 0.5);
        tenth = static_cast<char>('0' + tenths % 10);
        out = std::to_chars(out, out + SCORE_ROOM, tenths / 10).ptr;
    }
    *out++ = '.';
    *out++ = tenth;
    return out;
}

void put_score(TextLine& line, float value)
{
    char* at = line.bytes + line.size;
    if (TEXT_LINE_CAPACITY - line.size >= SCORE_ROOM) {  // written where it goes, with no copy
        take_written(line, static_cast<std::size_t>(put_one_decimal(value, at) - at), SCORE_WIDTH, Align::left);
        return;
    }
    char text[SCORE_ROOM];
    char* end = put_one_decimal(value, text);
    put_text(line, {text, static_cast<std::size_t>(end - text)}, SCORE_WIDTH);
}

}  // namespace

// The digits of an integer-valued magnitude, cut to 17 significant digits, the 17th rounded
// (half away from zero), zeros after them. Gives the end of what it wrote.
char* put_large_magnitude(double magnitude, char* out)
{
    char exact[SCORE_ROOM];
    // With a precision, to_chars writes what printf's "%.0f" would: exact for whole numbers.
    char* end = std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::fixed, 0).ptr;
    auto length = static_cast<std::size_t>(end - exact);
    if (length > SIGNIFICANT_DIGITS) {
        bool round_up = exact[SIGNIFICANT_DIGITS] >= '5';
        for (std::size_t i = SIGNIFICANT_DIGITS; i < length; ++i)
            exact[i] = '0';
        for (int i = SIGNIFICANT_DIGITS - 1; round_up && i >= 0; --i) {
            round_up = exact[i] == '9';
            exact[i] = round_up ? '0' : exact[i] + 1;
        }
        if (round_up)
            *out++ = '1';
    }
    for (std::size_t i = 0; i < length; ++i)
        *out++ = exact[i];
    return out;
}

std::string format_score(float value)
{
    TextLine line;
    put_score(line, value);
    return std::string(text_of(line));
}

void print_table_header(Session& session)
{
    // "%-6s%-6s%-6s%-6s%-11s%-6s%-6s%-6s%-7s%-6s\n": each course's column is 6 bytes wide, the
    // last one's 7
    static const struct {
        const char* label;
        int width;
    } FIELD_COLUMNS[] = {{"序号", 6}, {"学号", 6}, {" 姓名", 6}, {" 性别", 6}, {" 出生年月", 11}};
    TextLine line;
    for (const auto& column : FIELD_COLUMNS)
        put_text(line, column.label, column.width);
    for (int i = 0; i < SCORE_COUNT; ++i)
        put_text(line, COURSE_LABELS[i], i + 1 < SCORE_COUNT ? 6 : 7);
    put_text(line, "平均", 6);
    put_text(line, "\n");
    print_line(session, line);
}

void print_table_row(Session& session, std::int32_t sequence_number, const StudentRecord& record)
{
    // "%-5d%-6d%-7s%-3s%6d-%d ", then the four scores and the average
    TextLine line;
    put_number(line, sequence_number, 5);
    put_number(line, record.number, 6);
    put_user_field(session, line, record.name, 7);
    put_user_field(session, line, record.gender, 3);
    put_number(line, record.birth_year, 6, Align::right);
    put_text(line, "-");
    put_number(line, record.birth_month);
    put_text(line, " ");
    for (float score : record.scores)
        put_score(line, score);
    put_score(line, record.average);
    put_text(line, "\n");
    print_line(session, line);
}
