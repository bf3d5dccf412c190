// The command line beside the interactive program: --help, --version, the CSV export and
// the CSV import. With no arguments main runs the menus instead and this is never called.
#pragma once

#include <string>
#include <vector>

struct Session;

// Does what the arguments (the program's name first) ask and gives the exit status: 0 when it is done, 1 when the
// operation failed (the user has been told on standard error), 2 when the arguments are not
// ones the program takes (a message and the usage on standard error).
int run_command_line(Session& session, const std::vector<std::string>& arguments);
