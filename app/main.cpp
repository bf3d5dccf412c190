// roster: keeps the grade records of one class in "Kavrel.dat" in the working directory.
// With no arguments everything happens through the menus; see command_line.h for the rest.
// The program ends here and only here, but for a signal: the menus and the command line
// return their status, the end of input and a refused load among them (console/flow.h); a
// dialogue whose output cannot be shown comes up as ProgramEnd from the write that failed.
// Any other exception is no end the program knows: the output so far is written and the
// terminal put back, and it goes on to std::terminate, which names it and aborts.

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
    int status = 0;
    try {
        // The words are taken only when there are any beside the program's name.
        status = argc <= 1 ? run_main_menu(session) : run_command_line(session, program_arguments(argc, argv));
    } catch (const ProgramEnd& end) {
        status = end.status;
    } catch (...) {
        end_session(session, 1);
        throw;
    }
    return end_session(session, status);
}
