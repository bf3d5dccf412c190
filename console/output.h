// Console output: GBK text is converted for the console as it is printed and gathered in one
// buffer, written out before any read waits, before the screen is cleared and at exit.
#pragma once

#include <string>
#include <string_view>

void print_text(std::string_view gbk);

// Prints a string literal, a text that never changes (a menu, a prompt): its console form is
// made the first time and kept, so the texts printed again and again are converted once.
// Nothing but a literal may come here, as the text is known by its address.
void print_fixed_text(const char* literal);

// Formats GBK text printf-style.
[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...);

// Formats into GBK first, so that every width counts GBK bytes, then prints.
[[gnu::format(printf, 1, 2)]] void print_formatted(const char* format, ...);

// Bytes that go to the console as they are, unconverted (terminal control sequences).
void print_raw(std::string_view bytes);

// Writes out what is pending, before a read waits. While typed lines come from the line
// editor, the unfinished last line (a prompt with no line break after it) stays pending:
// the editor takes it with take_unfinished_line and shows it as its own prompt.
void flush_output();

// Writes out everything pending, an unfinished line included.
void flush_all_output();

// Takes the text printed since the last line break out of the buffer, already converted
// for the console; "" when the last thing printed ended a line.
std::string take_unfinished_line();
