// An output stream through POSIX calls: the type is checked before the open, so that no
// regular file is opened for writing here, and again on the descriptor that was opened.
#include "platform/output_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/write_all.h"

namespace {

bool is_stream(const struct stat& status)
{
    return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

}  // namespace

bool names_a_terminal(const char* path)
{
    struct stat status;
    if (stat(path, &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    int fd = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool terminal = isatty(fd) == 1;
    close(fd);
    return terminal;
}

StreamOutcome write_to_stream_file(const char* path, const void* bytes, std::size_t size, SystemFailure& failure)
{
    struct stat status;
    if (stat(path, &status) != 0 || !is_stream(status))
        return StreamOutcome::not_a_stream;
    int fd = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        failure = last_failure("open");
        return StreamOutcome::failed;
    }
    if (fstat(fd, &status) != 0 || !is_stream(status)) {
        close(fd);  // replaced by a file since the check: replaced whole in its turn
        return StreamOutcome::not_a_stream;
    }
    StreamOutcome outcome = StreamOutcome::written;
    errno = 0;
    if (!write_all(fd, bytes, size)) {
        failure = errno != 0 ? last_failure("write") : SystemFailure{FailureKind::disk_full, "write", 0};
        outcome = StreamOutcome::failed;
    }
    if (close(fd) != 0 && outcome == StreamOutcome::written) {
        failure = last_failure("close");
        outcome = StreamOutcome::failed;
    }
    return outcome;
}
