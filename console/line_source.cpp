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

LineRead read_plain_line(std::string& line)
{
    bool too_long = false;
    for (;;) {
        if (block_start == block_end && !refill_block())
            return too_long ? LineRead::too_long : line.empty() ? LineRead::ended : LineRead::line;
        const char* start = block + block_start;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', block_end - block_start));
        std::size_t text = newline != nullptr ? newline - start : block_end - block_start;
        block_start += text + (newline != nullptr);
        // Once over the limit, the rest of the line is only skipped: nothing of it is kept.
        if (!too_long && line.size() + text > MAX_LINE_BYTES) {
            too_long = true;
            line.clear();
        }
        if (!too_long)
            line.append(start, text);
        if (newline != nullptr) {
            if (too_long)
                return LineRead::too_long;
            line.push_back('\n');
            return LineRead::line;
        }
    }
}

LineRead read_edited_line(std::string& line)
{
    std::string prompt = take_unfinished_line();
    switch (edit_line(prompt, MAX_LINE_BYTES, line)) {
    case EditedLine::typed: break;
    case EditedLine::too_long: line.clear(); return LineRead::too_long;
    case EditedLine::ended:
        if (!prompt.empty())
            print_raw("\n");  // what is printed next starts on a line of its own
        return LineRead::ended;
    }
    line.push_back('\n');
    return LineRead::line;
}

}  // namespace

LineRead read_console_line(std::string& line)
{
    line.clear();
    return line_editor_in_use() ? read_edited_line(line) : read_plain_line(line);
}

void reset_line_source()
{
    block_start = 0;
    block_end = 0;
}
