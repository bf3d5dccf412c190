// The words of the command line the program was started with.
#pragma once

#include <string>
#include <vector>

// The arguments as the user typed them, in the console's set, as getopt_long reads them; the
// first is the program's name. main's own argc and argv are where they come from wherever
// they hold them whole (on Windows a file named by a word opens under the wide word itself).
std::vector<std::string> program_arguments(int argc, char** argv);
