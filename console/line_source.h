// Where typed lines come from: one line of the console's own bytes at a time.
#pragma once

#include <string>

// Reads the next line, its newline included when it has one. False at the end of input
// when nothing more came.
bool read_console_line(std::string& line);
