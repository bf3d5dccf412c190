// The words of the command line the program was started with.
#pragma once

#include <string>
#include <vector>

// The arguments as getopt_long reads them; the first is the program's name. On POSIX the
// bytes the user typed, main's own argc and argv; on Windows, whose narrow argv holds only
// what the ANSI code page can, the wide words as UTF-8, which holds every character.
std::vector<std::string> program_arguments(int argc, char** argv);

// An argument (or a part of one: a file name) in the console's set, for a file name as the
// platform takes it and for a message that shows it: unchanged on POSIX; on Windows from
// UTF-8, so that the wide name comes back out of the console's set (a character the set
// cannot hold cannot name a file there).
std::string argument_text(const char* argument);
