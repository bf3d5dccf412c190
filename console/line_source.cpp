// Typed lines: from the line editor when the program talks to a terminal, so that the line
// can be edited and earlier lines recalled; otherwise plain reads of standard input, through
// a small buffer of our own so that a piped script costs one system call per block.
#include "console/line_source.h"

#include <cstring>

#include "console/charset.h"
#include "console/output.h"
#include "console/session.h"
#include "platform/key_reader.h"
#include "platform/line_input.h"

namespace {

constexpr char UTF8_BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
constexpr std::size_t MARK_SIZE = sizeof UTF8_BYTE_ORDER_MARK - 1;

// A UTF-8 byte-order mark at the very start of the input (what many Windows editors write)
// is no part of the first answer: it is skipped, and it tells that the input is UTF-8. The
// mark may come in pieces, so the first bytes are read until they hold it or differ from it.
void skip_byte_order_mark(Session& session)
{
    LineSource& source = session.lines;
    source.at_input_start = false;
    while (source.end < MARK_SIZE && std::memcmp(source.block, UTF8_BYTE_ORDER_MARK, source.end) == 0) {
        std::size_t more = read_input(session.terminal, source.block + source.end, sizeof source.block - source.end);
        if (more == 0)
            break;
        source.end += more;
    }
    if (source.end >= MARK_SIZE && std::memcmp(source.block, UTF8_BYTE_ORDER_MARK, MARK_SIZE) == 0) {
        source.start = MARK_SIZE;
        session.input_set = platform_input_set(true);
    }
}

bool refill_block(Session& session)
{
    LineSource& source = session.lines;
    source.start = 0;
    source.end = read_input(session.terminal, source.block, sizeof source.block);
    if (source.end > 0 && source.at_input_start)
        skip_byte_order_mark(session);
    return source.end > source.start;
}

LineRead read_plain_line(Session& session, std::string& line)
{
    LineSource& source = session.lines;
    bool too_long = false;
    for (;;) {
        if (source.start == source.end && !refill_block(session))
            return too_long ? LineRead::too_long : line.empty() ? LineRead::ended : LineRead::line;
        const char* start = source.block + source.start;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', source.end - source.start));
        std::size_t text = newline != nullptr ? static_cast<std::size_t>(newline - start) : source.end - source.start;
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
    if (session.line_editor_in_use())
        return read_edited_line(session, line);
    LineRead read = read_plain_line(session, line);
    // A terminal that reads lines itself (TERM=dumb) passes on the sequences of the keys that
    // are not text; they are taken out, the line end kept. Piped input stays as it is.
    if (read == LineRead::line && session.input_is_terminal) {
        bool ended = !line.empty() && line.back() == '\n';
        line = without_escape_sequences(std::string_view(line).substr(0, line.size() - ended), session.input_set == ConsoleSet::gbk);
        if (ended)
            line.push_back('\n');
    }
    return read;
}
