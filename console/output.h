// Console output: GBK text is converted for the console as it is printed and gathered in one
// buffer, written out before any read waits, before the screen is cleared and at exit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct Session;

// The output's state, one of the session's parts.
struct Output {
    std::string pending;         // console bytes not yet written
    std::size_t line_start = 0;  // where the unfinished last line of pending begins
    bool broken = false;         // a write failed: nothing more is shown
};

void print_text(Session& session, std::string_view gbk);

// A text that never changes (a menu, a prompt) in both forms a console shows: its GBK bytes,
// and the UTF-8 bytes that converting them for a UTF-8 console gives. A source (a .cpp file)
// writes it once, FIXED_TEXT("..." "..."); the copy of the source that the build compiles
// (tools/escape_gbk.py) writes the same literals twice, FIXED_TEXT(gbk, utf8), so no UTF-8
// form is kept by hand and none is made while the program runs.
struct FixedText {
    template <std::size_t G, std::size_t U>
    consteval FixedText(const char (&gbk_bytes)[G], const char (&utf8_bytes)[U]) : gbk(gbk_bytes, G - 1), utf8(utf8_bytes, U - 1)
    {
    }
    std::string_view gbk;
    std::string_view utf8;
};
#define FIXED_TEXT(gbk, utf8) (FixedText(gbk, utf8))

// Prints a fixed text in the console's form.
void print_fixed_text(Session& session, const FixedText& text);

// The console's form of a GBK text that is printed again and again while it stays the same
// (the election's list of candidates), made once; print_console_form prints it as it is.
std::string console_form(const Session& session, std::string_view gbk);
void print_console_form(Session& session, std::string_view console_bytes);

// Formats GBK text printf-style.
[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...);

// Formats into GBK first, so that every width counts GBK bytes, then prints.
[[gnu::format(printf, 2, 3)]] void print_formatted(Session& session, const char* format, ...);

// Bytes that go to the console as they are, unconverted (terminal control sequences).
void print_raw(Session& session, std::string_view bytes);

// Writes out what is pending, before a read waits. While typed lines come from the line
// editor, the unfinished last line (a prompt with no line break after it) stays pending:
// the editor takes it with take_unfinished_line and shows it as its own prompt.
// A dialogue that cannot be shown is not gone on with: when standard output takes not all
// of it, the cause is told in one line on standard error and the program ends with status 1
// (throws ProgramEnd), before anything more is read or saved.
void flush_output(Session& session);

// Writes out everything pending, an unfinished line included; ends the program as
// flush_output does when it cannot.
void flush_all_output(Session& session);

// The last write, on the way out: everything pending, the failure told as flush_output tells
// it; false when standard output did not take it all, now or before.
bool finish_output(Session& session);

// Takes the text printed since the last line break out of the buffer, already converted
// for the console; "" when the last thing printed ended a line.
std::string take_unfinished_line(Session& session);
