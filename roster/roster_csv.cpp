// CSV rows of the roster: writing them with RFC 4180 quoting, splitting them again, the record
// form's rules for each field read back, and the whole read of a CSV file.
#include "roster/roster_csv.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/data_file.h"

namespace {

// The header is UTF-8 whatever the program's own texts are, hence u8 literals. The course
// names are COURSE_NAMES' in UTF-8 (a test holds them to that).
constexpr const char8_t* CSV_HEADER_NAMES[CSV_FIELD_COUNT] = {
    u8"学号", u8"姓名", u8"性别", u8"出生年", u8"出生月", u8"计算机导论", u8"高等数学", u8"英语", u8"C语言", u8"平均",
};

bool is_digit(char byte)
{
    return byte >= '0' && byte <= '9';
}

bool needs_quotes(std::string_view field)
{
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void append_csv_field(std::string_view field, std::string& out)
{
    if (!needs_quotes(field)) {
        out.append(field);
        return;
    }
    out += '"';
    for (char byte : field) {
        if (byte == '"')
            out += '"';
        out += byte;
    }
    out += '"';
}

std::string format_integer(std::int32_t value)
{
    char digits[16];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

// The length of the line end (LF or CR LF) at this position, 0 when there is none.
std::size_t line_end_length(std::string_view text, std::size_t at)
{
    if (at < text.size() && text[at] == '\n')
        return 1;
    if (at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n')
        return 2;
    return 0;
}

// A field in quotes, from the byte after its opening quote to the byte after its closing one;
// line ends inside belong to the field. False when the text ends before the closing quote.
bool read_quoted_field(std::string_view text, std::size_t& at, int& line, std::string& field)
{
    while (at < text.size()) {
        char byte = text[at++];
        if (byte == '"') {
            if (at == text.size() || text[at] != '"')
                return true;
            ++at;  // a doubled quote stands for one
        }
        if (byte == '\n')
            ++line;
        field += byte;
    }
    return false;
}

void skip_rest_of_line(std::string_view text, std::size_t& at, int& line)
{
    while (at < text.size() && text[at] != '\n')
        ++at;
    if (at < text.size()) {
        ++at;
        ++line;
    }
}

// One row from at, which starts a non-empty line, to the byte after its line end.
CsvRow read_row(std::string_view text, std::size_t& at, int& line)
{
    CsvRow row{line, {}, CsvSyntax::ok};
    for (;;) {
        std::string field;
        if (at < text.size() && text[at] == '"') {
            ++at;
            if (!read_quoted_field(text, at, line, field)) {
                row.syntax = CsvSyntax::open_quote;
                return row;
            }
        } else {
            while (at < text.size() && text[at] != ',' && text[at] != '"' && line_end_length(text, at) == 0)
                field += text[at++];
        }
        row.fields.push_back(std::move(field));
        if (at == text.size())
            return row;
        if (text[at] == ',') {
            ++at;
            continue;
        }
        if (std::size_t length = line_end_length(text, at)) {
            at += length;
            ++line;
            return row;
        }
        // A quote inside a field without quotes, or something after a closing quote.
        row.syntax = CsvSyntax::stray_quote;
        skip_rest_of_line(text, at, line);
        return row;
    }
}

void add_problem(const CsvRow& row, CsvFault fault, int column, std::vector<CsvProblem>& problems,
                 std::string detail = {})
{
    problems.push_back({row.line, fault, column, std::move(detail)});
}

// An optional sign and decimal digits within the signed 32-bit range, nothing else.
bool parse_integer(std::string_view text, std::int32_t& value)
{
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (text.empty() || !is_digit(text[0]))
            return false;
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// A decimal number as the record form reads one: optional sign, digits with an optional
// fraction, an optional exponent; nothing else. Values beyond float range are refused, tiny
// ones become what strtof makes of them, as at the form. On false, fault says why.
bool parse_score(const std::string& text, float& value, CsvFault& fault)
{
    fault = CsvFault::not_number;
    std::size_t at = 0;
    auto take_sign = [&] {
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
    };
    auto take_digits = [&] {
        std::size_t from = at;
        while (at < text.size() && is_digit(text[at]))
            ++at;
        return at - from;
    };
    take_sign();
    std::size_t digits = take_digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += take_digits();
    }
    if (digits == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        take_sign();
        if (take_digits() == 0)
            return false;
    }
    if (at != text.size())
        return false;
    float parsed = std::strtof(text.c_str(), nullptr);
    fault = CsvFault::out_of_range;
    if (std::isinf(parsed))
        return false;
    value = parsed;
    return true;
}

void read_integer(const CsvRow& row, int column, std::int32_t& value, std::vector<CsvProblem>& problems)
{
    if (!parse_integer(row.fields[column], value))
        add_problem(row, CsvFault::not_integer, column, problems);
}

bool has_control_byte(std::string_view text)
{
    for (unsigned char byte : text)
        if (byte < 0x20 || byte == 0x7f)
            return true;
    return false;
}

// Stores the text and its zero byte; the bytes after it keep what the record held.
template <std::size_t N>
void read_text(const CsvRow& row, int column, char (&field)[N], std::vector<CsvProblem>& problems)
{
    const std::string& text = row.fields[column];
    if (text.size() >= N)
        add_problem(row, CsvFault::text_too_long, column, problems);
    else if (has_control_byte(text))
        add_problem(row, CsvFault::control_byte, column, problems);
    else
        std::memcpy(field, text.c_str(), text.size() + 1);
}

bool read_score(const CsvRow& row, int column, float& value, std::vector<CsvProblem>& problems)
{
    CsvFault fault;
    if (parse_score(row.fields[column], value, fault))
        return true;
    add_problem(row, fault, column, problems);
    return false;
}

// How many bytes a UTF-8 sequence with this lead byte has; 0 for a byte that leads none.
std::size_t utf8_sequence_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    return lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
}

void check_average(const CsvRow& row, const StudentRecord& record, std::vector<CsvProblem>& problems)
{
    float stated = 0;
    if (read_score(row, CSV_AVERAGE_COLUMN, stated, problems) && stated != record.average)
        add_problem(row, CsvFault::average_differs, CSV_AVERAGE_COLUMN, problems, format_csv_score(record.average));
}

}  // namespace

std::string_view csv_header_name(int column)
{
    return reinterpret_cast<const char*>(CSV_HEADER_NAMES[column]);
}

void append_csv_row(const std::vector<std::string>& fields, std::string& out)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        append_csv_field(fields[i], out);
    }
    out += "\r\n";
}

