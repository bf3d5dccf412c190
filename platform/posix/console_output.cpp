// Console bytes written to standard output or standard error with write(2).
#include "platform/console_output.h"

#include <cerrno>
#include <unistd.h>

#include "platform/posix/write_all.h"

bool write_standard_output(const char* bytes, std::size_t size, SystemFailure* failure)
{
    // If write_all fails without setting errno, the zero left here selects disk_full below instead
    // of a stale error from an earlier call.
    errno = 0;
    if (write_all(STDOUT_FILENO, bytes, size))
        return true;
    if (failure != nullptr)
        *failure = errno != 0 ? last_failure("write") : SystemFailure{FailureKind::disk_full, "write", 0};
    return false;
}

void write_standard_error(const char* bytes, std::size_t size)
{
    // The result is dropped, so callers never learn of a failure.
    write_all(STDERR_FILENO, bytes, size);
}
