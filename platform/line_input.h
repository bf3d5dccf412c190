// Where typed bytes come from: plain reads of standard input, or the line editor.
#pragma once

#include <cstddef>
#include <string>

// Reads what standard input has, up to size bytes; 0 at the end of input (or when it fails).
std::size_t read_input(char* buffer, std::size_t size);

enum class EditedLine { typed, ended };

// Lets the user type one line on the terminal with the line editor, behind prompt (console
// bytes). The line comes without its newline. It holds at most max_bytes: a key that would
// take it further is refused with the bell, and editing goes on.
EditedLine edit_line(const std::string& prompt, std::size_t max_bytes, std::string& line);
