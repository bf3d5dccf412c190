// What the fuzz targets share: the standard streams pointed at the bytes under test and away
// from the fuzzer's own output, and a fresh session for each input. The program's end comes
// back as a value (console/flow.h), or up as ProgramEnd (console/session.h) where standard
// output takes no more, as it does to main, so one process runs every input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/session.h"

// Makes standard input read exactly these bytes and then meet its end.
void feed_standard_input(const std::uint8_t* data, std::size_t size);

// Sends the program's output to /dev/null.
void set_up_console();

// A session as the program starts one, over the standard streams set up above, with a UTF-8
// console, the set that converts.
Session fresh_session();

// Reports a broken property and aborts, which the fuzzer records as a finding.
[[noreturn]] void fail(const char* property);
