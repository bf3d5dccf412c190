// Where typed bytes come from: plain reads of standard input, or the line editor.
#pragma once

#include <cstddef>
#include <string>

#include "platform/terminal.h"

// Reads what standard input has, up to size bytes; 0 at the end of input (or when it fails).
std::size_t read_input(TerminalState& terminal, char* buffer, std::size_t size);

enum class EditedLine { typed, too_long, ended };

// Lets the user type one line on the terminal with the line editor, behind prompt (console
// bytes). The line comes without its newline. Once the line holds more than max_bytes, the
// keys after it are dropped up to Enter and the line is too_long: its bytes are not given.
EditedLine edit_line(TerminalState& terminal, const std::string& prompt, std::size_t max_bytes, std::string& line);
