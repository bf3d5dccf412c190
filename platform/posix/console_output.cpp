// Console bytes written to standard output with write(2).
#include "platform/console_output.h"

#include <cerrno>
#include <unistd.h>

void write_console(const char* bytes, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        ssize_t n = write(STDOUT_FILENO, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // the console is gone; nothing more can be shown
        written += n;
    }
}
