// Console bytes to standard output or error: in UTF-16 through WriteConsoleW on a console, so
// the text is right whatever the console's code page, and as they are through WriteFile
// elsewhere.
#include "platform/console_output.h"

#include <algorithm>
#include <string>
#include <windows.h>

#include "platform/console_charset.h"
#include "platform/windows/stream_charset.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/write_all.h"

namespace {

// A console takes a bounded amount in one call.
constexpr DWORD CONSOLE_CHUNK = 8192;

bool write_to_console(HANDLE console, std::string_view bytes)
{
    std::wstring wide = widen(bytes, console_set_is_gbk());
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

// To a console as UTF-16, elsewhere in the stream's own set: the output's, unless standard
// output is a console and this stream (standard error) is not.
bool write_in_stream_set(DWORD stream_id, const char* bytes, std::size_t size, const char*& call)
{
    HANDLE stream = GetStdHandle(stream_id);
    DWORD mode = 0;
    call = "WriteFile";
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        call = "GetStdHandle";
        return false;
    }
    if (GetConsoleMode(stream, &mode)) {
        call = "WriteConsoleW";
        return write_to_console(stream, {bytes, size});
    }
    bool output_gbk = console_set_is_gbk();
    if (redirected_set_is_gbk() == output_gbk)
        return write_all(stream, bytes, size);
    std::string converted;
    append_narrowed(widen({bytes, size}, output_gbk), converted, !output_gbk, '?');
    return write_all(stream, converted.data(), converted.size());
}

// A failure sets the cause where it is asked for.
bool write_to(DWORD stream_id, const char* bytes, std::size_t size, SystemFailure* failure = nullptr)
{
    const char* call = "";
    bool written = write_in_stream_set(stream_id, bytes, size, call);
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
