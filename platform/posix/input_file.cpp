// Input files through POSIX reads, a chunk at a time.
#include "platform/input_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

// Appends to bytes, and what came before a failed read stays there. Reaching capacity also returns
// true, so a longer input is not told apart.
bool read_input_start(const char* path, std::size_t capacity, std::string& bytes, SystemFailure& failure)
{
    bool standard_input = std::string_view(path) == "-";
    int fd = standard_input ? STDIN_FILENO : open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        failure = last_failure("open");
        return false;
    }
    bool read_all = true;
    char chunk[65536];
    for (std::size_t left = capacity; left > 0;) {
        // With a capacity of 100000, a full first read of 65536 leaves 34464 for the next.
        ssize_t n = read(fd, chunk, std::min(left, sizeof chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Zero is the end of the input, a negative count a failure.
            read_all = n == 0;
            if (!read_all)
                failure = last_failure("read");
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
        left -= static_cast<std::size_t>(n);
    }
    if (!standard_input)
        close(fd);
    return read_all;
}
