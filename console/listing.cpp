// Table lines are formatted whole in GBK and then printed, so every width is a GBK byte
// count, which is also the screen width (a Chinese character is 2 of each).
#include "console/listing.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>

#include "console/output.h"
#include "console/roster_storage.h"
#include "console/shown_text.h"
#include "console/terminal.h"

namespace {

constexpr int SCORE_WIDTH = 5;
constexpr int SIGNIFICANT_DIGITS = 17;  // what is shown of a value of 10^17 or more

// The digits of an integer-valued magnitude, cut to 17 significant digits, the 17th rounded
// (half away from zero), zeros after them.
std::string large_magnitude_digits(double magnitude)
{
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.0f", magnitude);  // exact for whole numbers
    std::string digits = exact;
    if (digits.size() <= SIGNIFICANT_DIGITS)
        return digits;
    bool round_up = digits[SIGNIFICANT_DIGITS] >= '5';
    for (std::size_t i = SIGNIFICANT_DIGITS; i < digits.size(); ++i)
        digits[i] = '0';
    for (int i = SIGNIFICANT_DIGITS - 1; round_up && i >= 0; --i) {
        round_up = digits[i] == '9';
        digits[i] = round_up ? '0' : digits[i] + 1;
    }
    return round_up ? "1" + digits : digits;
}

std::string one_decimal(float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    std::string text = std::signbit(value) ? "-" : "";
    double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude >= 16777216.0)  // 2^24: every float from here on is a whole number
        return text + large_magnitude_digits(magnitude) + ".0";
    // Below 2^24 a float times 10 is exact in double, and so is adding one half, so the
    // rounding decision is made on the exact value.
    auto tenths = static_cast<std::uint64_t>(std::floor(magnitude * 10.0 + 0.5));
    char digits[32];
    char* end = std::to_chars(digits, digits + sizeof digits - 2, tenths / 10).ptr;  // cheaper than snprintf
    *end++ = '.';
    *end++ = static_cast<char>('0' + tenths % 10);
    return text.append(digits, end);
}

}  // namespace

std::string format_score(float value)
{
    std::string text = one_decimal(value);
    if (text.size() < SCORE_WIDTH)
        text.resize(SCORE_WIDTH, ' ');
    return text;
}

void print_table_header()
{
    print_formatted("%-6s%-6s%-6s%-6s%-11s%-6s%-6s%-6s%-7s%-6s\n",
                    "序号", "学号", " 姓名", " 性别", " 出生年月", "导论", "高数", "英语", "C语言", "平均");
}

void print_table_row(std::int32_t sequence_number, const StudentRecord& record)
{
    std::string name = shown_text({record.name, field_length(record.name)});
    std::string gender = shown_text({record.gender, field_length(record.gender)});
    std::string line = format_text("%-5d%-6d%-7.*s%-3.*s%6d-%d ", sequence_number, record.number,
                                   static_cast<int>(name.size()), name.data(), static_cast<int>(gender.size()),
                                   gender.data(), record.birth_year, record.birth_month);
    for (float score : record.scores)
        line += format_score(score);
    line += format_score(record.average);
    line += '\n';
    print_text(line);
}

void list_roster(const char* data_file_name)
{
    load_roster_or_end(data_file_name);
    print_table_header();
    for (std::int32_t i = 0; i < roster.count; ++i)
        print_table_row(i + 1, roster.records[i]);
    pause_console();
}
