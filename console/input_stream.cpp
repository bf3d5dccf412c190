// The input stream: typed lines converted to GBK and queued, read by the formatted,
// single-character and line reads the dialogue relies on.
#include "console/input_stream.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "console/charset.h"
#include "console/line_source.h"
#include "console/output.h"
#include "console/terminal.h"

namespace {

std::string stream;       // GBK bytes; the unread ones start at position
std::size_t position = 0;
bool input_ended = false;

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
// cut reaches a record.
bool fetch_line()
{
    std::string typed;
    std::string gbk;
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
        if (convert_typed_line({typed.data(), length}, gbk))
            break;
        print_text("输入中有无法识别的字符，请重新输入这一行\n");
    }
    stream.erase(0, position);
    position = 0;
    stream += gbk;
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

// Takes a run of digits into text; gives how many there were.
int take_digits(std::string& text)
{
    int taken = 0;
    while (is_digit(peek_ahead(0))) {
        text.push_back(stream[position++]);
        ++taken;
    }
    return taken;
}

void take_sign(std::string& text)
{
    int byte = peek_ahead(0);
    if (byte == '+' || byte == '-') {
        text.push_back(static_cast<char>(byte));
        ++position;
    }
}

}  // namespace

Scan scan_int(std::int32_t& value)
{
    skip_white_space();
    std::string text;
    take_sign(text);
    if (take_digits(text) == 0)
        return Scan::no_match;
    errno = 0;
    long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
        return Scan::out_of_range;
    value = static_cast<std::int32_t>(parsed);
    return Scan::ok;
}

Scan scan_float(float& value)
{
    skip_white_space();
    std::string text;
    take_sign(text);
    int digits = take_digits(text);
    if (peek_ahead(0) == '.') {
        text.push_back(stream[position++]);
        digits += take_digits(text);
    }
    if (digits == 0)
        return Scan::no_match;
    // An exponent counts only when digits follow it; otherwise the letter stays unread.
    int e = peek_ahead(0);
    if (e == 'e' || e == 'E') {
        bool signed_exponent = peek_ahead(1) == '+' || peek_ahead(1) == '-';
        if (is_digit(peek_ahead(signed_exponent ? 2 : 1))) {
            text.push_back(stream[position++]);
            take_sign(text);
            take_digits(text);
        }
    }
    float parsed = std::strtof(text.c_str(), nullptr);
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
