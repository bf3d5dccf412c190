// The command line beside the interactive program: --help, --version, the CSV export and
// the CSV import, read as GNU tools read options. With no arguments main runs the menus
// instead; a command line that holds neither options nor files ("roster --") runs them too.
#pragma once

#include <string>
#include <vector>

struct Session;

// Does what the arguments (the program's name first) ask and gives the exit status: 0 when
// it is done, 1 when the operation failed or its output could not be written (the user has
// been told on standard error), 2 when the arguments are not ones the program takes (a line
// that names the wrong word and why, and a line that points at --help, on standard error).
int run_command_line(Session& session, const std::vector<std::string>& arguments);
