// The ways bytes reach the console: the program's output, and for the command line its
// result on standard output and its messages on standard error.
#pragma once

#include <cstddef>

// Writes the bytes to standard output as they are; gives up silently when it is gone.
void write_console(const char* bytes, std::size_t size);

// Writes the bytes to standard output as they are; false when not all of them were written.
bool write_standard_output(const char* bytes, std::size_t size);

// Writes the bytes to standard error as they are; gives up silently when it is gone.
void write_standard_error(const char* bytes, std::size_t size);
