// Plain line reads from standard input, through a small buffer of our own so that a piped
// script costs one system call per block rather than one per byte.
#include "console/line_source.h"

#include <cerrno>
#include <unistd.h>

namespace {

char block[4096];
std::size_t block_start = 0;
std::size_t block_end = 0;

bool refill_block()
{
    for (;;) {
        ssize_t n = read(STDIN_FILENO, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        block_start = 0;
        block_end = n > 0 ? static_cast<std::size_t>(n) : 0;
        return n > 0;
    }
}

}  // namespace

bool read_console_line(std::string& line)
{
    line.clear();
    for (;;) {
        if (block_start == block_end && !refill_block())
            return !line.empty();
        while (block_start < block_end) {
            char byte = block[block_start++];
            line.push_back(byte);
            if (byte == '\n')
                return true;
        }
    }
}
