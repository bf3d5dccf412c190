// The command line's words, taken again in UTF-16: the narrow arguments that the C runtime
// gives main hold only what the ANSI code page can, so a Chinese file name would arrive as
// question marks. The runtime's own wide splitting gives the same words as the narrow one.
// The program holds them in the output's set; a file named by one is opened under the wide
// word itself, so a name that set cannot hold (Jörg.csv in GBK) is still the file meant.
#include "platform/arguments.h"

#include "platform/windows/file_path.h"

// The C runtime's wide twin of what it does for main (in msvcrt.dll, which every Windows
// has; the last argument is its start-up information, of which only an int is read).
extern "C" int __cdecl __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expand_wildcards,
                                      int* startup_information);

std::vector<std::string> program_arguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** words = nullptr;
    wchar_t** environment = nullptr;
    int new_mode = 0;
    if (__wgetmainargs(&count, &words, &environment, 0, &new_mode) != 0 || words == nullptr)
        return {argv, argv + argc};
    std::vector<std::string> arguments(static_cast<std::size_t>(count));  // never negative
    for (std::size_t i = 0; i < arguments.size(); ++i)
        append_command_line_word(words[i], arguments[i]);
    return arguments;
}
