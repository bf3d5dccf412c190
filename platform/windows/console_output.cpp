// Console bytes to standard output: in UTF-16 through WriteConsoleW on a console, so the text
// is right whatever the console's code page, and as they are through WriteFile elsewhere.
#include "platform/console_output.h"

#include <algorithm>
#include <string>
#include <windows.h>

#include "platform/terminal.h"
#include "platform/windows/wide_text.h"

namespace {

// A console takes a bounded amount in one call.
constexpr DWORD CONSOLE_CHUNK = 8192;

void write_to_console(HANDLE out, std::string_view bytes)
{
    std::wstring wide = widen(bytes);
    std::size_t written = 0;
    while (written < wide.size()) {
        DWORD size = static_cast<DWORD>(std::min<std::size_t>(wide.size() - written, CONSOLE_CHUNK));
        DWORD done = 0;
        if (!WriteConsoleW(out, wide.data() + written, size, &done, nullptr) || done == 0)
            return;
        written += done;
    }
}

}  // namespace

void write_console(const char* bytes, std::size_t size)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE)
        return;
    if (output_is_terminal()) {
        write_to_console(out, {bytes, size});
        return;
    }
    std::size_t written = 0;
    while (written < size) {
        DWORD done = 0;
        if (!WriteFile(out, bytes + written, static_cast<DWORD>(size - written), &done, nullptr) || done == 0)
            return;  // the console is gone; nothing more can be shown
        written += done;
    }
}
