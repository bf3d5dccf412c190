// The roster as CSV text (RFC 4180, UTF-8): the header row, the fields of one record with the
// text mark that keeps spreadsheets from reading a text as a formula, number or date, the rules
// that split such text into rows and turn a row back into a record. Converting the name and
// gender between UTF-8 and GBK, and the file's own encoding, are left to the caller.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "roster/student_record.h"

// 学号,姓名,性别,出生年,出生月, the four scores, 平均.
inline constexpr int CSV_FIELD_COUNT = 5 + SCORE_COUNT + 1;
inline constexpr int CSV_NAME_COLUMN = 1;
inline constexpr int CSV_GENDER_COLUMN = 2;
inline constexpr int CSV_FIRST_SCORE_COLUMN = 5;
inline constexpr int CSV_AVERAGE_COLUMN = CSV_FIRST_SCORE_COLUMN + SCORE_COUNT;
// Far more than the header and 40 rows can take: a larger file is no table of one class. The
// cap counts the file's own bytes, whatever its encoding.
inline constexpr std::size_t CSV_MAX_FILE_SIZE = 1 << 20;
// The problems of a refused file that are listed; the rest are only counted.
inline constexpr std::size_t CSV_LISTED_PROBLEMS = 20;
// The mark that spreadsheets put before a text they must not evaluate or convert.
inline constexpr char CSV_TEXT_MARK = '\'';
// The most columns a row is read with; the fields after them are only counted. A class's sheet
// has the ten columns and a few of its own, while 1 MiB of separators would be a million empty
// fields, held only to be thrown away.
inline constexpr std::size_t CSV_MAX_COLUMNS = 256;
// The header is looked for in this many lines from the start: a title and a blank line or two
// may come before it, a table of something else may not.
inline constexpr int CSV_HEADER_SEARCH_LINES = 11;
// A line holding at least this many of the header's names is the header.
inline constexpr int CSV_HEADER_MIN_NAMES = 3;

// The header's field name of a column, 0 to CSV_FIELD_COUNT - 1, in UTF-8.
std::string_view csv_header_name(int column);

// Appends the fields as one row ended by CR LF, each field in quotes when it holds a comma, a
// quote or a line end (a quote inside is doubled).
void append_csv_row(const std::vector<std::string>& fields, std::string& out);

// A score in the shortest decimal that reads back as the same float32 value; "inf", "-inf",
// "nan" or "-nan" for a value that is not finite.
std::string format_csv_score(float value);

// Whether a spreadsheet reading this text (UTF-8) could take it for something else: a formula
// or a sign (first character tab or CR, or first character after any blanks =, +, -, @: a
// spreadsheet that trims blanks evaluates " =NOW()"), a number, date, time, fraction, percentage
// or sum of money (it holds a digit, ASCII or full-width), a truth value (TRUE or FALSE in any
// case), an error value (#NULL!, #DIV/0!, #VALUE!, #REF!, #NAME?, #NUM!, #N/A in any case), or
// the text mark itself first. Such a text is written with the mark before it.
bool needs_text_mark(std::string_view text);

// The ten fields of a record; name and gender are given already in UTF-8 and get the text mark
// where they need it.
std::vector<std::string> record_csv_fields(const StudentRecord& record, const std::string& name,
                                           const std::string& gender);

// Takes one text mark off the start of a field read back, where there is one.
void remove_text_mark(std::string& field);

// One row of a CSV text and the line it starts on, counted from 1: its first CSV_MAX_COLUMNS
// fields, how many it has in all, and how many up to its last field that is not empty.
enum class CsvSyntax { ok, open_quote, stray_quote };
struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;
    std::size_t field_count = 0;
    std::size_t filled_count = 0;
    CsvSyntax syntax = CsvSyntax::ok;  // anything but ok: the fields are not to be used

    // A column's field; columns are counted with int, as a problem names them, from 0.
    std::string& field(int column) { return fields[static_cast<std::size_t>(column)]; }
    const std::string& field(int column) const { return fields[static_cast<std::size_t>(column)]; }
};

// Takes the empty fields after the first count off the row (spreadsheets add empty columns
// after a table's last).
void drop_empty_fields_after(std::size_t count, CsvRow& row);

