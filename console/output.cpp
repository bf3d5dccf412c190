// The output buffer and its conversion to the console's character set.
#include "console/output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "console/charset.h"

namespace {

std::string pending;

}  // namespace

void print_text(std::string_view gbk)
{
    append_for_console(gbk, pending);
}

namespace {

std::string format_arguments(const char* format, va_list args)
{
    char line[512];
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(line, sizeof line, format, args);
    std::string text;
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof line) {
        text.assign(line, length);
    } else if (length >= 0) {
        text.resize(length);
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

}  // namespace

std::string format_text(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_arguments(format, args);
    va_end(args);
    return text;
}

void print_formatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    print_text(format_arguments(format, args));
    va_end(args);
}

void print_raw(std::string_view bytes)
{
    pending.append(bytes);
}

void flush_output()
{
    std::size_t written = 0;
    while (written < pending.size()) {
        ssize_t n = write(STDOUT_FILENO, pending.data() + written, pending.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;  // the console is gone; nothing more can be shown
        written += n;
    }
    pending.clear();
}
