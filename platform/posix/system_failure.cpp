// errno and what it means for the user.
#include "platform/system_failure.h"

#include <cerrno>

namespace {

// Several codes share a kind where they come to the same for the user: a full disk, a spent quota
// and a file past its size limit are all disk_full.
FailureKind kind_of(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR: return FailureKind::not_found;
    case EACCES:
    case EPERM: return FailureKind::no_permission;
    case EISDIR: return FailureKind::is_folder;
    case ENAMETOOLONG: return FailureKind::name_too_long;
    case ELOOP: return FailureKind::link_loop;
    case EROFS: return FailureKind::read_only;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FailureKind::disk_full;
    case ETXTBSY:
    case EBUSY: return FailureKind::in_use;
    case EBADF: return FailureKind::not_open;
    case EIO: return FailureKind::io_error;
    case ESTALE: return FailureKind::stale;
    case ENOLCK: return FailureKind::no_locks;
    case EPIPE: return FailureKind::reader_gone;
    default: return FailureKind::other;
    }
}

}  // namespace

// To be called straight after the failed call, since any call in between may change errno. It is
// read once, so kind and code agree.
SystemFailure last_failure(const char* call)
{
    int code = errno;
    return {kind_of(code), call, code, FailedFile::unknown};
}
