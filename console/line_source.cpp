// Typed lines: from the line editor when the program talks to a terminal, so that the line
// can be edited and earlier lines recalled; otherwise plain reads of standard input, through
// a small buffer of our own so that a piped script costs one system call per block.
#include "console/line_source.h"

#include <cstring>
#include <string_view>

#include "console/charset.h"
#include "console/output.h"
#include "console/session.h"
#include "platform/key_reader.h"
#include "platform/line_input.h"
#include "roster/csv_encoding.h"

namespace {

// The marks that may begin the input, as many Windows editors write them: UTF-8's, which
// tells that the input is UTF-8, and UTF-16's in its two byte orders (Notepad's "Unicode").
constexpr std::string_view UTF8_MARK = UTF8_BYTE_ORDER_MARK;
constexpr std::string_view UTF16LE_MARK = "\xFF\xFE";
constexpr std::string_view UTF16BE_MARK = "\xFE\xFF";

// The UTF-16 bytes read at a time: their UTF-8 (3 bytes for 2, 4 for 4) fits the block.
constexpr std::size_t UTF16_READ_SIZE = sizeof(LineSource::block) / 3 & ~std::size_t{1};

bool could_become(std::string_view start, std::string_view mark)
{
    return start.size() < mark.size() && mark.starts_with(start);
}

// Converts the whole characters of the UTF-16 bytes read so far into the block, as many as it
// takes; at the end of the input, the rest too (an odd byte or half a pair becomes a byte no
// UTF-8 holds).
void convert_utf16_bytes(LineSource& source, bool at_end)
{
    std::string_view bytes = std::string_view(source.utf16_bytes).substr(0, UTF16_READ_SIZE);
    std::size_t whole = at_end ? bytes.size() : whole_utf16_characters(bytes, source.utf16_big_endian);
    std::string utf8;
    append_utf16_as_utf8(bytes.substr(0, whole), source.utf16_big_endian, utf8);
    std::memcpy(source.block, utf8.data(), utf8.size());
    source.start = 0;
    source.end = utf8.size();
    source.utf16_bytes.erase(0, whole);
}

// Refills the block from UTF-16 input: reads until a whole character has come or the input ends.
bool refill_utf16(Session& session)
{
    LineSource& source = session.lines;
    for (;;) {
        convert_utf16_bytes(source, false);
        if (source.end > 0)
            return true;
        char bytes[UTF16_READ_SIZE];
        std::size_t more = read_input(session.terminal, bytes, UTF16_READ_SIZE - source.utf16_bytes.size());
        if (more == 0) {
            convert_utf16_bytes(source, true);
            return source.end > 0;
        }
        source.utf16_bytes.append(bytes, more);
    }
}

// A byte-order mark at the very start of the input is no part of the first answer: it is
// skipped, and it tells the input's set. The mark may come in pieces, so the first bytes are
// read until they hold one or differ from every one. After UTF-16's mark the bytes read are
// kept apart, to be converted as the block is refilled.
void skip_byte_order_mark(Session& session)
{
    LineSource& source = session.lines;
    source.at_input_start = false;
    auto start = [&] { return std::string_view(source.block, source.end); };
    while (could_become(start(), UTF8_MARK) || could_become(start(), UTF16LE_MARK) ||
           could_become(start(), UTF16BE_MARK)) {
        std::size_t more = read_input(session.terminal, source.block + source.end, sizeof source.block - source.end);
        if (more == 0)
            break;
        source.end += more;
    }
    if (start().starts_with(UTF8_MARK)) {
        source.start = UTF8_MARK.size();
        session.input_set = platform_input_set(true);
    } else if (start().starts_with(UTF16LE_MARK) || start().starts_with(UTF16BE_MARK)) {
        source.utf16 = true;
        source.utf16_big_endian = start().starts_with(UTF16BE_MARK);
        source.utf16_bytes.assign(source.block + 2, source.end - 2);
        source.start = source.end = 0;
        session.input_set = ConsoleSet::utf8;
    }
}

bool refill_block(Session& session)
{
    LineSource& source = session.lines;
    if (source.utf16)
        return refill_utf16(session);
    source.start = 0;
    source.end = read_input(session.terminal, source.block, sizeof source.block);
    if (source.end > 0 && source.at_input_start)
        skip_byte_order_mark(session);
    if (source.utf16)
        return refill_utf16(session);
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
    switch (edit_line(session.terminal, prompt, MAX_LINE_BYTES, session.input_set == ConsoleSet::gbk, line)) {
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
