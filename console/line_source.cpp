// Typed lines: from the line editor when the program talks to a terminal, so that the line
// can be edited and earlier lines recalled; otherwise plain reads of standard input, through
// a small buffer of our own so that a piped script costs one system call per block.
#include "console/line_source.h"

#include <cstring>

#include "console/output.h"
#include "console/session.h"
#include "platform/line_input.h"

namespace {

bool refill_block(LineSource& source, TerminalState& terminal)
{
    source.start = 0;
    source.end = read_input(terminal, source.block, sizeof source.block);
    return source.end > 0;
}

LineRead read_plain_line(LineSource& source, TerminalState& terminal, std::string& line)
{
    bool too_long = false;
    for (;;) {
        if (source.start == source.end && !refill_block(source, terminal))
            return too_long ? LineRead::too_long : line.empty() ? LineRead::ended : LineRead::line;
        const char* start = source.block + source.start;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', source.end - source.start));
        std::size_t text = newline != nullptr ? newline - start : source.end - source.start;
        source.start += text + (newline != nullptr);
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

LineRead read_edited_line(Session& session, std::string& line)
{
    std::string prompt = take_unfinished_line(session);
    switch (edit_line(session.terminal, prompt, MAX_LINE_BYTES, line)) {
    case EditedLine::typed: break;
    case EditedLine::too_long: line.clear(); return LineRead::too_long;
    case EditedLine::ended:
        if (!prompt.empty())
            print_raw(session, "\n");  // what is printed next starts on a line of its own
        return LineRead::ended;
    }
    line.push_back('\n');
    return LineRead::line;
}

}  // namespace

LineRead read_console_line(Session& session, std::string& line)
{
    line.clear();
    return session.line_editor_in_use() ? read_edited_line(session, line) : read_plain_line(session.lines, session.terminal, line);
}
