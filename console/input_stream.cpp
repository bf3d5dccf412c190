// The input stream: typed lines converted to GBK and queued, read by the formatted,
// single-character and line reads the dialogue relies on.
#include "console/input_stream.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/charset.h"
#include "console/line_source.h"
#include "console/output.h"
#include "console/session.h"

namespace {

bool is_white_space(int byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

bool is_digit(int byte)
{
    return byte >= '0' && byte <= '9';
}

// Queues the next typed line, converted to GBK. A line that cannot be converted, or is longer
// than a terminal's own line limit, is refused whole and typed again, so nothing garbled or
// cut reaches a record. Only called once everything queued has been read; never inlined, so
// that peek, which calls it once a line and is called for every byte, stays small enough to be.
[[gnu::noinline]] bool fetch_line(Session& session)
{
    InputStream& in = session.input;
    for (;;) {
        flush_output(session);
        LineRead read = in.ended ? LineRead::ended : read_console_line(session, in.typed);
        if (read == LineRead::ended) {
            in.ended = true;
            return false;
        }
        if (read == LineRead::too_long) {
            print_text(session, "一行最多4095个字节，请重新输入这一行\n");
            continue;
        }
        bool has_newline = in.typed.back() == '\n';
        std::size_t length = in.typed.size() - has_newline;
        if (has_newline && length > 0 && in.typed[length - 1] == '\r')
            --length;  // a CR LF line end counts as one newline
        in.stream.clear();
        in.position = 0;
        if (append_typed_line(session.input_set, {in.typed.data(), length}, in.stream))
            break;
        print_text(session, "输入中有无法识别的字符，请重新输入这一行\n");
    }
    if (in.typed.back() == '\n')
        in.stream += '\n';
    return true;
}

// The next byte without taking it, waiting for a line when the stream is empty.
int peek(Session& session)
{
    InputStream& in = session.input;
    if (in.position == in.stream.size() && !fetch_line(session))
        return EOF;
    return static_cast<unsigned char>(in.stream[in.position]);
}

// A byte further on in the line already queued, or EOF; never waits.
int peek_ahead(const InputStream& in, std::size_t offset)
{
    std::size_t at = in.position + offset;
    return at < in.stream.size() ? static_cast<unsigned char>(in.stream[at]) : EOF;
}

// False at the end of input.
bool skip_white_space(Session& session)
{
    InputStream& in = session.input;
    for (;;) {
        int byte = peek(session);
        if (byte == EOF)
            return false;
        if (!is_white_space(byte))
            return true;
        ++in.position;
    }
}

// Takes a run of digits; gives how many there were.
int take_digits(InputStream& in)
{
    int taken = 0;
    for (; is_digit(peek_ahead(in, 0)); ++taken)
        ++in.position;
    return taken;
}

void take_sign(InputStream& in)
{
    int byte = peek_ahead(in, 0);
    if (byte == '+' || byte == '-')
        ++in.position;
}

// The bytes taken since start: a number's text lies whole in the queued line.
std::string_view taken_since(const InputStream& in, std::size_t start)
{
    return {in.stream.data() + start, in.position - start};
}

// An optional sign and at least one digit, as int32; out of range when the value is not.
Scan int_of(std::string_view text, std::int32_t& value)
{
    bool negative = text[0] == '-';
    std::size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    constexpr std::int64_t LIMIT = -static_cast<std::int64_t>(INT32_MIN);
    std::int64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > LIMIT)
            return Scan::out_of_range;
    }
    if (!negative && magnitude == LIMIT)
        return Scan::out_of_range;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return Scan::ok;
}

// The nearest float, as strtof gives it; from_chars finds it without strtof's locale work,
// and strtof itself is asked only where from_chars gives up (values out of its range).
float float_of(std::string_view text)
{
    if (text[0] == '+')
        text.remove_prefix(1);  // from_chars takes no plus sign
    float parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size())
        parsed = std::strtof(std::string(text).c_str(), nullptr);
    return parsed;
}

}  // namespace

Scan scan_int(Session& session, std::int32_t& value)
{
    InputStream& in = session.input;
    if (!skip_white_space(session))
        return Scan::ended;
    std::size_t start = in.position;
    take_sign(in);
    if (take_digits(in) == 0)
        return Scan::no_match;
    return int_of(taken_since(in, start), value);
}

Scan scan_float(Session& session, float& value)
{
    InputStream& in = session.input;
    if (!skip_white_space(session))
        return Scan::ended;
    std::size_t start = in.position;
    take_sign(in);
    int digits = take_digits(in);
    if (peek_ahead(in, 0) == '.') {
        ++in.position;
        digits += take_digits(in);
    }
    if (digits == 0)
        return Scan::no_match;
    // An exponent counts only when digits follow it; otherwise the letter stays unread.
    int e = peek_ahead(in, 0);
    if (e == 'e' || e == 'E') {
        bool signed_exponent = peek_ahead(in, 1) == '+' || peek_ahead(in, 1) == '-';
        if (is_digit(peek_ahead(in, signed_exponent ? 2 : 1))) {
            ++in.position;
            take_sign(in);
            take_digits(in);
        }
    }
    float parsed = float_of(taken_since(in, start));
    if (std::isinf(parsed))
        return Scan::out_of_range;
    value = parsed;
    return Scan::ok;
}

Scan scan_word(Session& session, std::string& word)
{
    InputStream& in = session.input;
    if (!skip_white_space(session))
        return Scan::ended;
    std::size_t start = in.position;
    while (peek_ahead(in, 0) != EOF && !is_white_space(peek_ahead(in, 0)))
        ++in.position;
    word.assign(taken_since(in, start));
    return Scan::ok;
}

int read_char(Session& session)
{
    InputStream& in = session.input;
    int byte = peek(session);
    if (byte != EOF)
        ++in.position;
    return byte;
}

Flow read_line(Session& session, std::string& line)
{
    line.clear();
    if (peek(session) == EOF)
        return Flow::input_ended;
    for (int byte = read_char(session); byte != EOF && byte != '\n'; byte = read_char(session))
        line.push_back(static_cast<char>(byte));
    return Flow::go_on;
}

void discard_rest_of_line(Session& session)
{
    InputStream& in = session.input;
    while (peek_ahead(in, 0) != EOF && peek_ahead(in, 0) != '\n')
        ++in.position;
}

Scan read_number(Session& session, std::int32_t& target)
{
    Scan scan = scan_int(session, target);
    if (scan != Scan::ok && scan != Scan::ended)
        discard_rest_of_line(session);
    return scan;
}

