// A file read from its start as a stream of bytes, for input the program takes whatever it is:
// a regular file, a pipe or a FIFO, or standard input. Paths are in the platform's own spelling.
#pragma once

#include <cstddef>
#include <string>

#include "platform/system_failure.h"

// Appends to bytes what the file holds from its start, at most capacity bytes: the read stops
// there, so a larger file or an endless pipe costs no more. The name "-" is standard input.
// A FIFO is waited on until its writer opens it, as any reader waits. False, with failure
// telling why, when the file cannot be opened or a read fails (a folder among them).
bool read_input_start(const char* path, std::size_t capacity, std::string& bytes, SystemFailure& failure);