std::string format_csv_score(float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char digits[32];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

std::vector<std::string> record_csv_fields(const StudentRecord& record, const std::string& name,
                                           const std::string& gender)
{
    std::vector<std::string> fields = {format_integer(record.number), name, gender,
                                       format_integer(record.birth_year), format_integer(record.birth_month)};
    for (float score : record.scores)
        fields.push_back(format_csv_score(score));
    fields.push_back(format_csv_score(record.average));
    return fields;
}

std::vector<CsvRow> split_csv(std::string_view text)
{
    if (text.starts_with(UTF8_BYTE_ORDER_MARK))
        text.remove_prefix(sizeof UTF8_BYTE_ORDER_MARK - 1);
    std::vector<CsvRow> rows;
    std::size_t at = 0;
    int line = 1;
    while (at < text.size()) {
        if (std::size_t length = line_end_length(text, at)) {
            at += length;
            ++line;
            continue;
        }
        rows.push_back(read_row(text, at, line));
    }
    return rows;
}

CsvFileRead read_csv_file(const char* path, std::string& text, SystemFailure& failure)
{
    if (!read_whole_stream(path, text, CSV_MAX_FILE_SIZE, failure))
        return CsvFileRead::cannot_open;
    return text.size() > CSV_MAX_FILE_SIZE ? CsvFileRead::too_large : CsvFileRead::read;
}

bool write_csv_file(const char* path, const std::string& text, SystemFailure& failure)
{
    return replace_file(path, text.data(), text.size(), {}, failure) == ReplaceOutcome::replaced;
}

bool is_utf8_text(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        unsigned char lead = text[at];
        std::size_t length = utf8_sequence_length(lead);
        if (length == 0 || at + length > text.size())
            return false;
        // The second byte's range shuts out overlong forms, surrogates and code points past U+10FFFF.
        unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
        unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
        for (std::size_t i = 1; i < length; ++i) {
            unsigned char byte = text[at + i];
            if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xbf))
                return false;
        }
        at += length;
    }
    return true;
}

bool is_csv_header(const CsvRow& row)
{
    if (row.syntax != CsvSyntax::ok || row.fields.size() < CSV_FIELD_COUNT - 1 || row.fields.size() > CSV_FIELD_COUNT)
        return false;
    for (std::size_t i = 0; i < row.fields.size(); ++i)
        if (row.fields[i] != csv_header_name(static_cast<int>(i)))
            return false;
    return true;
}

bool check_csv_row_shape(const CsvRow& row, std::size_t field_count, std::vector<CsvProblem>& problems)
{
    if (row.syntax == CsvSyntax::open_quote)
        add_problem(row, CsvFault::open_quote, 0, problems);
    else if (row.syntax == CsvSyntax::stray_quote)
        add_problem(row, CsvFault::stray_quote, 0, problems);
    else if (row.fields.size() != field_count)
        add_problem(row, CsvFault::field_count, 0, problems, std::to_string(row.fields.size()));
    else
        return true;
    return false;
}

void read_csv_record(const CsvRow& row, StudentRecord& record, std::vector<CsvProblem>& problems)
{
    read_integer(row, 0, record.number, problems);
    read_text(row, CSV_NAME_COLUMN, record.name, problems);
    read_text(row, CSV_GENDER_COLUMN, record.gender, problems);
    read_integer(row, 3, record.birth_year, problems);
    read_integer(row, 4, record.birth_month, problems);
    bool scores_read = true;
    for (int i = 0; i < SCORE_COUNT; ++i)
        scores_read = read_score(row, CSV_FIRST_SCORE_COLUMN + i, record.scores[i], problems) && scores_read;
    if (!scores_read)
        return;
    update_average(record);
    if (row.fields.size() > CSV_AVERAGE_COLUMN)
        check_average(row, record, problems);
}
