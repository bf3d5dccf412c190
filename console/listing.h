// The roster as a fixed-width table: a header line and one row per record, widths counted
// in GBK bytes. Used by the listing and by the category query.
#pragma once

#include <cstdint>
#include <string>

#include "roster/student_record.h"

struct Session;

void print_table_header(Session& session);
void print_table_row(Session& session, std::int32_t sequence_number, const StudentRecord& record);

// A score or an average with one decimal, exact halves rounded away from zero (85.25 shows
// as 85.3), left-aligned in 5 bytes.
std::string format_score(float value);
