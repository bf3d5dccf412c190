// The standard streams and failure reports of the fuzz targets.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>


void feed_standard_input(const std::uint8_t* data, std::size_t size)
{
    // A memory file rather than a pipe: any input size fits without a writer thread. Made once
    // and refilled for each input.
    static const bool made = [] {
        int fd = memfd_create("fuzz-input", MFD_CLOEXEC);
        if (fd < 0 || dup2(fd, STDIN_FILENO) != STDIN_FILENO)
            fail("standard input could not be set up");
        close(fd);
        return true;
    }();
    (void)made;
    if (ftruncate(STDIN_FILENO, 0) != 0 || pwrite(STDIN_FILENO, data, size, 0) != static_cast<ssize_t>(size) ||
        lseek(STDIN_FILENO, 0, SEEK_SET) != 0)
        fail("standard input could not be set up");
}

void set_up_console()
{
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) != STDOUT_FILENO)
        fail("standard output could not be silenced");
    close(null);
}

Session fresh_session()
{
    Session session = open_session();
    session.console_set = ConsoleSet::utf8;
    return session;
}

void fail(const char* property)
{
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}
