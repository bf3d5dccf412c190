// What the operating system said when one of its calls failed: the call, the system's own
// error number and what kind of failure that number means, carried unchanged from the
// platform up to the layer that tells the user.
#pragma once

// The kinds that a user can act on, the same on every platform.
enum class FailureKind {
    none,              // nothing failed
    not_found,         // no such file or folder
    no_permission,     // the run may not read, write or create it
    is_folder,         // a folder where a file was wanted
    not_regular_file,  // a device, a FIFO or a socket where a file was wanted
    name_too_long,
    link_loop,         // symbolic links that lead to each other
    read_only,         // a read-only file system or a write-protected file
    disk_full,         // no room left on the disk, or the run's quota or file-size limit reached
    in_use,            // another program holds the file
    io_error,          // the disk or the device failed to read or write
    stale,             // a file of a network share that the server no longer knows
    no_locks,          // the system has no lock left to give
    not_open,          // a standard stream that was closed when the program started
    reader_gone,       // a pipe whose reading end was closed
    name_not_allowed,  // a name the system does not allow for a file (on Windows: CON, "a:b", "x.")
    other,             // any other failure: the call and the code tell
};

// Which file of a save the failure met: the data file itself, the temporary file that a save
// writes beside it, or the folder that holds them.
enum class FailedFile { unknown, data_file, temporary, folder };

struct SystemFailure {
    FailureKind kind = FailureKind::none;
    const char* call = "";  // the failing call ("open", "rename", "CreateFileW"), or the check that refused
    int code = 0;           // errno, or GetLastError() on Windows; 0 when no call failed (a refusal)
    FailedFile file = FailedFile::unknown;
};

// The failure of the call just made, from errno (GetLastError() on Windows).
SystemFailure last_failure(const char* call);

// A refusal by the platform's own check (a folder, a device), no call having failed.
inline SystemFailure refusal(const char* check, FailureKind kind)
{
    return {kind, check, 0, FailedFile::unknown};
}

// The same failure, said to have met this file.
inline SystemFailure met(SystemFailure failure, FailedFile file)
{
    failure.file = file;
    return failure;
}
