// CSV rows of the roster: writing them with RFC 4180 quoting and the text mark, splitting them
// again row by row, and the record form's rules for each field read back.
#include "roster/roster_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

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

bool is_line_end(char byte)
{
    return byte == '\n' || byte == '\r';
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

// A digit 0 to 9 in UTF-8, ASCII or full-width (U+FF10 to U+FF19, which spreadsheets read as
// digits too).
bool holds_digit(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_digit(text[i]))
            return true;
        if (text.substr(i, 2) == "\xef\xbc" && i + 2 < text.size()) {
            auto third = static_cast<unsigned char>(text[i + 2]);
            if (third >= 0x90 && third <= 0x99)
                return true;
        }
    }
    return false;
}

bool equals_ignoring_case(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char byte = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        if (byte != upper[i])
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The error values that spreadsheets show in a cell and take back as errors, not as text.
bool is_error_value(std::string_view word)
{
    for (std::string_view error : {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"})
        if (equals_ignoring_case(word, error))
            return true;
    return false;
}

// A formula or a sign: what a spreadsheet evaluates, also after blanks that it trims.
bool begins_like_formula(std::string_view text)
{
    if (text[0] == '\t' || text[0] == '\r')
        return true;
    std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && std::string_view("=+-@").find(text[first]) != std::string_view::npos;
}

// The words the export writes for values that are not finite, in any case.
bool parse_not_finite(std::string_view text, float& value)
{
    bool negative = text.starts_with('-');
    std::string_view word = text.substr(negative ? 1 : 0);
    if (equals_ignoring_case(word, "NAN"))
        value = std::copysign(std::numeric_limits<float>::quiet_NaN(), negative ? -1.0f : 1.0f);
    else if (equals_ignoring_case(word, "INF"))
        value = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

void add_problem(const CsvRow& row, CsvFault fault, int column, CsvProblems& problems, std::string detail = {})
{
    problems.add({row.line, fault, column, std::move(detail)});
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
// ones become what strtof makes of them, as at the form; nan, -nan, inf and -inf are the
// export's words for values that are not finite. On false, fault says why.
bool parse_score(const std::string& text, float& value, CsvFault& fault)
{
    fault = CsvFault::not_number;
    if (parse_not_finite(text, value))
        return true;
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

const std::string& field_of(const CsvRow& row, const CsvColumns& columns, int column)
{
    return row.field(columns.at[column]);
}

void read_integer(const CsvRow& row, const CsvColumns& columns, int column, std::int32_t& value, CsvProblems& problems)
{
    if (!parse_integer(field_of(row, columns, column), value))
        add_problem(row, CsvFault::not_integer, column, problems);
}

// Stores the text and its zero byte; the bytes after it keep what the record held. Any byte
// but the zero byte may be stored, as the data file may hold it.
template <std::size_t N>
void read_text(const CsvRow& row, const CsvColumns& columns, int column, char (&field)[N], CsvProblems& problems)
{
    const std::string& text = field_of(row, columns, column);
    if (text.size() >= N)
        add_problem(row, CsvFault::text_too_long, column, problems);
    else if (text.find('\0') != std::string::npos)
        add_problem(row, CsvFault::zero_byte, column, problems);
    else
        std::memcpy(field, text.c_str(), text.size() + 1);
}

bool read_score(const CsvRow& row, const CsvColumns& columns, int column, float& value, CsvProblems& problems)
{
    CsvFault fault;
    if (parse_score(field_of(row, columns, column), value, fault))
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

// Whether the row's 平均 is another value than the computed average: what a sheet edited
// since the export holds, or one that shows its averages rounded. An empty one says nothing.
bool average_differs(const CsvRow& row, const CsvColumns& columns, const StudentRecord& record)
{
    if (columns.at[CSV_AVERAGE_COLUMN] < 0 || field_of(row, columns, CSV_AVERAGE_COLUMN).empty())
        return false;
    float stated = 0;
    CsvFault fault;
    if (!parse_score(field_of(row, columns, CSV_AVERAGE_COLUMN), stated, fault))
        return true;
    return std::isnan(stated) ? !std::isnan(record.average) : stated != record.average;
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
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char digits[32];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

bool needs_text_mark(std::string_view text)
{
    if (text.empty())
        return false;
    if (begins_like_formula(text) || text[0] == CSV_TEXT_MARK)
        return true;
    std::string_view word = trimmed(text);
    return holds_digit(text) || equals_ignoring_case(word, "TRUE") || equals_ignoring_case(word, "FALSE") ||
           is_error_value(word);
}

std::vector<std::string> record_csv_fields(const StudentRecord& record, const std::string& name,
                                           const std::string& gender)
{
    auto marked = [](const std::string& text) { return needs_text_mark(text) ? CSV_TEXT_MARK + text : text; };
    std::vector<std::string> fields = {format_integer(record.number), marked(name), marked(gender),
                                       format_integer(record.birth_year), format_integer(record.birth_month)};
    for (float score : record.scores)
        fields.push_back(format_csv_score(score));
    fields.push_back(format_csv_score(record.average));
    return fields;
}

void remove_text_mark(std::string& field)
{
    if (!field.empty() && field[0] == CSV_TEXT_MARK)
        field.erase(0, 1);
}

CsvReader::CsvReader(std::string_view text, char separator, int first_line)
    : text_(text), separator_(separator), line_(first_line)
{
}

// The length of the line end (CR LF, LF or CR) at the reading position, 0 when there is none.
std::size_t CsvReader::line_end_length() const
{
    if (at_ >= text_.size() || !is_line_end(text_[at_]))
        return 0;
    return text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n' ? 2 : 1;
}

// A field in quotes, from the byte after its opening quote to the byte after its closing one;
// line ends inside belong to the field. False when the text ends before the closing quote.
// Without a field (past the columns that are kept) the bytes are only passed.
bool CsvReader::read_quoted(std::string* field)
{
    while (at_ < text_.size()) {
        if (std::size_t length = line_end_length()) {
            if (field)
                field->append(text_.substr(at_, length));
            at_ += length;
            ++line_;
            continue;
        }
        char byte = text_[at_++];
        if (byte == '"') {
            if (at_ == text_.size() || text_[at_] != '"')
                return true;
            ++at_;  // a doubled quote stands for one
        }
        if (field)
            *field += byte;
    }
    return false;
}

// Counts the field, and keeps it while the row has room.
void CsvReader::end_field(CsvRow& row, std::string& field, bool filled)
{
    ++row.field_count;
    if (filled)
        row.filled_count = row.field_count;
    if (row.fields.size() < CSV_MAX_COLUMNS)
        row.fields.push_back(std::move(field));
    field.clear();
}

bool CsvReader::next(CsvRow& row)
{
    while (std::size_t length = line_end_length()) {
        at_ += length;
        ++line_;
    }
    if (at_ >= text_.size())
        return false;
    row.line = line_;
    row.fields.clear();
    row.field_count = 0;
    row.filled_count = 0;
    row.syntax = CsvSyntax::ok;
    auto stray = [&] {
        if (row.syntax == CsvSyntax::ok)
            row.syntax = CsvSyntax::stray_quote;
    };
    std::string field;
    for (;;) {
        // A field past the kept columns is read into nothing, so that no field of a row takes
        // memory beyond them.
        std::string* kept = row.fields.size() < CSV_MAX_COLUMNS ? &field : nullptr;
        bool quoted = at_ < text_.size() && text_[at_] == '"';
        bool filled = false;
        if (quoted) {
            std::size_t opening = at_++;
            bool closed = read_quoted(kept);
            // Anything between the quotes: "" is an empty field.
            filled = at_ - opening > (closed ? 2 : 1);
            if (!closed) {
                if (row.syntax == CsvSyntax::ok)
                    row.syntax = CsvSyntax::open_quote;
                end_field(row, field, filled);
                return true;
            }
        }
        // Up to the separator or the line end; a quote here, or anything after a closing
        // quote, is stray and taken as a byte.
        while (at_ < text_.size() && text_[at_] != separator_ && line_end_length() == 0) {
            if (quoted || text_[at_] == '"')
                stray();
            if (kept)
                field += text_[at_];
            ++at_;
            filled = true;
        }
        end_field(row, field, filled);
        if (at_ == text_.size())
            return true;
        if (text_[at_] == separator_) {
            ++at_;
            continue;
        }
        at_ += line_end_length();
        ++line_;
        return true;
    }
}

std::vector<CsvRow> split_csv(std::string_view text, char separator)
{
    std::vector<CsvRow> rows;
    CsvReader reader(text, separator);
    for (CsvRow row; reader.next(row);)
        rows.push_back(row);
    return rows;
}

char detect_separator(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of("\r\n"), text.size()));
    bool quoted = false;
    for (char byte : text) {
        if (byte == '"')
            quoted = !quoted;
        else if (!quoted && is_line_end(byte))
            break;
        else if (!quoted && (byte == ',' || byte == '\t' || byte == ';'))
            return byte;
    }
    return ',';
}

int read_separator_line(std::string_view text, char& separator, std::size_t& length)
{
    if (!text.starts_with("sep="))
        return 0;
    std::size_t end = 4;
    while (end < text.size() && !is_line_end(text[end]))
        ++end;
    length = end;
    if (end < text.size())
        length += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2u : 1u;
    auto byte = static_cast<unsigned char>(end == 5 ? text[4] : 0);
    if (end != 5 || byte >= 0x80 || byte == '"' || byte == '\0')
        return -1;
    separator = static_cast<char>(byte);
    return 1;
}

int count_line_ends(std::string_view text)
{
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++count;
    return count;
}

std::size_t valid_utf8_prefix(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = utf8_sequence_length(lead);
        if (length == 0 || at + length > text.size())
            return at;
        // The second byte's range shuts out overlong forms, surrogates and code points past U+10FFFF.
        unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
        unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
        for (std::size_t i = 1; i < length; ++i) {
            auto byte = static_cast<unsigned char>(text[at + i]);
            if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xbf))
                return at;
        }
        at += length;
    }
    return at;
}

bool is_utf8_text(std::string_view text)
{
    return valid_utf8_prefix(text) == text.size();
}

void drop_empty_fields_after(std::size_t count, CsvRow& row)
{
    std::size_t kept = std::min(row.field_count, std::max(count, row.filled_count));
    row.field_count = kept;
    if (row.fields.size() > kept)
        row.fields.resize(kept);
}

namespace {

// The column whose header name the field is, -1 for another name.
int header_column(std::string_view field)
{
    for (int column = 0; column < CSV_FIELD_COUNT; ++column)
        if (field == csv_header_name(column))
            return column;
    return -1;
}

}  // namespace

int count_header_names(const CsvRow& row)
{
    bool seen[CSV_FIELD_COUNT] = {};
    int count = 0;
    for (const std::string& field : row.fields)
        if (int column = header_column(field); column >= 0 && !seen[column]) {
            seen[column] = true;
            ++count;
        }
    return count;
}

void read_csv_header(const CsvRow& row, CsvColumns& columns, CsvProblems& problems)
{
    std::fill(std::begin(columns.at), std::end(columns.at), -1);
    columns.ignored.clear();
    if (row.field_count > CSV_MAX_COLUMNS) {
        add_problem(row, CsvFault::too_many_columns, 0, problems, std::to_string(row.field_count));
        return;
    }
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
        int column = header_column(row.fields[i]);
        if (column < 0) {
            columns.ignored.push_back(i);
        } else if (columns.at[column] >= 0) {
            add_problem(row, CsvFault::name_twice, column, problems);
        } else {
            columns.at[column] = static_cast<int>(i);
        }
    }
    std::string missing;
    for (int column = 0; column < CSV_AVERAGE_COLUMN; ++column)
        if (columns.at[column] < 0)
            missing += static_cast<char>('0' + column);
    if (!missing.empty())
        add_problem(row, CsvFault::names_missing, 0, problems, missing);
}

void CsvProblems::add(CsvProblem problem)
{
    if (listed.size() < CSV_LISTED_PROBLEMS)
        listed.push_back(std::move(problem));
    else
        ++unlisted;
}

bool check_csv_row_shape(const CsvRow& row, std::size_t field_count, CsvProblems& problems)
{
    if (row.syntax == CsvSyntax::open_quote)
        add_problem(row, CsvFault::open_quote, 0, problems);
    else if (row.syntax == CsvSyntax::stray_quote)
        add_problem(row, CsvFault::stray_quote, 0, problems);
    else if (row.field_count != field_count)
        add_problem(row, CsvFault::field_count, 0, problems, std::to_string(row.field_count));
    else
        return true;
    return false;
}

bool read_csv_record(const CsvRow& row, const CsvColumns& columns, StudentRecord& record, CsvProblems& problems)
{
    read_integer(row, columns, 0, record.number, problems);
    read_text(row, columns, CSV_NAME_COLUMN, record.name, problems);
    read_text(row, columns, CSV_GENDER_COLUMN, record.gender, problems);
    read_integer(row, columns, 3, record.birth_year, problems);
    read_integer(row, columns, 4, record.birth_month, problems);
    bool scores_read = true;
    for (int i = 0; i < SCORE_COUNT; ++i)
        scores_read = read_score(row, columns, CSV_FIRST_SCORE_COLUMN + i, record.scores[i], problems) && scores_read;
    if (!scores_read)
        return false;
    update_average(record);
    return average_differs(row, columns, record);
}
