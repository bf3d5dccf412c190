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
#include "console/terminal.h"

namespace {

std::string stream;       // GBK bytes; the unread ones start at position
std::size_t position = 0;
bool input_ended = false;
std::string typed;        // the line as typed; kept, so its room serves line after line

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
// cut reaches a record. Only called once everything queued has been read.
bool fetch_line()
{
    for (;;) {
        flush_output();
        LineRead read = input_ended ? LineRead::ended : read_console_line(typed);
        if (read == LineRead::ended) {
            input_ended = true;
            return false;
        }
        if (read == LineRead::too_long) {
            print_text("一行最多4095个字节，请重新输入这一行\n");
            continue;
        }
        bool has_newline = typed.back() == '\n';
        std::size_t length = typed.size() - has_newline;
        if (has_newline && length > 0 && typed[length - 1] == '\r')
            --length;  // a CR LF line end counts as one newline
        stream.clear();
        position = 0;
        if (append_typed_line({typed.data(), length}, stream))
            break;
        print_text("输入中有无法识别的字符，请重新输入这一行\n");
    }
    if (typed.back() == '\n')
        stream += '\n';
    return true;
}

// The next byte without taking it, waiting for a line when the stream is empty.
int peek()
{
    if (position == stream.size() && !fetch_line())
        return EOF;
    return static_cast<unsigned char>(stream[position]);
}

// A byte further on in the line already queued, or EOF; never waits.
int peek_ahead(std::size_t offset)
{
    std::size_t at = position + offset;
    return at < stream.size() ? static_cast<unsigned char>(stream[at]) : EOF;
}

void skip_white_space()
{
    for (;;) {
        int byte = peek();
        if (byte == EOF)
            end_program(0);
        if (!is_white_space(byte))
            return;
        ++position;
    }
}

// Takes a run of digits; gives how many there were.
int take_digits()
{
    int taken = 0;
    for (; is_digit(peek_ahead(0)); ++taken)
        ++position;
    return taken;
}

void take_sign()
{
    int byte = peek_ahead(0);
    if (byte == '+' || byte == '-')
        ++position;
}

// The bytes taken since start: a number's text lies whole in the queued line.
std::string_view taken_since(std::size_t start)
{
    return {stream.data() + start, position - start};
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

Scan scan_int(std::int32_t& value)
{
    skip_white_space();
    std::size_t start = position;
    take_sign();
    if (take_digits() == 0)
        return Scan::no_match;
    return int_of(taken_since(start), value);
}

Scan scan_float(float& value)
{
    skip_white_space();
    std::size_t start = position;
    take_sign();
    int digits = take_digits();
    if (peek_ahead(0) == '.') {
        ++position;
        digits += take_digits();
    }
    if (digits == 0)
        return Scan::no_match;
    // An exponent counts only when digits follow it; otherwise the letter stays unread.
    int e = peek_ahead(0);
    if (e == 'e' || e == 'E') {
        bool signed_exponent = peek_ahead(1) == '+' || peek_ahead(1) == '-';
        if (is_digit(peek_ahead(signed_exponent ? 2 : 1))) {
            ++position;
            take_sign();
            take_digits();
        }
    }
    float parsed = float_of(taken_since(start));
    if (std::isinf(parsed))
        return Scan::out_of_range;
    value = parsed;
    return Scan::ok;
}

Scan scan_word(std::string& word)
{
    skip_white_space();
    word.clear();
    while (peek_ahead(0) != EOF && !is_white_space(peek_ahead(0)))
        word.push_back(stream[position++]);
    return Scan::ok;
}

int read_char()
{
    int byte = peek();
    if (byte != EOF)
        ++position;
    return byte;
}

void read_line(std::string& line)
{
    line.clear();
    if (peek() == EOF)
        end_program(0);
    for (int byte = read_char(); byte != EOF && byte != '\n'; byte = read_char())
        line.push_back(static_cast<char>(byte));
}

void discard_rest_of_line()
{
    while (peek_ahead(0) != EOF && peek_ahead(0) != '\n')
        ++position;
}

bool read_number(std::int32_t& target)
{
    if (scan_int(target) == Scan::ok)
        return true;
    discard_rest_of_line();
    return false;
}

void reset_input_stream()
{
    reset_line_source();
    stream.clear();
    position = 0;
    input_ended = false;
}
