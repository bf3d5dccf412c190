// The one write loop of the POSIX twins: the data file's bytes and the console's alike.
#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

// Writes every byte, going on after a signal or a partial write; false when the descriptor
// takes no more (a full disk, a closed pipe).
inline bool write_all(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
