// Typed bytes from standard input: from a console through ReadConsoleW, a line at a time with
// the console's own editing and history; otherwise through ReadFile as the bytes come.
#include "platform/line_input.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <windows.h>

#include "platform/console_charset.h"
#include "platform/console_output.h"
#include "platform/terminal.h"
#include "platform/windows/wide_text.h"

namespace {

constexpr wchar_t END_OF_INPUT_KEY = L'\x1a';  // Ctrl-Z, then Enter, at the start of a line

// Reads what the user typed at the console, a line ended by "\r\n" or as much of it as fits,
// in the input's set; false at the end of input (Ctrl-Z at the start of a line, or no
// console any more).
bool read_from_console(TerminalState& terminal, std::string& bytes)
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    wchar_t typed[1024];
    DWORD count = 0;
    // Ctrl-C cuts the read short (with nothing read, or a failure) while the program's handler
    // ends the process: that is no end of input.
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        bool read = ReadConsoleW(in, typed, static_cast<DWORD>(std::size(typed)), &count, nullptr);
        if (GetLastError() == ERROR_OPERATION_ABORTED)
            continue;
        if (!read || count == 0)
            return false;
        break;
    }
    if (terminal.at_line_start && typed[0] == END_OF_INPUT_KEY)
        return false;
    terminal.at_line_start = typed[count - 1] == L'\n';
    append_narrowed({typed, count}, bytes, input_set_is_gbk(false));
    return true;
}

}  // namespace

std::size_t read_input(TerminalState& terminal, char* buffer, std::size_t size)
{
    std::string& pending = terminal.console_input;
    if (input_is_terminal()) {
        if (pending.empty() && !read_from_console(terminal, pending))
            return 0;
        std::size_t taken = std::min(size, pending.size());
        std::memcpy(buffer, pending.data(), taken);
        pending.erase(0, taken);
        return taken;
    }
    // The end of input is a read of nothing or, on a pipe whose writer has gone, a failed read.
    DWORD count = 0;
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(size), &count, nullptr))
        return 0;
    return count;
}

// A console's typed text comes in UTF-16 and is handed on as UTF-8 (typed_gbk is false).
EditedLine edit_line(TerminalState& terminal, const std::string& prompt, std::size_t max_bytes, bool,
                     std::string& line)
{
    std::string& pending = terminal.console_input;
    write_standard_output(prompt.data(), prompt.size());
    line.clear();
    bool too_long = false;
    for (;;) {
        if (pending.empty() && !read_from_console(terminal, pending))
            return too_long ? EditedLine::too_long : line.empty() ? EditedLine::ended : EditedLine::typed;
        std::size_t end = pending.find('\n');
        bool ends_line = end != std::string::npos;
        line.append(pending, 0, end);
        pending.erase(0, ends_line ? end + 1 : std::string::npos);
        // The console ends a line with "\r\n"; its '\r' is no part of the line.
        bool carriage_return = !line.empty() && line.back() == '\r';
        if (ends_line && carriage_return)
            line.pop_back();
        if (line.size() - (carriage_return && !ends_line) > max_bytes) {
            too_long = true;  // the rest is read up to the line's end and dropped as it comes
            line.clear();
        }
        if (ends_line)
            return too_long ? EditedLine::too_long : EditedLine::typed;
    }
}
