// Console bytes written to standard output or standard error with write(2).
#include "platform/console_output.h"

#include <unistd.h>

#include "platform/posix/write_all.h"

bool write_standard_output(const char* bytes, std::size_t size)
{
    return write_all(STDOUT_FILENO, bytes, size);
}

void write_standard_error(const char* bytes, std::size_t size)
{
    write_all(STDERR_FILENO, bytes, size);
}
