// The command line's words, taken from the wide command line: the narrow arguments that the C
// runtime gives main hold only what the ANSI code page can, so a Chinese file name would
// arrive as question marks.
#include "platform/arguments.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/windows/wide_text.h"

std::vector<std::string> program_arguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr)
        return {argv, argv + argc};
    std::vector<std::string> arguments(count);
    for (int i = 0; i < count; ++i)
        append_narrowed(words[i], arguments[i]);
    LocalFree(words);
    return arguments;
}
