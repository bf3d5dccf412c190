// roster: keeps the grade records of one class in "Kavrel.dat" in the working directory.
// With no arguments everything happens through the menus; see command_line.h for the rest.
#include "console/charset.h"
#include "console/command_line.h"
#include "console/main_menu.h"
#include "console/terminal.h"

int main(int argc, char** argv)
{
    init_console_charset();
    init_terminal();
    end_program(argc > 1 ? run_command_line(argc, argv) : run_main_menu());
}
