// The output buffer and its conversion to the console's character set.
#include "console/output.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "console/charset.h"
#include "platform/console_output.h"
#include "platform/terminal.h"

namespace {

std::string pending;           // console bytes not yet written
std::size_t line_start = 0;    // where the unfinished last line of pending begins

// The console's form of each fixed text printed so far, by the text's address.
std::unordered_map<const char*, std::string> fixed_texts;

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

// The bytes from from on have just joined pending: a line break among them starts a new line.
void note_printed(std::size_t from)
{
    std::size_t last_break = pending.rfind('\n');
    if (last_break != std::string::npos && last_break >= from)
        line_start = last_break + 1;
}

// Writes the first size bytes of pending and drops them from the buffer.
void write_pending(std::size_t size)
{
    write_standard_output(pending.data(), size);  // when the console is gone nothing more can be shown
    pending.erase(0, size);
    line_start = line_start > size ? line_start - size : 0;
}

}  // namespace

void print_text(std::string_view gbk)
{
    std::size_t from = pending.size();
    append_for_console(gbk, pending);
    note_printed(from);
}

void print_fixed_text(const char* literal)
{
    auto [entry, added] = fixed_texts.try_emplace(literal);
    if (added)
        append_for_console(literal, entry->second);
    std::size_t from = pending.size();
    pending.append(entry->second);
    note_printed(from);
}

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
    // A control sequence is no prompt text: the editor's prompt starts after it.
    pending.append(bytes);
    line_start = pending.size();
}

void flush_output()
{
    write_pending(line_editor_in_use() ? line_start : pending.size());
}

void flush_all_output()
{
    write_pending(pending.size());
}

std::string take_unfinished_line()
{
    std::string line = pending.substr(line_start);
    pending.resize(line_start);
    return line;
}
