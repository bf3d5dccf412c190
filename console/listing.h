// The roster as a fixed-width table: a header line and one row per record, widths counted
// in GBK bytes. Used by the listing and by the category query.
#pragma once

#include <cstdint>
#include <string>

#include "roster/student_record.h"

struct Session;

void print_table_header(Session& session);
void print_table_row(Session& session, std::int32_t sequence_number, const StudentRecord& record);

// The digits of a whole number of 10^17 or more as the listing shows it: the first 17, the 17th
// rounded half away from zero, zeros after them (no decimal point). Gives the end of what it
// wrote; out has room for 48 bytes.
char* put_large_magnitude(double magnitude, char* out);

// A score or an average with one decimal, exact halves rounded away from zero (85.25 shows
// as 85.3), left-aligned in 5 bytes.
std::string format_score(float value);
