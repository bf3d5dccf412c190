// Where typed bytes come from: plain reads of standard input, or the line editor.
#pragma once

#include <cstddef>
#include <string>

#include "platform/terminal.h"

// Reads what standard input has, up to size bytes; 0 at the end of input (or when it fails).
std::size_t read_input(TerminalState& terminal, char* buffer, std::size_t size);

enum class EditedLine { typed, too_long, ended };

// Lets the user type one line on the terminal with the line editor, behind prompt (console
// bytes); typed_gbk: what is typed is GBK (the set input_set_is_gbk gives, asked once by the
// caller). The line comes without its newline. It is too_long where the platform's editing
// lets a line grow past max_bytes (the Windows console's own): its keys are then dropped up to
// Enter and its bytes are not given. The POSIX editor refuses each key that would take the
// line past max_bytes with the bell instead, and editing goes on.
EditedLine edit_line(TerminalState& terminal, const std::string& prompt, std::size_t max_bytes, bool typed_gbk,
                     std::string& line);
