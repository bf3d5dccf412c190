// GetLastError() and what it means for the user.
#include "platform/system_failure.h"

#include <windows.h>

namespace {

// A code without a case becomes other, which loses nothing because last_failure keeps the number
// beside the kind. The code alone cannot tell a folder from a refused file, so callers that know
// more, such as read_input_start and HeldFileWait::failure, overwrite the kind afterwards.
FailureKind kind_of(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH: return FailureKind::not_found;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return FailureKind::name_not_allowed;
    case ERROR_ACCESS_DENIED: return FailureKind::no_permission;
    case ERROR_DIRECTORY: return FailureKind::is_folder;
    case ERROR_FILENAME_EXCED_RANGE: return FailureKind::name_too_long;
    case ERROR_CANT_RESOLVE_FILENAME: return FailureKind::link_loop;
    case ERROR_WRITE_PROTECT: return FailureKind::read_only;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FailureKind::disk_full;
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT: return FailureKind::io_error;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FailureKind::in_use;
    case ERROR_INVALID_HANDLE: return FailureKind::not_open;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return FailureKind::reader_gone;
    default: return FailureKind::other;
    }
}

}  // namespace

SystemFailure last_failure(const char* call)
{
    // Windows keeps one last error per thread and a later call may replace it, so callers come
    // here before they close the handle.
    DWORD code = GetLastError();
    return {kind_of(code), call, static_cast<int>(code), FailedFile::unknown};
}
