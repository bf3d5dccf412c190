// The roster as CSV text (RFC 4180, UTF-8): the header row, the fields of one record, the
// rules that split such text into rows and turn a row back into a record, and the reading of a
// CSV file. Converting the name and gender between UTF-8 and GBK is left to the caller.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_failure.h"
#include "roster/student_record.h"

// 学号,姓名,性别,出生年,出生月, the four scores, 平均.
inline constexpr int CSV_FIELD_COUNT = 5 + SCORE_COUNT + 1;
inline constexpr int CSV_NAME_COLUMN = 1;
inline constexpr int CSV_GENDER_COLUMN = 2;
inline constexpr int CSV_FIRST_SCORE_COLUMN = 5;
inline constexpr int CSV_AVERAGE_COLUMN = CSV_FIRST_SCORE_COLUMN + SCORE_COUNT;
inline constexpr char UTF8_BYTE_ORDER_MARK[] = "\xef\xbb\xbf";
// Far more than the header and 40 rows can take: a larger file is no table of one class.
inline constexpr std::size_t CSV_MAX_FILE_SIZE = 1 << 20;

enum class CsvFileRead { read, cannot_open, too_large };

// Reads a whole CSV file of at most CSV_MAX_FILE_SIZE bytes: a regular file, a pipe or a FIFO.
// path is the file's name as the platform spells it, nullptr for standard input; when it
// cannot be read, failure tells why.
CsvFileRead read_csv_file(const char* path, std::string& text, SystemFailure& failure);

// Writes a CSV text as the file's whole content, replacing it at once as a save replaces the
// data file; false, with the cause in failure, when it cannot.
bool write_csv_file(const char* path, const std::string& text, SystemFailure& failure);

// The header's field name of a column, 0 to CSV_FIELD_COUNT - 1, in UTF-8.
std::string_view csv_header_name(int column);

// Appends the fields as one row ended by CR LF, each field in quotes when it holds a comma, a
// quote or a line end (a quote inside is doubled).
void append_csv_row(const std::vector<std::string>& fields, std::string& out);

// A score in the shortest decimal that reads back as the same float32 value; "inf", "-inf"
// or "nan" for a value that is not finite.
std::string format_csv_score(float value);

// The ten fields of a record; name and gender are given already in UTF-8.
std::vector<std::string> record_csv_fields(const StudentRecord& record, const std::string& name,
                                           const std::string& gender);

// One row of a CSV text and the line it starts on, counted from 1.
enum class CsvSyntax { ok, open_quote, stray_quote };
struct CsvRow {
    int line;
    std::vector<std::string> fields;
    CsvSyntax syntax;  // anything but ok: the fields are incomplete and must not be used
};

// Splits the text into rows (a byte order mark first is skipped; CR LF or LF end a line; a
// line with nothing on it is no row). A quote left open takes the rest of the text; after
// a stray quote the rest of its line is skipped.
std::vector<CsvRow> split_csv(std::string_view text);

// Whether the bytes are well-formed UTF-8: no stray or missing continuation byte, no overlong
// form, no surrogate, nothing beyond U+10FFFF.
bool is_utf8_text(std::string_view text);

// Whether a row is the header: all ten names, or the first nine (a table without averages).
bool is_csv_header(const CsvRow& row);

// What can be wrong with a row, and where; detail holds what a message shows besides the
// field (the field count found, the average the scores give).
enum class CsvFault {
    no_header, field_count, open_quote, stray_quote, too_many_rows,
    not_integer, text_too_long, control_byte, invalid_utf8, not_in_gbk,
    not_number, out_of_range, average_differs,
};
struct CsvProblem {
    int line;
    CsvFault fault;
    int column;
    std::string detail;
};

// Whether a row after the header can be read: whole, and with the header's field count.
// Appends the problem when it cannot.
bool check_csv_row_shape(const CsvRow& row, std::size_t field_count, std::vector<CsvProblem>& problems);

// Fills record (which should start zeroed, so that the bytes after each text are zero) from
// a row of the right shape whose name and gender fields the caller has replaced by
// their GBK bytes. The record form's rules apply: integers in the signed 32-bit range, the
// texts within their fields and free of control bytes, scores decimal numbers within float
// range; the average is computed, and an average column must agree with it. Every problem
// found is appended.
void read_csv_record(const CsvRow& row, StudentRecord& record, std::vector<CsvProblem>& problems);
