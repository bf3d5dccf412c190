// The one input stream of GBK bytes and the three ways it is read: formatted reads of
// numbers and words (which skip white space first and leave the byte that ends the field),
// single-character reads, and whole-line reads.
#pragma once

#include <cstdint>
#include <string>

#include "console/flow.h"

// ended: the input ended before the field began.
enum class Scan { ok, no_match, out_of_range, ended };

struct Session;

// The stream's state, one of the session's parts.
struct InputStream {
    std::string stream;        // GBK bytes; the unread ones start at position
    std::size_t position = 0;
    bool ended = false;        // the line source has met the end of input
    std::string typed;         // the line as typed; kept, so its room serves line after line
};

// Formatted reads. Each skips white space first, waiting for more lines while only white
// space comes; the end of input there gives ended. On anything but ok the value is unchanged
// and the byte that could not be read stays in the stream.
Scan scan_int(Session& session, std::int32_t& value);  // "%d": optional sign and decimal digits, int32 range
Scan scan_float(Session& session, float& value);       // "%f": decimal number, optional fraction and exponent
Scan scan_word(Session& session, std::string& word);   // "%s": a run of bytes other than white space

// The next byte, whatever it is; EOF at the end of input.
int read_char(Session& session);

// The bytes up to the next newline, which is taken and not stored. The end of input before
// any byte gives input_ended.
Flow read_line(Session& session, std::string& line);

// Throws the rest of the current line away, leaving its newline in the stream.
void discard_rest_of_line(Session& session);

// Reads one decimal integer into target. When no number in the int32 range can be read, the
// rest of the line is thrown away, target keeps its value and the result is no_match or
// out_of_range; ended at the end of input.
Scan read_number(Session& session, std::int32_t& target);
