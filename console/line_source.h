// Where typed lines come from: one line of the console's own bytes at a time.
#pragma once

#include <cstddef>
#include <string>

// The longest line taken, in bytes before its newline: a terminal's own line limit.
inline constexpr std::size_t MAX_LINE_BYTES = 4095;

enum class LineRead { line, too_long, ended };

struct Session;

// The plain reads' buffer, one of the session's parts: a piped script costs one system call
// per block.
struct LineSource {
    char block[4096];
    std::size_t start = 0;  // the bytes not yet taken are block[start] to block[end - 1]
    std::size_t end = 0;
    bool at_input_start = true;  // nothing read yet: a byte-order mark may come first
    // Input that began with UTF-16's mark: its bytes not yet converted to UTF-8 into the block.
    bool utf16 = false;
    bool utf16_big_endian = false;
    std::string utf16_bytes;
};

// Reads the next line, its newline included when it has one; ended at the end of input when
// nothing more came. A line of more than MAX_LINE_BYTES bytes is too_long: its bytes are
// dropped as they come, its newline too, so memory stays bounded whatever its length. Lines
// come from the line editor when standard input and output are both a terminal, otherwise
// from standard input as they come, byte for byte (a UTF-8 byte-order mark at the very start
// skipped: it makes what is typed UTF-8 where nothing names its set). Input that starts with
// UTF-16's mark (either byte order) is UTF-16 text and is read as UTF-8, whatever the console's
// set; a surrogate without its pair makes its line one that is not UTF-8, refused as such. On the line editor, the unfinished line
// that the program printed last becomes the editor's prompt, and Ctrl-D on an empty line is
// the end of input.
LineRead read_console_line(Session& session, std::string& line);
