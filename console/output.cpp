// The output buffer and its conversion to the console's character set.
#include "console/output.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "console/charset.h"
#include "console/command_output.h"
#include "console/session.h"
#include "platform/console_output.h"

namespace {

std::string format_arguments(const char* format, va_list args)
{
    char line[512];
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(line, sizeof line, format, args);
    std::string text;
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof line) {
        text.assign(line, static_cast<std::size_t>(length));
    } else if (length >= 0) {
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

// The bytes from from on have just joined pending: a line break among them starts a new line.
void note_printed(Output& output, std::size_t from)
{
    std::size_t last_break = output.pending.rfind('\n');
    if (last_break != std::string::npos && last_break >= from)
        output.line_start = last_break + 1;
}

// Writes the first size bytes of pending and drops them from the buffer. When standard
// output refuses them, tells why, once, and drops everything: nothing more can be shown.
bool write_pending(Session& session, std::size_t size)
{
    Output& output = session.output;
    SystemFailure failure;
    if (!output.broken && write_standard_output(output.pending.data(), size, &failure)) {
        output.pending.erase(0, size);
        output.line_start = output.line_start > size ? output.line_start - size : 0;
        return true;
    }
    if (!output.broken)
        tell_output_failure(session, "菜单和提示", failure);
    output.broken = true;
    output.pending.clear();
    output.line_start = 0;
    return false;
}

void write_pending_or_end(Session& session, std::size_t size)
{
    if (!write_pending(session, size))
        throw ProgramEnd{1};
}

}  // namespace

void print_text(Session& session, std::string_view gbk)
{
    Output& output = session.output;
    std::size_t from = output.pending.size();
    append_for_console(session.console_set, gbk, output.pending);
    note_printed(output, from);
}

void print_fixed_text(Session& session, const FixedText& text)
{
    // What append_for_console makes of the GBK form, made at build time.
    print_console_form(session, session.console_set == ConsoleSet::gbk ? text.gbk : text.utf8);
}

std::string console_form(const Session& session, std::string_view gbk)
{
    std::string form;
    form.reserve(gbk.size() + gbk.size() / 2);  // a UTF-8 console's form of the program's texts fits, in one allocation
    append_for_console(session.console_set, gbk, form);
    return form;
}

void print_console_form(Session& session, std::string_view console_bytes)
{
    Output& output = session.output;
    std::size_t from = output.pending.size();
    output.pending.append(console_bytes);
    note_printed(output, from);
}

std::string format_text(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_arguments(format, args);
    va_end(args);
    return text;
}

void print_formatted(Session& session, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    print_text(session, format_arguments(format, args));
    va_end(args);
}

void print_raw(Session& session, std::string_view bytes)
{
    // A control sequence is no prompt text: the editor's prompt starts after it.
    Output& output = session.output;
    output.pending.append(bytes);
    output.line_start = output.pending.size();
}

void flush_output(Session& session)
{
    Output& output = session.output;
    write_pending_or_end(session, session.line_editor_in_use() ? output.line_start : output.pending.size());
}

void flush_all_output(Session& session)
{
    write_pending_or_end(session, session.output.pending.size());
}

bool finish_output(Session& session)
{
    return write_pending(session, session.output.pending.size());
}

std::string take_unfinished_line(Session& session)
{
    Output& output = session.output;
    std::string line = output.pending.substr(output.line_start);
    output.pending.resize(output.line_start);
    return line;
}
