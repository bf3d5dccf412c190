// Finding the record that maintenance works on: the first one, in slot order, with the
// student number the user gives.
#pragma once

#include <cstdint>

#include "console/flow.h"

struct Session;

// Loads the data file, asks for a student number and sets slot to the first record with it;
// when there is none, says so, pauses and sets -1.
Flow load_and_find_record(Session& session, const char* data_file_name, const char* question, std::int32_t& slot);
