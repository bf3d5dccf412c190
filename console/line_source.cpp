// Typed lines: from the line editor when the program talks to a terminal, so that the line
// can be edited and earlier lines recalled; otherwise plain reads of standard input, through
// a small buffer of our own so that a piped script costs one system call per block.
#include "console/line_source.h"

#include <cstring>

#include "console/output.h"
#include "platform/line_input.h"
#include "platform/terminal.h"

namespace {

char block[4096];
std::size_t block_start = 0;
std::size_t block_end = 0;

bool refill_block()
{
    block_start = 0;
    block_end = read_input(block, sizeof block);
    return block_end > 0;
}

bool read_plain_line(std::string& line)
{
    for (;;) {
        if (block_start == block_end && !refill_block())
            return !line.empty();
        const char* from = block + block_start;
        auto* newline = static_cast<const char*>(std::memchr(from, '\n', block_end - block_start));
        std::size_t taken = newline != nullptr ? newline + 1 - from : block_end - block_start;
        line.append(from, taken);
        block_start += taken;
        if (newline != nullptr)
            return true;
    }
}

bool read_edited_line(std::string& line)
{
    std::string prompt = take_unfinished_line();
    if (!edit_line(prompt, line)) {
        if (!prompt.empty())
            print_raw("\n");  // what is printed next starts on a line of its own
        return false;
    }
    line.push_back('\n');
    return true;
}

}  // namespace

bool read_console_line(std::string& line)
{
    line.clear();
    return line_editor_in_use() ? read_edited_line(line) : read_plain_line(line);
}
