// The ways bytes reach the console: the program's output (the command line's result too) on
// standard output, and the command line's messages on standard error.
#pragma once

#include <cstddef>

#include "platform/system_failure.h"

// Writes the bytes to standard output as they are; false when not all of them were written,
// with the cause in failure where it is given.
bool write_standard_output(const char* bytes, std::size_t size, SystemFailure* failure = nullptr);

// Writes the bytes to standard error as they are; gives up silently when it is gone.
void write_standard_error(const char* bytes, std::size_t size);
