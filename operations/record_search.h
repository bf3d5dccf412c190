// Finding the record that maintenance works on: the first one, in slot order, with the
// student number the user gives.
#pragma once

#include <cstdint>

struct Session;

// Loads the data file, asks for a student number and gives the slot of the first record
// with it; when there is none, says so, pauses and gives -1.
std::int32_t load_and_find_record(Session& session, const char* data_file_name, const char* question);
