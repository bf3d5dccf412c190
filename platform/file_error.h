// Why an operation on a file or a standard stream failed: the program's own name for the
// cause, the call that failed and the system's own error number, kept as the system gave them
// until the layer that tells the user.
#pragma once

enum class FileCause {
    not_found,      // no such file, or a folder on the way is missing
    permission,     // the file's or a folder's permissions refuse it
    is_directory,   // a folder where a file was wanted
    not_regular,    // a device, a FIFO, a socket where a regular file is needed
    no_space,       // the disk (or the user's quota) is full
    too_large,      // past the largest file the system or this process may write
    read_only,      // a read-only file system
    name_too_long,  // the name, or a part of it, is too long
    link_loop,      // symbolic links that never end
    closed,         // a standard stream that was not open when the program started
    broken_pipe,    // nobody reads the pipe any more
    io,             // the device reported an error
    other,          // any other: told by the call and the system's number
};

struct FileError {
    FileCause cause = FileCause::other;
    const char* call = "";  // the system call (or Windows function) that failed
    int system_error = 0;   // errno, or GetLastError() on Windows; 0 when no call failed
};

// The cause the system gives for the call that has just failed (errno, or GetLastError() on
// Windows), read at once, before anything else can change it.
FileError last_file_error(const char* call);
