// roster: keeps the grade records of one class in "Kavrel.dat" in the working directory.
// With no arguments everything happens through the menus; see command_line.h for the rest.
// The program ends here and only here, but for a signal: the menus and the command line
// return their status, and the end of input, a refused load and a dialogue that cannot be
// shown come up as ProgramEnd.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_menu.h"
#include "console/session.h"
#include "console/terminal.h"
#include "platform/arguments.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv)
{
    open_closed_standard_streams();
    Session session = open_session();
    init_terminal();
    std::vector<std::string> arguments = program_arguments(argc, argv);
    int status = 0;
    try {
        status = arguments.size() <= 1 ? run_main_menu(session) : run_command_line(session, arguments);
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    return end_session(session, status);
}
