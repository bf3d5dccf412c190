// Standard output and standard error for the command line: nothing else writes to them while
// a command-line operation runs.
#include "console/command_output.h"

#include "console/charset.h"
#include "console/session.h"
#include "platform/console_output.h"

std::string console_text(const Session& session, std::string_view gbk)
{
    std::string text;
    append_for_console(session.console_set, gbk, text);
    return text;
}

std::string gbk_file_name(const Session& session, const char* typed)
{
    return gbk_of_file_name(session.console_set, typed);
}

bool write_result(std::string_view bytes)
{
    return write_standard_output(bytes.data(), bytes.size());
}

void write_message(std::string_view console_bytes)
{
    write_standard_error(console_bytes.data(), console_bytes.size());
}
