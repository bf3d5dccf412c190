// roster: keeps the grade records of one class in "Kavrel.dat" in the working directory.
// Takes no arguments; everything happens through the menus.
#include "console/charset.h"
#include "console/main_menu.h"
#include "console/terminal.h"

int main()
{
    init_console_charset();
    init_terminal();
    end_program(run_main_menu());
}
