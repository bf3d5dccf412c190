// GetLastError() as the program's own causes of a failed file operation.
#include "platform/file_error.h"

#include <windows.h>

namespace {

// Several Windows codes share one cause, and a code not listed becomes other, so the switch gives
// a cause for every value.
FileCause cause_of(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return FileCause::not_found;
    // A file that another program holds open or has locked counts as permission too, though its
    // access list may allow the user in.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileCause::permission;
    case ERROR_DIRECTORY: return FileCause::is_directory;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileCause::no_space;
    case ERROR_FILE_TOO_LARGE: return FileCause::too_large;
    case ERROR_WRITE_PROTECT: return FileCause::read_only;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return FileCause::name_too_long;
    case ERROR_INVALID_HANDLE: return FileCause::closed;
    // ERROR_NO_DATA means that the pipe is being closed, so it joins the broken pipe.
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return FileCause::broken_pipe;
    case ERROR_GEN_FAILURE:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE: return FileCause::io;
    default: return FileCause::other;
    }
}

}  // namespace

// Call it straight after the failed call, on the same thread: another Windows call in between may
// overwrite the error.
FileError last_file_error(const char* call)
{
    // Read once, so cause and number agree: a sharing violation gives permission with code 32,
    // which still tells it from access denied, 5.
    DWORD error = GetLastError();
    return {cause_of(error), call, static_cast<int>(error)};
}
