// The roster as a CSV table and back, on bytes in memory: what the export writes and what the
// import takes from a file's bytes, its encoding and separator found from the bytes themselves.
// Reading and writing files, and the messages, are the operations' own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "roster/csv_encoding.h"
#include "roster/roster_csv.h"
#include "roster/student_record.h"

// A column of the header that is not read: its position from 1 and its name (UTF-8), which
// may be empty.
struct CsvIgnoredColumn {
    std::size_t position;
    std::string name;
};

// What an import made of a file's bytes: its records, or the problems that refuse it; and what
// the reading left out or changed, for the import to tell.
struct CsvImport {
    CsvEncoding encoding = CsvEncoding::utf8;
    std::size_t field_count = CSV_FIELD_COUNT;  // the header's
    CsvProblems problems;
    Roster roster{};  // count and the records read, when there are no problems
    int skipped_lines = 0;  // before the header: a title, blank lines
    std::vector<CsvIgnoredColumn> ignored_columns;
    int averages_recomputed = 0;  // rows whose average column was not the average of their scores
};

// Reads a CSV file's bytes (at most CSV_MAX_FILE_SIZE of them) into result, which should be
// fresh. The encoding is UTF-8 or UTF-16 where a byte order mark says so, otherwise UTF-8 where
// the bytes are valid UTF-8 and GBK where they are not. The header is the first of the first
// CSV_HEADER_SEARCH_LINES lines that holds CSV_HEADER_MIN_NAMES of the ten names; the lines
// before it are skipped. A first line "sep=X" names the separator, otherwise the header's
// first comma, tab or semicolon does. Columns are found by their names in any order; those of
// other names are not read. Line ends may be CR LF, LF or CR; empty columns after the header's
// last and rows of nothing but empty fields are ignored; a text field loses one leading text
// mark.
void read_csv_import(std::string_view bytes, CsvImport& result);

// The roster as CSV: the UTF-8 byte order mark first when asked, the header, one row per
// record. With for_terminal the texts' control bytes show as '?'. Gives 0, or the position
// (from 1) of the first record whose name or gender is not GBK text, which no CSV can carry.
int write_csv_export(const Roster& roster, bool with_byte_order_mark, bool for_terminal, std::string& csv);
