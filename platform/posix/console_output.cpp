// Console bytes written to standard output or standard error with write(2).
#include "platform/console_output.h"

#include <cerrno>
#include <unistd.h>

namespace {

bool write_all(int fd, const char* bytes, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        ssize_t n = write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

}  // namespace

void write_console(const char* bytes, std::size_t size)
{
    write_all(STDOUT_FILENO, bytes, size);  // when the console is gone nothing more can be shown
}

bool write_standard_output(const char* bytes, std::size_t size)
{
    return write_all(STDOUT_FILENO, bytes, size);
}

void write_standard_error(const char* bytes, std::size_t size)
{
    write_all(STDERR_FILENO, bytes, size);
}
