// The roster as a CSV table and back, on bytes in memory: what the export writes and what the
// import takes from a file's bytes, its encoding and separator found from the bytes themselves.
// Reading and writing files, and the messages, are the operations' own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "roster/csv_encoding.h"
#include "roster/roster_csv.h"
#include "roster/student_record.h"

// What an import made of a file's bytes: its records, or the problems that refuse it.
struct CsvImport {
    CsvEncoding encoding = CsvEncoding::utf8;
    std::size_t field_count = CSV_FIELD_COUNT;  // the header's
    CsvProblems problems;
    Roster roster{};  // count and the records read, when there are no problems
};

// Reads a CSV file's bytes (at most CSV_MAX_FILE_SIZE of them) into result, which should be
// fresh. The encoding is UTF-8 or UTF-16 where a byte order mark says so, otherwise UTF-8 where
// the bytes are valid UTF-8 and GBK where they are not; a first line "sep=X" names the
// separator, otherwise the header's first comma, tab or semicolon does. Line ends may be CR LF,
// LF or CR; empty columns after the header's last and rows of nothing but empty fields are
// ignored; a text field loses one leading text mark.
void read_csv_import(std::string_view bytes, CsvImport& result);

// The roster as CSV: the UTF-8 byte order mark first when asked, the header, one row per
// record. With for_terminal the texts' control bytes show as '?'. Gives 0, or the position
// (from 1) of the first record whose name or gender is not GBK text, which no CSV can carry.
int write_csv_export(const Roster& roster, bool with_byte_order_mark, bool for_terminal, std::string& csv);
