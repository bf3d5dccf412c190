// Where typed bytes come from: plain reads of standard input, or the line editor.
#pragma once

#include <cstddef>
#include <string>

// Reads what standard input has, up to size bytes; 0 at the end of input (or when it fails).
std::size_t read_input(char* buffer, std::size_t size);

// Starts the line editor, once: it takes the locale's character handling and reads the
// terminal's description, which then serves the terminal's other sequences too.
void start_line_editor();

// Lets the user type one line on the terminal with the line editor, behind prompt (console
// bytes). The line comes without its newline. False at the end of input.
bool edit_line(const std::string& prompt, std::string& line);
