// Console bytes to standard output or error: in UTF-16 through WriteConsoleW on a console, so
// the text is right whatever the console's code page, and as they are through WriteFile
// elsewhere.
#include "platform/console_output.h"

#include <algorithm>
#include <string>
#include <windows.h>

#include "platform/windows/wide_text.h"
#include "platform/windows/write_all.h"

namespace {

// A console takes a bounded amount in one call.
constexpr DWORD CONSOLE_CHUNK = 8192;

bool write_to_console(HANDLE console, std::string_view bytes)
{
    std::wstring wide = widen(bytes);
    std::size_t written = 0;
    while (written < wide.size()) {
        DWORD size = static_cast<DWORD>(std::min<std::size_t>(wide.size() - written, CONSOLE_CHUNK));
        DWORD done = 0;
        if (!WriteConsoleW(console, wide.data() + written, size, &done, nullptr) || done == 0)
            return false;
        written += done;
    }
    return true;
}

// To a console as UTF-16, elsewhere as they are. A failure sets the cause where it is asked for.
bool write_to(DWORD stream_id, const char* bytes, std::size_t size, SystemFailure* failure = nullptr)
{
    HANDLE stream = GetStdHandle(stream_id);
    DWORD mode = 0;
    bool written = false;
    const char* call = "WriteFile";
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        call = "GetStdHandle";
    } else if (GetConsoleMode(stream, &mode)) {
        written = write_to_console(stream, {bytes, size});
        call = "WriteConsoleW";
    } else {
        written = write_all(stream, bytes, size);
    }
    if (!written && failure != nullptr)
        *failure = last_failure(call);
    return written;
}

}  // namespace

bool write_standard_output(const char* bytes, std::size_t size, SystemFailure* failure)
{
    return write_to(STD_OUTPUT_HANDLE, bytes, size, failure);
}

void write_standard_error(const char* bytes, std::size_t size)
{
    write_to(STD_ERROR_HANDLE, bytes, size);
}
