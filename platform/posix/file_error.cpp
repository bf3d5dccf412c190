// errno as the program's own causes of a failed file operation.
#include "platform/file_error.h"

#include <cerrno>

namespace {

// Sorts errno values into the causes callers can tell apart. last_file_error returns that cause
// with the call's name and the raw number, so an error that falls to other keeps its number.
FileCause cause_of(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return FileCause::not_found;
    case EACCES:
    case EPERM: return FileCause::permission;
    case EISDIR: return FileCause::is_directory;
    case ENXIO:
    case ENODEV:
    case ESPIPE: return FileCause::not_regular;
    case ENOSPC:
    case EDQUOT: return FileCause::no_space;
    case EFBIG: return FileCause::too_large;
    case EROFS: return FileCause::read_only;
    case ENAMETOOLONG: return FileCause::name_too_long;
    case ELOOP: return FileCause::link_loop;
    case EBADF: return FileCause::closed;
    case EPIPE: return FileCause::broken_pipe;
    case EIO: return FileCause::io;
    default: return FileCause::other;
    }
}

}  // namespace

FileError last_file_error(const char* call)
{
    // Must run straight after the failed call, as a later library call may overwrite errno.
    int error = errno;
    return {cause_of(error), call, error};
}
