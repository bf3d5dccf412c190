// Finding the record that maintenance works on: the first one, in slot order, with the
// student number the user gives.
#pragma once

#include <cstdint>

// Prints the question and reads a whole number, asking again while none is typed.
std::int32_t ask_whole_number(const char* question);

// The slot of the first record with this number, or -1.
std::int32_t find_record(std::int32_t number);

// The "未找到学生信息" ending, with its pause.
void report_not_found();
