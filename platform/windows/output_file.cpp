// An output stream through the wide Windows calls: whatever opens as something other than a
// file on a disk (a named pipe, a console) is written where it is.
#include "platform/output_file.h"

#include <string>
#include <windows.h>

#include "platform/windows/file_path.h"
#include "platform/windows/write_all.h"

// A console's names (CON, CONOUT$) are device names, which no output opens (file_path.h).
bool names_a_terminal(const char*)
{
    return false;
}

StreamOutcome write_to_stream_file(const char* path, const void* bytes, std::size_t size, SystemFailure& failure)
{
    std::wstring name;
    if (!windows_path(path, name))
        return StreamOutcome::not_a_stream;  // the replace tells why the name is refused
    // A file that cannot be opened here (none there, a folder, a held or read-only file) is the
    // replace's to tell; opening a disk file for writing changes nothing in it.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return StreamOutcome::not_a_stream;
    if (GetFileType(file) == FILE_TYPE_DISK) {
        CloseHandle(file);
        return StreamOutcome::not_a_stream;
    }
    StreamOutcome outcome = StreamOutcome::written;
    if (!write_all(file, bytes, size)) {
        failure = last_failure("WriteFile");
        outcome = StreamOutcome::failed;
    }
    CloseHandle(file);
    return outcome;
}
