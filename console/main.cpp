// roster: keeps the grade records of one class in "Kavrel.dat" in the working directory.
// With no arguments everything happens through the menus; see command_line.h for the rest.
#include <string>
#include <vector>

#include "console/charset.h"
#include "console/command_line.h"
#include "console/main_menu.h"
#include "console/terminal.h"
#include "platform/arguments.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv)
{
    open_closed_standard_streams();
    init_console_charset();
    init_terminal();
    std::vector<std::string> arguments = program_arguments(argc, argv);
    end_program(arguments.size() <= 1 ? run_main_menu() : run_command_line(arguments));
}
