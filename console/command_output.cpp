// Standard output and standard error for the command line, through the C library's streams:
// nothing else writes to them while a command-line operation runs.
#include "console/command_output.h"

#include <cstdio>

#include "console/charset.h"

std::string console_text(std::string_view gbk)
{
    std::string text;
    append_for_console(gbk, text);
    return text;
}

bool write_result(std::string_view bytes)
{
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return std::fflush(stdout) == 0 && written;
}

void write_message(std::string_view console_bytes)
{
    std::fwrite(console_bytes.data(), 1, console_bytes.size(), stderr);
}
