// Console output: GBK text is converted for the console as it is printed and gathered in one
// buffer, written out before any read waits, before the screen is cleared and at exit.
#pragma once

#include <string>
#include <string_view>

void print_text(std::string_view gbk);

// Formats GBK text printf-style.
[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...);

// Formats into GBK first, so that every width counts GBK bytes, then prints.
[[gnu::format(printf, 1, 2)]] void print_formatted(const char* format, ...);

// Bytes that go to the console as they are, unconverted (terminal control sequences).
void print_raw(std::string_view bytes);

void flush_output();
