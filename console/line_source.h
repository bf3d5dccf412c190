// Where typed lines come from: one line of the console's own bytes at a time.
#pragma once

#include <string>

// Reads the next line, its newline included when it has one; false at the end of input when
// nothing more came. Lines come from the line editor when standard input and output are both
// a terminal, otherwise from standard input as they come, byte for byte. On the line editor,
// the unfinished line that the program printed last becomes the editor's prompt, and Ctrl-D
// on an empty line is the end of input.
bool read_console_line(std::string& line);
