// The command line's words: the bytes the user typed, as main received them.
#include "platform/arguments.h"

std::vector<std::string> program_arguments(int argc, char** argv)
{
    return {argv, argv + argc};
}