// Splits a text into rows one at a time, so that only one row is held at once. CR LF, LF and
// CR each end a line, also for the line count inside quoted fields; a line with nothing on it
// is no row. A quote left open takes the rest of the text. After a stray quote (inside a field
// without quotes, or before the separator after a closing one) the quote is taken as a byte of
// the field and the row goes on under the same rules, so that the row ends where its line
// really ends and the rows after it are read as they stand.
class CsvReader {
public:
    explicit CsvReader(std::string_view text, char separator = ',', int first_line = 1);
    // The next row; false at the end of the text.
    bool next(CsvRow& row);

private:
    std::size_t line_end_length() const;
    bool read_quoted(std::string* field);
    void end_field(CsvRow& row, std::string& field, bool filled);

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    int line_;
};

// Every row of a text, for the tests of the rules.
std::vector<CsvRow> split_csv(std::string_view text, char separator = ',');

// The separator of a table that begins with this text: the first comma, tab or semicolon
// outside quotes on its first line that is not empty; a comma when it holds none.
char detect_separator(std::string_view text);

// A first line "sep=X" (X one ASCII byte other than a quote or line end), as spreadsheets write
// it to name the separator: gives X and the length of the line with its line end. Gives 0 when
// the text does not begin with "sep=", and -1 with length set when it does but names no
// separator that can be used.
int read_separator_line(std::string_view text, char& separator, std::size_t& length);

// How many line ends (CR LF, LF, CR) the text holds.
int count_line_ends(std::string_view text);

// Whether the bytes are well-formed UTF-8: no stray or missing continuation byte, no overlong
// form, no surrogate, nothing beyond U+10FFFF. valid_utf8_prefix gives how many bytes from the
// start are.
bool is_utf8_text(std::string_view text);
std::size_t valid_utf8_prefix(std::string_view text);

// What can be wrong with a file or a row, and where; detail holds what a message shows besides
// the field (the field count found, the character GBK cannot hold, an encoding's name, a
// separator; for names_missing the missing columns, one byte '0' + column each).
enum class CsvFault {
    // the whole file
    not_utf8_or_gbk, not_in_marked_encoding, double_byte_order_mark, bad_separator_line,
    utf16_without_mark, gbk_not_header, other_separator, no_header,
    // the header
    name_twice, names_missing, too_many_columns,
    // a row
    field_count, open_quote, stray_quote, too_many_rows,
    not_integer, text_too_long, zero_byte, not_in_gbk,
    not_number, out_of_range,
};
struct CsvProblem {
    int line;
    CsvFault fault;
    int column;
    std::string detail;
};

// The problems found: the first CSV_LISTED_PROBLEMS in the order found, and how many more.
struct CsvProblems {
    std::vector<CsvProblem> listed;
    std::size_t unlisted = 0;

    void add(CsvProblem problem);
    bool empty() const { return listed.empty(); }
};

// The header's columns: where each of the ten names stands in a row (-1 where it is not), and
// the columns of other names, which are not read.
struct CsvColumns {
    int at[CSV_FIELD_COUNT];
    std::vector<std::size_t> ignored;
};

// How many of the ten names the row holds, each counted once.
int count_header_names(const CsvRow& row);

// The header's columns, found by their names in any order; the caller drops the empty names
// after the last. Adds the problem when a name stands twice, when one of the nine that are
// needed (all but the average) is missing, or when the header has more than CSV_MAX_COLUMNS
// columns.
void read_csv_header(const CsvRow& row, CsvColumns& columns, CsvProblems& problems);

// Whether a row after the header can be read: whole, and with the header's field count.
// Adds the problem when it cannot.
bool check_csv_row_shape(const CsvRow& row, std::size_t field_count, CsvProblems& problems);

// Fills record (which should start zeroed, so that the bytes after each text are zero) from
// a row of the right shape whose name and gender fields the caller has replaced by their GBK
// bytes, text marks removed. The record form's rules apply: integers in the signed 32-bit
// range, the texts within their fields (any bytes but the zero byte, which ends a stored
// text), scores decimal numbers within float range, or nan, -nan, inf, -inf in any case as the
// export writes values that are not finite. The average is always the one the four scores
// give; the average column is not read for it (a sheet's is stale after an edit, or rounded).
// Every problem found is added. Gives whether the row's average column, where it has one that
// is not empty, holds another value than the computed average.
bool read_csv_record(const CsvRow& row, const CsvColumns& columns, StudentRecord& record, CsvProblems& problems);
