// What the fuzz targets share: the end of the program as an exception they can catch, and
// the standard streams pointed at the bytes under test and away from the fuzzer's own output.
#pragma once

#include <cstddef>
#include <cstdint>

// Thrown by end_program in place of leaving the process, so one process runs every input.
struct ProgramEnded {
    int status;
};

// Makes standard input read exactly these bytes and then meet its end.
void feed_standard_input(const std::uint8_t* data, std::size_t size);

// Sends the program's output to /dev/null and sets up a UTF-8 console, the set that converts.
void set_up_console();

// Reports a broken property and aborts, which the fuzzer records as a finding.
[[noreturn]] void fail(const char* property);
